#pragma once

#include <string>
#include <vector>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class PresetSampleCheck;
class SoundDesignerModeController;

// Brings material made outside the plug-in back: a one-preset archive as the
// instrument's "Default" factory preset, an archive as a factory bank (its
// sample references checked and repaired), and a comments file into the
// preset files it names.
class PresetImports {
public:
    static constexpr uintmax_t kMaxCommentsFileBytes = 16U * 1024U * 1024U;
    static constexpr size_t kMaxCommentsLines = 200000;

    PresetImports(SoundDesignerModeController& controller, const PresetSampleCheck& sampleCheck);

    void ImportAsDefault();
    void ImportAsFactory();
    void ImportComments();

    // The file a factory preset of the record is written to.
    std::string TargetPath(const PresetData& preset) const;

private:
    // The archive's presets, added as user presets under the message-manager
    // lock; false when the archive cannot be read (or the wait was cancelled).
    bool ReadArchive(std::vector<PresetData>& presets);
    void ReportUnreadArchive() const;
    // Over an existing file only once the new one is complete.
    bool WriteTarget(PresetData& preset) const;
    bool CheckSamples(PresetData& preset, bool& samplesMissing) const;

    SoundDesignerModeController& mController;
    const PresetSampleCheck& mSampleCheck;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
