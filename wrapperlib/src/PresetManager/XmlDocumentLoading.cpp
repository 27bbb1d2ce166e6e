#include "PresetManager/XmlDocumentLoading.h"

#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <utility>

namespace Ondrel::WrapperLib {

bool LoadXmlDocument(const std::string& path, std::unique_ptr<XmlDocumentHolder>& holder, bool keepAll)
{
    std::string text = xml_tools::ReadFileToBuffer(path);
    if (text.empty())
        return false;
    auto loaded = std::make_unique<XmlDocumentHolder>(std::move(text), keepAll, path);
    holder = std::move(loaded);
    return true;
}

void FreeXmlDocument(std::unique_ptr<XmlDocumentHolder>& holder)
{
    holder.reset();
}

} // namespace Ondrel::WrapperLib
