#include "TutoEditor/TutorialArchive.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <fstream>

namespace Ondrel::JuceOndrelLib::TutoEditor {

bool WriteFolderArchive(const std::string& folder, const std::string& archivePath)
{
    std::ofstream stream(archivePath, std::ios::binary | std::ios::trunc);
    if (!stream)
        return false;
    Poco::Zip::Compress compress(stream, true);
    compress.addRecursive(Poco::Path(folder).makeDirectory(), Poco::Zip::ZipCommon::CM_DEFLATE,
                          Poco::Zip::ZipCommon::CL_MAXIMUM, true);
    compress.close();
    return static_cast<bool>(stream);
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
