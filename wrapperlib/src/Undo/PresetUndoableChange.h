#pragma once

#include "Preset/data/PresetData.h"
#include "Undo/UndoableChange.h"

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

class IPresetUndoTarget;

// A preset load: undo loads the preset as it was before, redo the loaded one.
class PresetUndoableChange : public UndoableChange {
public:
    struct Marks {
        bool modifiedOnUndo = false;
        bool modifiedOnRedo = false;
    };

    // part 0: the whole preset was replaced; N >= 1: the load went into part N.
    // An empty name is built from the loaded preset.
    PresetUndoableChange(IPresetUndoTarget& target, PresetData before, PresetData after, Marks marks, int32_t part,
                         const std::string& name = {});

    bool Redo() override;
    bool Undo() override;
    bool IsPresetLoad() const override { return true; }
    // What a step whose preset could not be loaded throws, before the preset's name.
    static constexpr const char* kNotLoaded = "The preset could not be loaded back: ";

    const PresetData& GetBefore() const { return mBefore; }
    const PresetData& GetAfter() const { return mAfter; }

private:
    static std::string DefaultName(const PresetData& after, int32_t part);
    void Load(const PresetData& preset, bool markModified);

    IPresetUndoTarget& mTarget;
    PresetData mBefore;
    PresetData mAfter;
    Marks mMarks;
    int32_t mPart;
};

} // namespace Ondrel::WrapperLib
