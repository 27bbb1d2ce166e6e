#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserModel;

// Whether the rows of an instrument's user presets and the files of its user bank folders agree:
// each file has a row the list shows under its own folder's bank, each listed row its file. A start that finds
// them apart reads the files again, whatever marks another instance could or could not write.
class UserFilesAgreement {
public:
    // The files looked at, at most: a larger folder is read again by the filling anyway.
    static constexpr size_t kMostFiles = 100000;

    // `instrumentFolder`: the instrument's folder below the data folder ("…/Orvex V3"). False when
    // they are apart, or when either cannot be read now (a filling then finds out).
    static bool Holds(PresetBrowserModel& model, const std::string& instrumentFolder, uint32_t instrumentId);
};

} // namespace Ondrel::JuceOndrelLib
