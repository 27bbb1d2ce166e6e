#pragma once

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace OrvexTest {

// An XML text parsed into a document whose nodes may be changed.
class MutableXml {
public:
    explicit MutableXml(const std::string& text) : mBuffer(text.begin(), text.end())
    {
        mBuffer.push_back('\0');
        mDocument.parse<0>(mBuffer.data());
    }
    rapidxml::xml_node<char>* Root() { return mDocument.first_node(); }
    rapidxml::xml_document<char>& Document() { return mDocument; }

private:
    std::vector<char> mBuffer;
    rapidxml::xml_document<char> mDocument;
};

} // namespace OrvexTest
