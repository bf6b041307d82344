#pragma once

// The one seam through which the Qt window's handlers report errors, shared by every view.
#include "form/error_reporting.h"

namespace korvalin::ui {
using form::ErrorReporter;
using form::RunGuarded;
}  // namespace korvalin::ui
