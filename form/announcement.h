#pragma once

#include <string>

#include "form/main_form.h"

// What a screen reader says after a calculation: the results as the window shows them, each after
// the accessible name of its field (the layout's), in field order, separated by ", ". A result is
// a read-only field that is shown (Rges only with the total option on); an empty one is left out,
// so a state without results says nothing.
//   after "Berechnen" with the start values:
//   ResultAnnouncement(state) -> "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667"
//   the same with the total option on, R4 10 and R5 20:
//   ResultAnnouncement(state) -> "Rs1 20.0000000000, Rs2 10.0000000000, Rs3 6.6666666667, Rges 30.7142857143"
namespace korvalin::form {

std::string ResultAnnouncement(const WindowState& state);

}  // namespace korvalin::form
