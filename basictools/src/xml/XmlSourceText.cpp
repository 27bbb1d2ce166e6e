/*
 * Edits one node inside raw XML text by plain string searches, with a parsed node as the guide to
 * what to look for. ReplaceNodeInFile reads the file, has FindNodeSpanInText locate the node,
 * prints the node and splices the result into the text before writing it back. The span search
 * recurses along last element children, and each level checks the element name and the way the
 * element ends before it reports success. The attribute helpers need no parsed node and share
 * FindAttributeInText, so reading and removing an attribute act on the same occurrence.
 */
#include "XmlSourceText.h"

#include "files/FileReplacement.h"
#include "XmlPrinter.h"
#include "xml_tools.h"

#include <array>
#include <cctype>
#include <string_view>

namespace xml_tools {

namespace {

// Each pattern ends in the opening double quote, so a single-quoted value is not found.
constexpr std::array<std::string_view, 4> kAttributePatterns = {"=\"", "= \"", " =\"", " = \""};

std::string AttributeValue(const Node* node, const char* name)
{
    const Attribute* attribute = node->first_attribute(name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The first title="value" at or after from that is a whole attribute (not the
// end of a longer name such as subtitle).
std::size_t FindTitle(const std::string& text, const std::string& title, std::size_t from)
{
    // The title is compared as the parsed node holds it, so a title that the text spells with an
    // entity, "A &amp; B" for "A & B", does not match.
    const std::string needle = "title=\"" + title + "\"";
    // Moving on by one character after a rejected hit lets the search pass subtitle="x" and still
    // find title="x" later in the same tag.
    for (std::size_t at = text.find(needle, from); at != std::string::npos; at = text.find(needle, at + 1))
        if (at > 0 && IsBlank(text[at - 1]))
            return at;
    return std::string::npos;
}

// True when the element that opens at start carries the node's name.
bool OpensElement(const std::string& text, std::size_t start, const Node* node)
{
    const std::string_view name(node->name(), node->name_size());
    const std::size_t after = start + 1 + name.size();
    // The character after the name must end it; otherwise a node called "item" would accept
    // "<items".
    return text.compare(start + 1, name.size(), name) == 0 && after < text.size() &&
           (IsBlank(text[after]) || text[after] == '/' || text[after] == '>');
}

// True when text[from, end) is blanks then "</name" (blanks) ">", end one past that ">".
bool IsEndTag(const std::string& text, std::size_t from, std::size_t end, const Node* node)
{
    std::size_t at = from;
    while (at < end && IsBlank(text[at]))
        ++at;
    const std::string tag = "</" + std::string(node->name(), node->name_size());
    if (text.compare(at, tag.size(), tag) != 0)
        return false;
    // end is one past the ">", so the loop stops just before it: "</item >" passes, while
    // "</items>" fails on the "s".
    for (at += tag.size(); at + 1 < end; ++at)
        if (!IsBlank(text[at]))
            return false;
    return true;
}

// Text and comments inside a node are not located by title: only elements are.
const Node* LastElementChild(const Node* node)
{
    // rapidxml leaves the last-child link undefined when there is no child.
    const Node* child = node->first_node() != nullptr ? node->last_node() : nullptr;
    while (child != nullptr && child->type() != rapidxml::node_element)
        child = child->previous_sibling();
    return child;
}

} // namespace

std::string GetPredefinedStyleTitle(const Node* node)
{
    if (node == nullptr)
        return {};
    if (std::string_view(node->name(), node->name_size()) == "predefined-style")
        return AttributeValue(node, "title");
    return AttributeValue(node, "predefined-style");
}

void SplitAtColon(const std::string& text, std::string& before, std::string& after)
{
    // The outputs are cleared before text is read, so neither may be the same string as text. Only
    // the first colon splits: "a:b:c" gives "a" and "b:c".
    before.clear();
    after.clear();
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return;
    before = text.substr(0, colon);
    after = text.substr(colon + 1);
}

std::size_t FindAttributeInText(const std::string& text, const std::string& name)
{
    for (const std::string_view pattern : kAttributePatterns) {
        const std::size_t at = text.find(name + std::string(pattern));
        if (at != std::string::npos)
            return at;
    }
    return std::string::npos;
}

std::string GetAttributeValueFromText(const std::string& text, const std::string& name, bool stopAtColon)
{
    if (text.empty() || name.empty())
        return {};
    const std::size_t at = FindAttributeInText(text, name);
    if (at == std::string::npos)
        return {};
    const std::size_t open = text.find('"', at + name.size());
    std::size_t close = text.find('"', open + 1);
    // npos is the largest size, so the minimum keeps the quote when there is no colon, and a colon
    // beyond the closing quote loses too. style="Base:dark" gives "Base".
    if (stopAtColon)
        close = std::min(close, text.find(':', open + 1));
    return text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

void RemoveAttributeFromText(std::string& text, const std::string& name)
{
    if (text.empty())
        return;
    const std::size_t at = FindAttributeInText(text, name);
    if (at == std::string::npos)
        return;
    const std::size_t open = text.find('"', at + name.size());
    const std::size_t close = text.find('"', open + 1);
    // Without a closing quote, everything from the name to the end of the text is erased.
    text.erase(at, close == std::string::npos ? std::string::npos : close + 1 - at);
}

bool FindNodeSpanInText(const std::string& text, const Node* node, std::size_t from, std::size_t& start,
                        std::size_t& end)
{
    if (node == nullptr || node->first_attribute("title") == nullptr || from > text.size())
        return false;
    const std::size_t match = FindTitle(text, AttributeValue(node, "title"), from);
    if (match == std::string::npos)
        return false;
    start = text.rfind('<', match);
    if (start == std::string::npos || !OpensElement(text, start, node))
        return false;

    // Once the last child's end is known, only blanks and the node's own end tag may follow, so
    // earlier children need no title. A comment or text after the last child makes the search
    // fail.
    if (const Node* lastChild = LastElementChild(node)) {
        std::size_t childStart = 0;
        std::size_t childEnd = 0;
        if (!FindNodeSpanInText(text, lastChild, start + 1, childStart, childEnd))
            return false;
        const std::size_t close = text.find('>', childEnd);
        if (close == std::string::npos || !IsEndTag(text, childEnd, close + 1, node))
            return false;
        end = close + 1;
        return true;
    }
    // A childless element must close itself: its first ">" is the one of its "/>".
    const std::size_t close = text.find("/>", start);
    // An empty element written as "<item title="x"></item>" is refused here, because its first ">"
    // does not belong to a "/>".
    if (close == std::string::npos || text.find('>', start) != close + 1)
        return false;
    end = close + 2;
    return true;
}

bool ReplaceNodeInFile(const std::string& path, const Node* node)
{
    if (node == nullptr)
        return false;
    std::string text = ReadFileToBuffer(path);
    if (text.empty())
        return false;
    std::size_t start = 0;
    std::size_t end = 0;
    if (!FindNodeSpanInText(text, node, 0, start, end))
        return false;
    std::string printed;
    // Printing can throw, so it comes before the file is written.
    PrintNode(printed, node, 0, 0);
    // The print ends with a line feed: it takes the place of the one after the node, if any.
    std::size_t lineBreak = 0;
    // end may equal the text's size; compare then sees an empty piece, which matches neither line
    // break.
    if (text.compare(end, 1, "\n") == 0)
        lineBreak = 1;
    else if (text.compare(end, 2, "\r\n") == 0)
        lineBreak = 2;
    text.replace(start, end - start + lineBreak, printed);
    return ReplaceFileContents(path, text);
}

} // namespace xml_tools
