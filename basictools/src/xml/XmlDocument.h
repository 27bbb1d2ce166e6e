#pragma once

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <string_view>

namespace xml_tools {

// A parsed document kept together with the text it points into. Lives on the
// heap (the parser's memory pool is large) and is never copied or moved.
class XmlDocument {
public:
    // Parses the text in place; a parse error (or an empty text) throws
    // Ondrel::CException naming sourceName (a file path, or "<string>").
    XmlDocument(std::string text, bool fullParse, std::string_view sourceName);
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    ~XmlDocument();

    rapidxml::xml_document<char>& Document() { return mDocument; }
    const rapidxml::xml_document<char>& Document() const { return mDocument; }
    const std::string& Text() const { return mText; }
    // The first top-level node after an XML declaration; null when there is none.
    rapidxml::xml_node<char>* Root() const { return mRoot; }

private:
    rapidxml::xml_document<char> mDocument;
    std::string mText;
    rapidxml::xml_node<char>* mRoot = nullptr;
};

} // namespace xml_tools
