#include "core/decimal_separator.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace korvalin {

bool IsUsableDecimalSeparator(char separator)
{
    const auto byte = static_cast<unsigned char>(separator);
    if (byte <= ' ' || byte >= 0x7f) {
        return false;
    }
    return !(separator >= '0' && separator <= '9') && separator != '+' && separator != '-' &&
           separator != 'e' && separator != 'E';
}

char ReadLocaleDecimalSeparator()
{
    // newlocale with "" resolves the category from the environment exactly as setlocale would,
    // without touching the process locale that printf and the toolkit rely on.
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return '.';
    }
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    char separator = '.';
    if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0' && IsUsableDecimalSeparator(radix[0])) {
        separator = radix[0];
    }
    freelocale(locale);
    return separator;
}

}  // namespace korvalin
