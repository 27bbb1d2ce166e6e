#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// The plug-in's "tmp" folder for preference files and user copies of MIDI
// files. It sits beside the resource folder; an installed resource folder is
// often not writable, and then a per-user folder under the XDG data home
// ($XDG_DATA_HOME, else ~/.local/share) takes its place.
class WorkingFolder {
public:
    // The folder to use (created when missing). Throws std::runtime_error
    // when neither place can be made writable.
    static std::string Prepare(const std::string& resourcesFolder, const std::string& productName);
    // <data home>/Ondrel/<productName>/tmp.
    static std::string PerUserFolder(const std::string& productName);
    static bool IsWritableFolder(const std::string& folder);
};

} // namespace Ondrel::WrapperLib
