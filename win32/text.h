#pragma once

#include <string>
#include <string_view>

// The form and the core speak UTF-8; Windows' wide API speaks UTF-16. Texts cross here, at the
// edge of every call into the system.
namespace korvalin::win32 {

// Ill-formed input (a lone surrogate typed or pasted into a field, invalid UTF-8) becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace korvalin::win32
