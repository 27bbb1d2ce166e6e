#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::TutoEditor {

// Writes folder's content into a zip archive at archivePath (deflate at
// maximum compression), the folder itself left out of the entry names.
// False when the archive could not be written.
bool WriteFolderArchive(const std::string& folder, const std::string& archivePath);

} // namespace Ondrel::JuceOndrelLib::TutoEditor
