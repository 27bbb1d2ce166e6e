#pragma once

#include <string>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// Makes the sample references of a preset about to become a factory preset
// point into the instrument's factory sample folder of the development data
// beside the plug-in's binary: empties the preview slot, copies missing
// factory samples from the installed sample folder, relinks user samples to
// the factory copy of the same file, and reports what it cannot settle.
// Without the development data there is nothing to check.
class PresetSampleCheck {
public:
    // The plug-in's binary folder and installed resources folder.
    PresetSampleCheck();
    PresetSampleCheck(std::string binaryFolder, std::string resourcesFolder);
    virtual ~PresetSampleCheck() = default;

    // The report (one line per finding, empty when nothing is to report or
    // nothing could be checked); modified tells whether a reference was
    // rewritten. A failure of the file system or of the description file is
    // logged and leaves the preset as it was.
    virtual std::string CheckPresetSamples(PresetData& preset, bool& modified) const;

    std::string DescriptionPath() const;

private:
    std::string Check(PresetData& preset, bool& modified) const;

    std::string mBinaryFolder;
    std::string mResourcesFolder;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
