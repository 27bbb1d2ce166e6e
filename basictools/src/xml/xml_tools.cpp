/*
 * Moves XML between files, text buffers and rapidxml documents, and turns failed checks into
 * exceptions with readable messages. Reading runs from ReadFileToBuffer through ParseBuffer, which
 * checks nesting depth first and then parses in place, so the document's names and values point
 * into the buffer. Building goes the other way: AddNode and AddAttribute copy their strings into
 * the document's pool, and CopyNode is made from those two. Saving prints the whole document to
 * memory before the target file is replaced.
 */
#include "xml_tools.h"

#include "files/BoundedFile.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "files/FileReplacement.h"
#include "XMLUtils.h"
#include "XmlNestingCheck.h"

#include <cstring>

namespace xml_tools {
namespace {

constexpr std::string_view kRootNodeName = "rootnode";
constexpr std::size_t kMaxLocationLength = 100;

// The text from the error position to the end of its line, or up to and
// including the first '>', at most 100 characters.
std::string ErrorLocation(std::string_view text, const char* where)
{
    // A position outside the text, its end included, gives an empty location rather than a read
    // out of range.
    if (!where || where < text.data() || where >= text.data() + text.size())
        return {};
    std::string location;
    for (const char* p = where; p != text.data() + text.size() && location.size() < kMaxLocationLength; ++p) {
        // Parsing in place writes terminators into the buffer, so a NUL can stand in the middle of
        // a line by the time an error is reported.
        if (*p == '\0' || *p == '\n')
            break;
        location.push_back(*p);
        if (*p == '>')
            break;
    }
    return location;
}

// The copy lives as long as the document's pool, so callers may pass temporary strings. The
// terminator is needed even though sizes are passed along: rapidxml measures a string given with
// size 0 up to its NUL, which is the case for an empty value.
const char* PoolCopy(Document& document, std::string_view text)
{
    char* copy = document.allocate_string(nullptr, text.size() + 1);
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

} // namespace

// The caller's file and line go into the exception, so it points at the code that needed the node
// and not at this helper.
void CheckMandatoryNode(const Node* node, const char* sourceFile, int line, std::string_view name,
                        std::string_view context)
{
    if (node)
        return;
    std::string message;
    if (!context.empty())
        message.append(context).append(": ");
    message.append("Node (").append(name).append(") required not defined ");
    throw Ondrel::CException(message, sourceFile, line);
}

void GetMandatoryNode(const Node* node, const char* sourceFile, int line, std::string_view name)
{
    CheckMandatoryNode(node, sourceFile, line, name, {});
}

bool GetBoolAttributeValue(std::string_view value, std::string_view nodeName, std::string_view attributeName)
{
    if (value == "1" || value == "true")
        return true;
    if (value == "0" || value == "false")
        return false;
    throw Ondrel::CException("Invalid argument for attribute " + std::string(attributeName) + " in node " +
                                 std::string(nodeName) + ": required one of 0, false, 1, true instead of : " +
                                 std::string(value),
                             __FILE__, __LINE__);
}

bool GetBoolAttribute(const Attribute* attribute, std::string_view nodeName)
{
    if (!attribute)
        throw Ondrel::CException("Attribute empty for node " + std::string(nodeName), __FILE__, __LINE__);
    return GetBoolAttributeValue({attribute->value(), attribute->value_size()}, nodeName,
                                 {attribute->name(), attribute->name_size()});
}

std::string GetAttributeValue(const Node* node, std::string_view name)
{
    const Attribute* attribute = nullptr;
    // A null node leaves attribute null and is reported like a missing attribute. An empty name is
    // not passed on, because rapidxml would measure it up to a NUL that a string_view need not
    // have.
    if (node)
        attribute = name.empty() ? node->first_attribute() : node->first_attribute(name.data(), name.size());
    // The next line dereferences attribute and relies on this call to throw when it is null.
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    return std::string(attribute->value(), attribute->value_size());
}

bool GetVersionAttribute(const Node* node, int& major, int& minor, int& patch)
{
    const std::string value = GetAttributeValue(node, "version");
    const std::size_t firstDot = value.find('.');
    if (firstDot == std::string::npos)
        throw Ondrel::CException("Version without . : " + value, __FILE__, __LINE__);
    const std::size_t secondDot = value.find('.', firstDot + 1);
    if (secondDot == std::string::npos)
        throw Ondrel::CException("Version without 2 . : " + value, __FILE__, __LINE__);
    major = std::stoi(value.substr(0, firstDot));
    minor = std::stoi(value.substr(firstDot + 1, secondDot - firstDot - 1));
    patch = std::stoi(value.substr(secondDot + 1));
    return true;
}

void ThrowParseError(const rapidxml::parse_error& error, std::string_view text, std::string_view sourceName)
{
    std::string message = "Failed to parse file: ";
    message.append(sourceName).append("\nwith message: \"").append(error.what()).append("\"\nat location: ");
    // The error holds a raw pointer, so text must be the very buffer that was parsed, not a copy
    // of it.
    message.append(ErrorLocation(text, error.where<char>()));
    throw Ondrel::CException(message, __FILE__, __LINE__);
}

// The document keeps pointers into buffer, so buffer must outlive it and must not be modified or
// reallocated while the document is in use.
void ParseBuffer(Document& document, std::string& buffer, bool fullParse, std::string_view sourceName)
{
    static_assert(kMaxElementDepth == 256, "the message below names the limit");
    // rapidxml parses nested elements recursively, so the depth is limited before it runs; very
    // deep input could otherwise exhaust the stack. The check also needs the text as it was before
    // parsing changes it.
    if (const char* tooDeep = FindTooDeepElement(buffer)) {
        // The error is built by hand so that this refusal gets the same message layout and
        // location as a real parse error. The cast only satisfies the constructor.
        const rapidxml::parse_error error("elements nested deeper than 256 levels", const_cast<char*>(tooDeep));
        ThrowParseError(error, buffer, sourceName);
    }
    try {
        // rapidxml takes its flags as a template argument, so the choice made at run time needs
        // two calls.
        if (fullParse)
            document.parse<rapidxml::parse_full>(buffer.data());
        else
            document.parse<rapidxml::parse_default>(buffer.data());
    } catch (const rapidxml::parse_error& error) {
        ThrowParseError(error, buffer, sourceName);
    }
}

std::string ReadFileToBuffer(const std::string& path, std::uintmax_t maxBytes)
{
    std::string buffer;
    const Ondrel::BoundedFile::Status status = Ondrel::BoundedFile::Read(path, maxBytes, buffer);
    // A missing file is not logged. The caller gets an empty string in that case, just as for a
    // file that has no content.
    if (status != Ondrel::BoundedFile::Status::kRead && status != Ondrel::BoundedFile::Status::kMissing)
        CSingleton<CLog>::GetInstance()->LogArgs("description", CLog::kError, "File not read: ", path, " ",
                                                 Ondrel::BoundedFile::Describe(status, maxBytes));
    return buffer;
}

std::string ReadRefusal(const std::string& path, std::uintmax_t maxBytes)
{
    // Any status other than kRead yields a text here, kMissing included, although ReadFileToBuffer
    // stays silent about a missing file.
    const Ondrel::BoundedFile::Status status = Ondrel::BoundedFile::Check(path, maxBytes);
    return status == Ondrel::BoundedFile::Status::kRead ? std::string()
                                                        : Ondrel::BoundedFile::Refusal(path, status, maxBytes);
}

bool ParseFile(const std::string& path, const DocumentPtr& document, std::string& buffer, bool fullParse,
               std::uintmax_t maxBytes)
{
    // The old contents of buffer are replaced even when document is null, so a buffer that still
    // backs another document must not be passed.
    buffer = ReadFileToBuffer(path, maxBytes);
    if (buffer.empty() || !document)
        return false;
    ParseBuffer(*document, buffer, fullParse, path);
    return true;
}

Node* ParseFileAndGetRootNode(const std::string& path, const DocumentPtr& document, std::string& buffer,
                              bool fullParse, std::uintmax_t maxBytes)
{
    // Null can mean that nothing was parsed or that the root element is absent; malformed XML
    // throws instead.
    if (!ParseFile(path, document, buffer, fullParse, maxBytes))
        return nullptr;
    return document->first_node(kRootNodeName.data(), kRootNodeName.size());
}

std::unique_ptr<XmlDocument> ParseString(std::string text, bool fullParse)
{
    return std::make_unique<XmlDocument>(std::move(text), fullParse, "<string>");
}

Node* AddDeclaration(const DocumentPtr& document)
{
    if (!document)
        return nullptr;
    // The literals outlive any document, so they need no pool copy. Nodes are appended, so the
    // document should be empty on entry: XML allows a declaration only at the very start.
    Node* declaration = document->allocate_node(rapidxml::node_declaration);
    declaration->append_attribute(document->allocate_attribute("version", "1.0"));
    declaration->append_attribute(document->allocate_attribute("encoding", "utf-8"));
    document->append_node(declaration);
    return AddNode(*document, kRootNodeName, document.get());
}

bool SaveFile(const std::string& path, const Document* document, std::string* reason)
{
    // This early return leaves reason untouched.
    if (!document)
        return false;
    // Printed to memory first: a printing error must not cut the target short.
    const std::string text = PrintToString(document);
    return ReplaceFileContents(path, text, reason);
}

bool SaveFile(const std::string& path, const DocumentPtr& document, std::string* reason)
{
    return SaveFile(path, document.get(), reason);
}

std::string PrintToString(const Node* node)
{
    std::string text;
    PrintNode(text, node, 0, 0);
    return text;
}

// With a null parent the node stays detached, but its memory still belongs to the document's pool.
Node* AddNode(Document& document, std::string_view name, Node* parent)
{
    Node* node = document.allocate_node(rapidxml::node_element, PoolCopy(document, name), nullptr, name.size());
    if (parent)
        parent->append_node(node);
    return node;
}

void AddAttribute(Document& document, Node* node, std::string_view name, std::string_view value)
{
    // No XML document can hold a NUL (a character reference read from outside can decode to one):
    // one written raw would make the whole document unreadable, so it is left out.
    std::string withoutNul;
    // withoutNul is declared outside this block because value refers to it until the pool copy
    // below. A value of "a", NUL, "b" is stored as "ab".
    if (value.find('\0') != std::string_view::npos) {
        withoutNul.reserve(value.size());
        for (const char c : value)
            if (c != '\0')
                withoutNul.push_back(c);
        value = withoutNul;
    }
    // The attribute is appended without a search for an existing one, so adding the same name
    // twice produces two attributes.
    node->append_attribute(document.allocate_attribute(PoolCopy(document, name), PoolCopy(document, value),
                                                       name.size(), value.size()));
}

// Recurses depth first; name replaces the top element's name, while nodes below keep their own.
// Strings are copied, so source may belong to another document, but it must not be null.
Node* CopyNode(Document& document, std::string_view name, Node* parent, const Node* source)
{
    // The copy is attached before source's children are walked, so parent must not be source or a
    // node below it: the walk would reach the copy itself and never end.
    Node* copy = AddNode(document, name, parent);
    for (const Attribute* attribute = source->first_attribute(); attribute; attribute = attribute->next_attribute())
        AddAttribute(document, copy, {attribute->name(), attribute->name_size()},
                     {attribute->value(), attribute->value_size()});
    for (const Node* child = source->first_node(); child; child = child->next_sibling())
        CopyNode(document, {child->name(), child->name_size()}, copy, child);
    return copy;
}

} // namespace xml_tools
