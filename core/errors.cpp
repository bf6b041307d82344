#include "core/errors.h"

namespace korvalin {

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned bytes: any non-ASCII last character (a UTF-8 continuation byte)
    // sorts after "." and so gets the full stop, as an accented letter would.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

}  // namespace korvalin
