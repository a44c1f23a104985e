/*
 * Offers a list of stored reasons beside a free text field and turns the two into one answer. The
 * three functions share only element paths under the caller's panel, so the fields must be added
 * before they are filled or read. Option 0 stands for typed text in both filling and reading.
 */
#include "ui/transfer/ReasonFields.h"

#include "ui/kit/Dropdown.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Panel.h"

namespace transfer {

kit::InputField *addReasonFields(kit::Panel &panel)
{
    auto *elementos = panel.add<kit::Panel>(QStringLiteral("pnlElementos"));
    elementos->add<kit::Dropdown>(QStringLiteral("Dropdown"));
    auto *motivo = elementos->add<kit::InputField>(QStringLiteral("txtMotivo"));
    motivo->setPlaceholder(QStringLiteral("Motivo"));
    return motivo;
}

void fillReasons(kit::Panel &panel, const records::RefList<records::Motivo> &motivos)
{
    QStringList options{QStringLiteral("Lo escribiré debajo")};
    for (const auto &motivo : motivos)
        options << motivo->nombre.value_or(QString());
    // Reason i of the list sits at option i + 1, and a reason without a name still takes its place
    // as an empty option.
    if (auto *dropdown = panel.get<kit::Dropdown>(u"pnlElementos/Dropdown")) {
        dropdown->clearOptions();
        dropdown->setOptions(options);
        dropdown->setSelectedIndex(0);
        dropdown->refresh();
    }
    if (auto *motivo = panel.get<kit::InputField>(u"pnlElementos/txtMotivo"))
        motivo->setText(QString());
}

std::optional<QString> takeReason(kit::Panel &panel)
{
    auto *dropdown = panel.get<kit::Dropdown>(u"pnlElementos/Dropdown");
    auto *motivo = panel.get<kit::InputField>(u"pnlElementos/txtMotivo");
    if (!motivo)
        return std::nullopt;
    // Typed text wins over the listed option. The copy is written into the field itself, so the
    // screen then shows what is returned.
    if (dropdown && dropdown->selectedIndex() != 0 && motivo->text().isEmpty())
        motivo->setText(dropdown->selectedText());
    if (motivo->text().trimmed().isEmpty())
        return std::nullopt;
    return motivo->text();
}

} // namespace transfer
