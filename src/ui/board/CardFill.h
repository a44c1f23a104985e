#pragma once

#include "ui/board/CardKind.h"

namespace kit {
class Element;
}

namespace board {

class CardActions;
struct TransferView;

// What a card or a detail panel shows of a transfer, written into its elements (CardTemplates.h,
// TrasladoPanel.h). Each writes every element it fills, so the same elements filled for another
// transfer show only this one.
enum class SummaryUse { Card, Panel };

// The summary shared by the cards and the reason panels' detail panel; a card out of its time
// (keepPictureTint) keeps its template's tint on the patient's picture.
void fillSummary(kit::Element &at, const TransferView &view, SummaryUse use, bool keepPictureTint, CardActions &actions);
// An "Activos" card of the kind, its buttons bound to `actions`; `position` is its place in the list.
void fillActiveCard(kit::Element &card, const TransferView &view, CardKind kind, int position, CardActions &actions);
// A "Realizados" card; `razon` is the cancellation reason of a cancelled one.
void fillDoneCard(kit::Element &card, const TransferView &view, const QString &razon);

} // namespace board
