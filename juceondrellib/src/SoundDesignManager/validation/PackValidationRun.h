#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Preset/data/PresetDataId.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The validation task: every preset of the selection against the file
// format, the metadata rules, the name rules, the spelling and the
// guideline rules, into the controller's error and warning results. Runs
// on the worker thread; looks at cancellation before each preset.
class PackValidationRun {
public:
    // Where the presets and their files come from; by default the
    // controller's selection and the browser's database.
    struct Sources {
        std::function<std::vector<PresetDataId>()> presets;
        std::function<std::string(const PresetDataId&)> filePath;
    };

    static constexpr const char* kNewerVersionNotice =
        ". This file will not be readbale into released GX6 PV3 version. You should convert the bank by calling "
        "Export To GX6 Format from the menu and then revalidate your pack";
    static constexpr int kUnreadableKind = 43;
    static constexpr int kNewerVersionKind = 37;
    static constexpr int kFirstNewerVersion = 8;

    explicit PackValidationRun(SoundDesignerModeController& controller);
    PackValidationRun(SoundDesignerModeController& controller, Sources sources);

    void Run();

private:
    void ValidateOne(const PresetDataId& identity, bool& changed);
    // True, with the cancellation message, once the task is cancelled.
    bool StoppedByCancel();

    SoundDesignerModeController& mController;
    Sources mSources;
    std::string mPack;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
