#include "Json/JsonNesting.h"

namespace Ondrel::JuceOndrelLib {

bool JsonNestingWithin(std::string_view text, size_t maxDepth)
{
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth; // unbalanced text is the parser's to refuse
        }
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
