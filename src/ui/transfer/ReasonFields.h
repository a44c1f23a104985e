#pragma once

#include "records/Records.h"

#include <optional>

namespace kit {
class Panel;
class InputField;
} // namespace kit

// A reason panel of the step screen: the drop-down "pnlElementos/Dropdown", whose first option asks
// for the typed text, and the free text field "pnlElementos/txtMotivo".
namespace transfer {

// Adds both under the panel; returns the text field.
kit::InputField *addReasonFields(kit::Panel &panel);
// "Lo escribiré debajo", then the reasons' names in list order, option 0 selected; the field emptied.
void fillReasons(kit::Panel &panel, const records::RefList<records::Motivo> &motivos);
// The reason given: a listed option first fills an empty field; then the field's text as typed.
// None when that text is blank.
std::optional<QString> takeReason(kit::Panel &panel);

} // namespace transfer
