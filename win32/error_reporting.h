#pragma once

// The one seam through which the Windows window's message handlers report errors, shared by every view.
#include "form/error_reporting.h"

namespace korvalin::win32 {
using form::ErrorReporter;
using form::RunGuarded;
}  // namespace korvalin::win32
