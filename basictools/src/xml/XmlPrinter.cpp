/*
 * Writes a rapidxml tree as XML text to a string or a stream. The two public functions wrap their
 * target in a sink and run the same printer template over it. PrintNode chooses the form by node
 * type and recurses through PrintElement for children, while text and attribute values pass
 * through Escaped. Apart from raw values, names and processing instructions, the output is
 * therefore plain ASCII.
 */
#include "XmlPrinter.h"

#include <rapidxml/rapidxml.hpp>
#include <utf8.h>

#include <cstring>
#include <ostream>

namespace xml_tools {
namespace {

using Node = rapidxml::xml_node<char>;

// Keeps a reference, so the string must outlive the sink.
class StringSink {
public:
    explicit StringSink(std::string& output) : mOutput(output) {}
    void Write(const char* text, std::size_t size) { mOutput.append(text, size); }
    void Put(char c) { mOutput.push_back(c); }

private:
    std::string& mOutput;
};

// Does not look at the stream's state: once the stream has failed, later writes do nothing, and
// the caller finds the failure on the stream.
class StreamSink {
public:
    explicit StreamSink(std::ostream& output) : mOutput(output) {}
    void Write(const char* text, std::size_t size) { mOutput.write(text, static_cast<std::streamsize>(size)); }
    void Put(char c) { mOutput.put(c); }

private:
    std::ostream& mOutput;
};

// One printer per call; both sinks receive exactly the same characters.
template <class Sink>
class XmlPrinter {
public:
    XmlPrinter(Sink& sink, int flags) : mSink(sink), mIndenting((flags & kPrintNoIndenting) == 0) {}

    // The node must not be null. Recursion goes one level deeper for each level of the tree, so
    // the depth of the tree decides the stack use.
    void PrintNode(const Node* node, int indent)
    {
        switch (node->type()) {
        case rapidxml::node_document:
            // A document adds no level of its own: its children keep the indent it was given.
            for (const Node* child = node->first_node(); child; child = child->next_sibling())
                PrintNode(child, indent);
            break;
        case rapidxml::node_element:
            PrintElement(node, indent);
            break;
        case rapidxml::node_data:
            Indent(indent);
            Escaped(node->value(), node->value_size(), 0);
            break;
        case rapidxml::node_cdata:
            RawValue(node, indent, "<![CDATA[", "]]>");
            break;
        case rapidxml::node_comment:
            RawValue(node, indent, "<!--", "-->");
            break;
        case rapidxml::node_declaration:
            Indent(indent);
            Raw("<?xml");
            Attributes(node);
            Raw("?>");
            break;
        case rapidxml::node_doctype:
            RawValue(node, indent, "<!DOCTYPE ", ">");
            break;
        case rapidxml::node_pi:
            Indent(indent);
            Raw("<?");
            mSink.Write(node->name(), node->name_size());
            // The space is written even when the instruction has no value.
            mSink.Put(' ');
            mSink.Write(node->value(), node->value_size());
            Raw("?>");
            break;
        }
        // Each node ends its own line, a document included, so an indented document closes with
        // one more line break after that of its last child.
        if (mIndenting)
            mSink.Put('\n');
    }

private:
    // The node's value unescaped between two markers.
    void RawValue(const Node* node, int indent, const char* open, const char* close)
    {
        Indent(indent);
        Raw(open);
        // Entities are not decoded inside CDATA or comments, so escaping here would change the
        // content.
        mSink.Write(node->value(), node->value_size());
        Raw(close);
    }

    void PrintElement(const Node* node, int indent)
    {
        Indent(indent);
        mSink.Put('<');
        mSink.Write(node->name(), node->name_size());
        Attributes(node);
        const Node* child = node->first_node();
        if (node->value_size() == 0 && !child) {
            Raw("/>");
            return;
        }
        mSink.Put('>');
        // The element's own value counts only when there are no children. By default rapidxml
        // stores the first text both as this value and as a data child, and printing both would
        // double it.
        if (!child) {
            Escaped(node->value(), node->value_size(), 0);
        } else if (!child->next_sibling() && child->type() == rapidxml::node_data) {
            Escaped(child->value(), child->value_size(), 0);
        } else {
            if (mIndenting)
                mSink.Put('\n');
            for (; child; child = child->next_sibling())
                PrintNode(child, indent + 1);
            Indent(indent);
        }
        Raw("</");
        mSink.Write(node->name(), node->name_size());
        mSink.Put('>');
    }

