#include "XMLReader.h"

#include "CLog.h"
#include "xml_tools.h"

#include <fstream>

namespace Ondrel {

XMLReader::XMLReader(const std::string& path)
{
    if (!std::ifstream(path).is_open()) {
        OLOG("gui", CLog::kError, " File not found : ", path);
        return;
    }
    mDocument = std::make_unique<rapidxml::xml_document<char>>();
    if (xml_tools::ParseFile(path, mDocument, mBuffer, false)) {
        mRoot = mDocument->first_node("rootnode", 8);
        mOk = mRoot != nullptr;
    }
    if (!mOk)
        OLOG("gui", CLog::kError, " Error on opening XML file : ", path);
}

XMLReader::~XMLReader() = default;

} // namespace Ondrel
