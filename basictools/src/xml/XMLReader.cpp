#include "XMLReader.h"

#include "log/CLog.h"
#include "xml_tools.h"

#include "files/BoundedFile.h"

namespace Ondrel {

XMLReader::XMLReader(const std::string& path)
{
    // Only looked at here: opening a FIFO to see whether it is there would wait for a writer.
    if (BoundedFile::Check(path, xml_tools::kMaxXmlFileBytes) == BoundedFile::Status::kMissing) {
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
