/*
 * Builds the element tree of a transfer's summary, without any transfer's data. addTrasladoPanel()
 * creates the named container and hands it to addTrasladoSummary(), which can equally add the same
 * elements straight under another parent. Sections with a title picture go through section(),
 * which returns its panel so that further elements can be put inside. The element names form the
 * paths by which the elements are found, so renaming or moving one changes its path.
 */
#include "ui/transfer/TrasladoPanel.h"

#include "ui/kit/Button.h"
#include "ui/kit/Image.h"
#include "ui/kit/Label.h"
#include "ui/kit/Panel.h"

namespace transfer {

namespace {

// A section: its title picture with a caption, and its text.
kit::Panel *section(kit::Element &into, const QString &name, const QString &sprite, const QString &title,
                    const QString &label)
{
    auto *panel = into.add<kit::Panel>(name);
    auto *image = panel->add<kit::Image>(QStringLiteral("imgTitle"), sprite);
    image->add<kit::Label>(QStringLiteral("Title"), title);
    // `label` is the element's name, not its text: the caption is given here, while this label is
    // added without any text.
    panel->add<kit::Label>(label);
    return panel;
}

} // namespace

void addTrasladoSummary(kit::Element &into)
{
    // The name "lblTipoTraslado" is used again under "pnlTipoTraslado"; only the parent panel
    // tells the two labels apart.
    into.add<kit::Panel>(QStringLiteral("pnlColorTraslado"))->add<kit::Label>(QStringLiteral("lblTipoTraslado"));
    into.add<kit::Image>(QStringLiteral("imgSexo"), QStringLiteral("anonimo"));
    into.add<kit::Label>(QStringLiteral("lblPaciente"));
    into.add<kit::Label>(QStringLiteral("lblEdadDocumento"));
    into.add<kit::Panel>(QStringLiteral("pnlTipoTraslado"))->add<kit::Label>(QStringLiteral("lblTipoTraslado"));

    auto *programacion = into.add<kit::Panel>(QStringLiteral("pnlProgramacion"));
    programacion->add<kit::Label>(QStringLiteral("lblFecha"));
    programacion->add<kit::Label>(QStringLiteral("lblHora"));

    section(into, QStringLiteral("pnlMedioTransporte"), QStringLiteral("cama"), QStringLiteral("Medio de transporte"),
            QStringLiteral("lblMedioTransporte"));
    into.add<kit::Button>(QStringLiteral("Button"))->setCaption(QStringLiteral("Observaciones"));
    section(into, QStringLiteral("pnlOrigen"), QStringLiteral("origen"), QStringLiteral("Origen"),
            QStringLiteral("lblOrigen"));
    auto *destino = section(into, QStringLiteral("pnlDestino"), QStringLiteral("destino"), kTituloDestino,
                            QStringLiteral("lblDestino"));
    // Two buttons with the same caption go into the destination section, and only the second is
    // made non-interactable.
    destino->add<kit::Button>(QStringLiteral("btnDestinos"))->setCaption(QStringLiteral("Destinos"));
    auto *disabled = destino->add<kit::Button>(QStringLiteral("btnDestinosDisable"));
    disabled->setCaption(QStringLiteral("Destinos"));
    disabled->setInteractable(false);

    auto *accesorios = section(into, QStringLiteral("pnlAccesoriosCuidados"), QStringLiteral("accesorios"),
                               QStringLiteral("Accesorios y cuidados"), QStringLiteral("lblAccesorios1"));
    accesorios->add<kit::Label>(QStringLiteral("lblAccesorios2"));
}

kit::Panel *addTrasladoPanel(kit::Element &parent)
{
    auto *panel = parent.add<kit::Panel>(QStringLiteral("Traslado"));
    // The same elements are reached here with "Traslado/" in front of their paths.
    addTrasladoSummary(*panel);
    return panel;
}

} // namespace transfer
