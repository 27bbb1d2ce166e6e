#include "Undo/PresetUndoableChange.h"

#include "Undo/IPresetUndoTarget.h"

#include <stdexcept>
#include <utility>

namespace Ondrel::WrapperLib {

PresetUndoableChange::PresetUndoableChange(IPresetUndoTarget& target, PresetData before, PresetData after,
                                           Marks marks, int32_t part, const std::string& name)
    : UndoableChange(name.empty() ? DefaultName(after, part) : name), mTarget(target), mBefore(std::move(before)),
      mAfter(std::move(after)), mMarks(marks), mPart(part)
{
}

std::string PresetUndoableChange::DefaultName(const PresetData& after, int32_t part)
{
    if (part < 1)
        return "Preset Load : " + after.id.name;
    // Part n is slot identity n - 1; a part the record does not hold has no name.
    const auto slot = static_cast<size_t>(part - 1);
    const std::string partName = slot < after.slots.size() ? after.slots[slot].name : std::string();
    return "Preset Load (Part " + std::to_string(part) + ") : " + partName;
}

bool PresetUndoableChange::Redo()
{
    Load(mAfter, mMarks.modifiedOnRedo);
    return true;
}

bool PresetUndoableChange::Undo()
{
    Load(mBefore, mMarks.modifiedOnUndo);
    return true;
}

void PresetUndoableChange::Load(const PresetData& preset, bool markModified)
{
    const std::string path = mTarget.SavePresetDataToTmp(preset);
    bool loaded = false;
    try {
        loaded = mTarget.LoadPresetFromPath(path);
    } catch (...) {
        // No preset browser: the temporary file must not stay behind.
        mTarget.DeleteTmpPresetFolder();
        throw;
    }
    mTarget.DeleteTmpPresetFolder();
    // The step is not done: the history stops before it and keeps it (a retry would load again and again).
    if (!loaded)
        throw std::runtime_error(kNotLoaded + preset.id.name);
    if (markModified)
        mTarget.MarkCurrentPresetModified(0);
}

} // namespace Ondrel::WrapperLib
