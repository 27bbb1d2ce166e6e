#pragma once

namespace Ondrel {
class PresetData;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The macro edits of the utilities tab over the controller's scope: the
// reset (run on the message thread, it drives the plug-in's state), the
// rename to the default names and the reformat of the names.
class MacroEdits {
public:
    // Mode multi, instrument 60 or 1, both parts holding an instrument.
    static bool IsTwoPartMulti(const PresetData& record);

    static void ResetPresetMacros(SoundDesignerModeController& controller, unsigned long index, bool single);
    static void RenamePresetMacros(SoundDesignerModeController& controller, unsigned long index, bool single);
    static void ReformatPresetMacroNames(SoundDesignerModeController& controller);

private:
    // The reset of one record; a record the plug-in cannot load keeps only the removals.
    static void ResetMacros(SoundDesignerModeController& controller, PresetData& working, unsigned long index,
                            bool single);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
