/*
 * Repairs first and cuts afterwards, so the cut meets only well-formed sequences.
 */
#include "ValidUtf8.h"

#include <utf8.h>

#include <iterator>

namespace StringUtils {

std::string ValidUtf8(std::string_view text, size_t maxBytes)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    if (valid.size() <= maxBytes)
        return valid;
    size_t cut = maxBytes;
    // Steps back over continuation bytes: "abcé" (5 bytes) with maxBytes 4 is cut to 3.
    while (cut > 0 && (static_cast<unsigned char>(valid[cut]) & 0xC0U) == 0x80U)
        --cut;
    valid.resize(cut);
    return valid;
}

} // namespace StringUtils
