#pragma once

#include <string>

namespace Ondrel {

class IPresetManager;
class PresetDataId;

// The answer to an identity typed in the save dialog: a refusal carries the
// title and message of the dialog's message box.
struct SaveValidationResult {
    bool ok = true;
    std::string title;
    std::string message;
};

// Name, author, bank, type, a reserved "factory" bank (outside sound-design
// mode), then the name rules for the bank and the preset name; the first
// failing check answers.
SaveValidationResult ValidatePresetSave(IPresetManager& manager, const PresetDataId& identity);
// The checks of the bank and preset names alone, in that order (a save from elsewhere than the
// dialog, such as the console's, answers in the dialog's words).
SaveValidationResult ValidatePresetSaveNames(IPresetManager& manager, const PresetDataId& identity);

} // namespace Ondrel
