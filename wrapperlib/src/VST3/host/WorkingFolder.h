#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// The plug-in's "tmp" folder for preference files and user copies of MIDI
// files. It sits beside the resource folder; an installed resource folder is
// often not writable, and then a per-user folder under the XDG data home
// ($XDG_DATA_HOME, else ~/.local/share) takes its place. A home that cannot be
// written either (restored read-only, a read-only mount) leaves the "tmp"
// folder of a private folder of the system's temporary folder: the instrument
// still loads, with the files the per-user folder holds copied in at each
// start (its changes are not kept).
class WorkingFolder {
public:
    // The folder to use (created when missing). Throws std::runtime_error
    // when no place can be made writable.
    static std::string Prepare(const std::string& resourcesFolder, const std::string& productName);
    // <temporary folder>/ondrel-<productName>-<user id>: made with the user's rights only, and
    // used only when it is a folder of the user's own that nobody else may enter; empty otherwise.
    static std::string PrivateTemporaryFolder(const std::string& productName);
    // <data home>/Ondrel/<productName>/tmp.
    static std::string PerUserFolder(const std::string& productName);
    static bool IsWritableFolder(const std::string& folder);
};

} // namespace Ondrel::WrapperLib
