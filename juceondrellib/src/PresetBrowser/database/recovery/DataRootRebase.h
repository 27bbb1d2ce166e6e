#pragma once

#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserModel;

// A row's file belongs to the data folder the database lies in now. A data folder restored at
// another path (a backup restored elsewhere, a renamed user folder) still names the files at the
// old place: the start moves those paths to the current folder, once, so that nothing at the old
// place is read, deleted or written because a row says so.
class DataRootRebase {
public:
    // The status row that keeps the data folder the rows were last written for.
    static constexpr const char* kStatusRow = "DataRoot";

    // One transaction (or part of the caller's): the number of rows whose paths moved, or nothing
    // when the rows may still name another folder (the database could not answer or record it).
    static std::optional<int> Run(PresetBrowserModel& model, const std::string& instrumentFolder);
    // The data folder a stored file path implies: what stands before "/<instrumentFolder>/" followed
    // by "User", "Factory" or "Playlists"; empty when the path has no such part.
    static std::string ImpliedRoot(const std::string& path, const std::string& instrumentFolder);
    // The path moved from the root it implies to `root`; the path itself when it implies none.
    static std::string Rebased(const std::string& path, const std::string& root, const std::string& instrumentFolder);
};

} // namespace Ondrel::JuceOndrelLib