    void Attributes(const Node* node)
    {
        for (auto* attribute = node->first_attribute(); attribute; attribute = attribute->next_attribute()) {
            const char* value = attribute->value();
            const std::size_t size = attribute->value_size();
            // The quote sign is chosen so that few characters need escaping: it's is written as
            // "it's", and say "hi" as 'say "hi"'. With both kinds inside, double quotes stay and
            // each single quote becomes &apos;.
            const bool hasDoubleQuote = std::memchr(value, '"', size) != nullptr;
            const char quote = hasDoubleQuote ? '\'' : '"';
            mSink.Put(' ');
            mSink.Write(attribute->name(), attribute->name_size());
            mSink.Put('=');
            mSink.Put(quote);
            Escaped(value, size, hasDoubleQuote ? '"' : '\'');
            mSink.Put(quote);
        }
    }

    // Writes text with the entities, "&#10;" and hexadecimal references for
    // non-ASCII characters; `exempt` (0 for none) is copied unchanged.
    void Escaped(const char* text, std::size_t size, char exempt)
    {
        const char* end = text + size;
        const char* plain = text; // start of the run of bytes written unchanged
        const char* p = text;
        while (p != end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            const char* replacement = nullptr;
            // An exempt character simply joins the current plain run. Text nodes pass 0, so both
            // kinds of quotes are escaped there.
            if (c == static_cast<unsigned char>(exempt) && exempt != 0) {
                ++p;
                continue;
            }
            switch (c) {
            case '<': replacement = "&lt;"; break;
            case '>': replacement = "&gt;"; break;
            case '\'': replacement = "&apos;"; break;
            case '"': replacement = "&quot;"; break;
            case '&': replacement = "&amp;"; break;
            // A raw line break in an attribute value would be read back as a space; the reference
            // keeps it.
            case '\n': replacement = "&#10;"; break;
            default: break;
            }
            if (!replacement && c < 0x80) {
                ++p;
                continue;
            }
            // The pending run must go out before the replacement, or the characters would change
            // order.
            mSink.Write(plain, static_cast<std::size_t>(p - plain));
            if (replacement) {
                Raw(replacement);
                ++p;
            } else {
                // utf8::next throws on an invalid sequence; what was written before it stays in
                // the sink. The bytes C3 A9 give the code point E9 and are written as "&#xe9;".
                CharacterReference(utf8::next(p, end)); // advances p past the sequence
            }
            plain = p;
        }
        mSink.Write(plain, static_cast<std::size_t>(p - plain));
    }

    void CharacterReference(std::uint32_t codePoint)
    {
        char digits[8];
        int count = 0;
        // Digits come out lowest first, 9 and then e for E9, so they are stored and written
        // backwards. Eight places hold any 32-bit value, and the loop gives at least one digit.
        do {
            digits[count++] = "0123456789abcdef"[codePoint & 0xF];
            codePoint >>= 4;
        } while (codePoint != 0);
        Raw("&#x");
        while (count > 0)
            mSink.Put(digits[--count]);
        mSink.Put(';');
    }

    void Indent(int indent)
    {
        if (!mIndenting)
            return;
        for (int i = 0; i < indent; ++i)
            mSink.Put('\t');
    }

    // For NUL-terminated markup only; names and values go to Write with their size, since text
    // parsed in place need not be terminated.
    void Raw(const char* text) { mSink.Write(text, std::strlen(text)); }

    Sink& mSink;
    bool mIndenting;
};

} // namespace

// Appends to output without clearing it, and returns the same string so that calls can be chained.
std::string& PrintNode(std::string& output, const rapidxml::xml_node<char>* node, int flags, int indent)
{
    StringSink sink(output);
    XmlPrinter<StringSink>(sink, flags).PrintNode(node, indent);
    return output;
}

std::ostream& PrintNodeToStream(std::ostream& output, const rapidxml::xml_node<char>* node, int flags, int indent)
{
    StreamSink sink(output);
    XmlPrinter<StreamSink>(sink, flags).PrintNode(node, indent);
    return output;
}

} // namespace xml_tools
