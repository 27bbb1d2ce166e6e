#pragma once

#include <utility>

#include "Preset/data/PresetDataId.h"

namespace Ondrel {

class IPresetManager;

// The part of the save-as dialog that builds the identity to save and runs
// the dialog's checks in order; the dialog implements the checks (each
// answers true to stop the save, after telling the user why).
class PresetSaveAsHelper {
public:
    explicit PresetSaveAsHelper(IPresetManager& manager) : mManager(manager) {}
    virtual ~PresetSaveAsHelper() = default;

    // A copy of the identity being saved as, stamped now; a factory preset
    // saved outside sound-design mode becomes a user copy that remembers its
    // origin.
    virtual PresetDataId MakeSaveAsPresetId();
    virtual bool CheckPresetData(const PresetDataId& identity) = 0;
    virtual bool CheckCaseConflict(const PresetDataId& identity) = 0;
    virtual bool CheckFactoryConflict(const PresetDataId& identity) = 0;
    virtual bool CheckOverwrite(const PresetDataId& identity) = 0;

    // (identity, true) when no check stopped the save.
    std::pair<PresetDataId, bool> PrepareSaveAs();

    PresetDataId& SavedAs() { return mSavedAs; }

protected:
    IPresetManager& mManager;
    PresetDataId mSavedAs;
};

} // namespace Ondrel
