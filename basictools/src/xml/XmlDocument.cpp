#include "XmlDocument.h"

#include "xml_tools.h"

namespace xml_tools {

XmlDocument::XmlDocument(std::string text, bool fullParse, std::string_view sourceName) : mText(std::move(text))
{
    if (mText.empty()) {
        // Same text shape as a parse error, so callers log one kind of failure.
        rapidxml::parse_error error("empty document", mText.data());
        ThrowParseError(error, mText, sourceName);
    }
    ParseBuffer(mDocument, mText, fullParse, sourceName);
    mRoot = mDocument.first_node();
    if (mRoot && mRoot->type() == rapidxml::node_declaration)
        mRoot = mRoot->next_sibling();
}

XmlDocument::~XmlDocument() = default;

} // namespace xml_tools
