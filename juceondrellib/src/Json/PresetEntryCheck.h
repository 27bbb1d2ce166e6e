#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserModel;

// What the check of a tag's or a playlist's entry finds of its preset: the key of its row, whether
// its file is there and whether its row is marked missing. A look that fails (the database or the
// disk cannot say) is told apart: it is never taken for a preset that is gone.
class PresetEntryCheck {
public:
    PresetEntryCheck(PresetBrowserModel& model, const std::string& fullPath);

    // Some look failed: nothing of the entry may be dropped or deleted on what was found.
    bool Failed() const { return mFailed; }
    // Empty when no row has the path.
    const std::string& Key() const { return mKey; }
    bool FileThere() const { return mFileThere; }
    bool MarkedMissing() const { return mMarkedMissing; }

private:
    std::string mKey;
    bool mFileThere = false;
    bool mMarkedMissing = false;
    bool mFailed = false;
};

} // namespace Ondrel::JuceOndrelLib
