#pragma once

#include <memory>

namespace kit {
class Registry;
class Element;
class Panel;
} // namespace kit
namespace data {
class GenericDataManagement;
}

// The data service's loading panel as a layout element, "GenericDataManagement/pnlLoading": the
// data service knows only a show/hide hook, this owns the element the layout draws.
class LoadingPanelElement {
public:
    LoadingPanelElement(kit::Registry &registry, data::GenericDataManagement &data);
    ~LoadingPanelElement();

    kit::Panel *pnlLoading() const { return m_panel; }

private:
    kit::Registry &m_registry;
    std::unique_ptr<kit::Element> m_root;
    kit::Panel *m_panel = nullptr;
};
