/*
 * Walks the raw text from one '<' to the next and keeps a count of open elements, without building
 * a tree. Each kind of markup moves the position past its own end, so a '<' inside a comment or a
 * quoted value is not taken for a tag.
 */
#include "XmlNestingCheck.h"

namespace xml_tools {
namespace {

// Position just past `terminator` at or after `from`; the end when missing.
std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view terminator)
{
    const std::size_t found = text.find(terminator, from);
    // Unterminated markup swallows the rest of the text, which ends the scan.
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A doctype up to its closing '>' outside brackets.
std::size_t SkipDoctype(std::string_view text, std::size_t from)
{
    // In "<!DOCTYPE r [<!ELEMENT a ANY>]>" the first '>' stands inside the brackets and must not
    // end the doctype.
    int brackets = 0;
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '[')
            ++brackets;
        else if (c == ']' && brackets > 0)
            --brackets;
        else if (c == '>' && brackets == 0)
            return at + 1;
    }
    return text.size();
}

} // namespace

const char* FindTooDeepElement(std::string_view text, std::size_t limit)
{
    // The parser stops at the first NUL.
    text = text.substr(0, text.find('\0'));
    std::size_t depth = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        // Comments, CDATA and doctypes also begin with "<!", so they are tested before the general
        // case, which would stop at the first '>' inside them.
        if (rest.starts_with("<!--")) {
            at = SkipPast(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = SkipPast(text, at + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = SkipPast(text, at + 2, "?>");
        } else if (rest.starts_with("<!DOCTYPE") && rest.size() > 9 && IsBlank(rest[9])) {
            at = SkipDoctype(text, at + 9);
        } else if (rest.starts_with("<!")) {
            at = SkipPast(text, at + 2, ">");
        } else if (rest.starts_with("</")) {
            // A stray closing tag leaves the unsigned depth at 0 instead of wrapping it round.
            depth = depth > 0 ? depth - 1 : 0;
            at = SkipPast(text, at + 2, ">");
        } else {
            const std::size_t open = at;
            // The start tag up to its '>', quoted attribute values skipped.
            char quote = '\0';
            char previous = '\0';
            for (++at; at < text.size(); ++at) {
                const char c = text[at];
                if (quote != '\0') {
                    if (c == quote)
                        quote = '\0';
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
                // In <a b="/"> the last character before '>' is the quote, so the slash in the
                // value does not make the tag self-closing.
                previous = c;
            }
            const bool selfClosing = at < text.size() && previous == '/';
            // With a limit of 2, "<a><b/><c><d>" counts a as 1, skips b, counts c as 2 and returns
            // the position of "<d>". A tag cut off by the end of the text counts as open.
            if (!selfClosing && ++depth > limit)
                return text.data() + open;
            if (at < text.size())
                ++at;
        }
    }
    return nullptr;
}

} // namespace xml_tools
