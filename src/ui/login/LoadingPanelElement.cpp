#include "ui/login/LoadingPanelElement.h"

#include "data/GenericDataManagement.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"

#include <QPointer>

LoadingPanelElement::LoadingPanelElement(kit::Registry &registry, data::GenericDataManagement &data)
    : m_registry(registry), m_root(std::make_unique<kit::Element>(QStringLiteral("GenericDataManagement")))
{
    m_panel = m_root->add<kit::Panel>(QStringLiteral("pnlLoading"));
    m_panel->setShown(data.pnlLoadingShown());
    m_registry.registerRoot(*m_root);
    // The hook may outlive this owner, so it holds the panel weakly.
    data.bindLoadingPanel([panel = QPointer<kit::Panel>(m_panel)](bool shown) {
        if (panel)
            panel->setShown(shown);
    });
}

// The root leaves the registry by itself when it is destroyed.
LoadingPanelElement::~LoadingPanelElement() = default;
