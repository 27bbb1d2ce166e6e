/*
 * Builds the whole zip in memory and only then passes the bytes on, so a failed compression leaves
 * archivePath untouched.
 */
#include "TutoEditor/TutorialArchive.h"

#include "files/FileReplacement.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <sstream>

namespace Ondrel::JuceOndrelLib::TutoEditor {

bool WriteFolderArchive(const std::string& folder, const std::string& archivePath)
{
    std::ostringstream stream;
    Poco::Zip::Compress compress(stream, true);
    compress.addRecursive(Poco::Path(folder).makeDirectory(), Poco::Zip::ZipCommon::CM_DEFLATE,
                          Poco::Zip::ZipCommon::CL_MAXIMUM, true);
    // Closing writes the zip's central directory, so it must precede stream.str().
    compress.close();
    return stream && ReplaceFileContents(archivePath, stream.str());
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
