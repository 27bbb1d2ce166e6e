#pragma once

#include "XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel {

// Reads one small XML file at construction and finds its top node "rootnode".
// A missing file or one without that node leaves IsOk() false; a malformed
// file throws Ondrel::CException.
class XMLReader {
public:
    explicit XMLReader(const std::string& path);
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;
    virtual ~XMLReader();

    bool IsOk() const { return mOk; }
    rapidxml::xml_document<char>* Document() const { return mDocument.get(); }
    rapidxml::xml_node<char>* Root() const { return mRoot; }

private:
    bool mOk = false;
    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
    std::string mBuffer; // the document points into it
    rapidxml::xml_node<char>* mRoot = nullptr;
};

} // namespace Ondrel
