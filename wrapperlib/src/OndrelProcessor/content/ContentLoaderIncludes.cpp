// Parameter files included by a contents file: found beside the including
// file, parsed once per read and kept until the read ends.
#include "ContentLoader.h"

#include "log/CException.h"
#include "ContentReading.h"
#include "files/Resources.h"
#include "xml/XMLUtils.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Ondrel::WrapperLib {

using namespace ContentReading;
namespace fs = std::filesystem;

namespace {

// Everything before the last separator; empty when there is none.
std::string FolderOf(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

bool IsBelow(const fs::path& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error)
        return false;
    const auto [rootEnd, pathEnd] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    // A trailing separator of the root shows up as one empty component.
    return rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty());
}

// "../" and symbolic links can lead anywhere: included files must stay in the
// contents file's folder or in the resources folder.
void CheckInsideContentFolders(const std::string& canonicalPath, const ContentLoader::SPredefinedInfo& info)
{
    const std::string& contentsFile = info.mContentsFilePath.empty() ? info.mCurrentFilePath : info.mContentsFilePath;
    const std::string contentsFolder = FolderOf(contentsFile);
    const fs::path path(canonicalPath);
    if (IsBelow(path, contentsFolder.empty() ? std::string(".") : contentsFolder))
        return;
    if (IsBelow(path, CSingleton<Resources>::GetInstance()->GetResourcesFolder()))
        return;
    throw CException("xml file '" + canonicalPath + "' is outside the contents and resources folders.", __FILE__,
                     __LINE__);
}

} // namespace

xml_tools::XmlDocument& ContentLoader::LoadIncludedXmlFile(const Attribute* firstAttribute, SPredefinedInfo& info,
                                                           std::string& canonicalPath)
{
    const Attribute* fileName = firstAttribute;
    while (fileName != nullptr && NameOf(fileName) != "filename")
        fileName = fileName->next_attribute();
    XMLUtils::ThrowIfAttributeMissing(fileName, __FILE__, __LINE__, "filename", "");

    // Appended as text: a name starting with a separator still names a file in the folder.
    const std::string folder = FolderOf(info.mCurrentFilePath);
    const std::string joined =
        folder.empty() ? std::string(ValueOf(fileName)) : folder + "/" + std::string(ValueOf(fileName));
    std::error_code error;
    if (!fs::exists(joined, error) || error)
        throw CException("xml file '" + joined + "' not found.", __FILE__, __LINE__);

    canonicalPath = fs::canonical(fs::absolute(joined)).string();
    CheckInsideContentFolders(canonicalPath, info);

    std::unique_ptr<xml_tools::XmlDocument>& document = info.mIncludedDocuments[canonicalPath];
    if (!document) {
        std::string text = xml_tools::ReadFileToBuffer(canonicalPath);
        if (text.empty())
            throw CException("Failed to parse xml file '" + canonicalPath + "'", __FILE__, __LINE__);
        document = std::make_unique<xml_tools::XmlDocument>(std::move(text), false, canonicalPath);
    }
    if (document->Root() == nullptr)
        throw CException("xml file '" + canonicalPath + "' has no root node.", __FILE__, __LINE__);
    return *document;
}

} // namespace Ondrel::WrapperLib
