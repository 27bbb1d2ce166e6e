/*
 * Rewrites a single float value in a preset record from the definition it was saved under to the
 * newest one. ConvertSavedValue finds the old definition with FindVersionedEntry, then goes by
 * item name for lists or by plain value for continuous mappings. Both steps rely on the versioned
 * definitions being ordered from oldest to newest.
 */
#include "PresetManager/SavedValueConversion.h"

#include "log/CLog.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "Preset/data/PresetData.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {
namespace {

// The item a stored value selects in a list of count items.
size_t ItemIndexOf(float value, size_t count)
{
    // Splits 0..1 into count equal bins: with 4 items, 0.5 gives 2. A value of 1.0 gives 4, one
    // past the end, and is capped to 3 below.
    const double scaled = std::floor(static_cast<double>(count) * static_cast<double>(value));
    if (!(scaled > 0.0)) // also NaN
        return 0;
    // The inner min comes before the cast because converting a double too large for size_t is
    // undefined. The count must be at least 1, or count - 1 wraps around; the caller checks for an
    // empty list.
    return std::min(count - 1, static_cast<size_t>(std::min(scaled, static_cast<double>(count))));
}

float ConvertDiscrete(const PresetData& preset, const ParameterDescriptor& descriptor, const VersionedDefinition* old,
                      const VersionedDefinition& newest, float value)
{
    std::string name;
    if (old != nullptr && old->mItemList != nullptr && !old->mItemList->mItemNames.empty())
        name = old->mItemList->mItemNames[ItemIndexOf(value, old->mItemList->mItemNames.size())];
    const std::vector<std::string>& current = newest.mItemList->mItemNames;
    const auto found = std::find(current.begin(), current.end(), name);
    // The null test is needed besides the search: without an old entry the name is empty, and a
    // current item with an empty name would match it.
    if (old == nullptr || found == current.end()) {
        OLOG("preset", CLog::kError, "This preset [", preset.id.name, "] Had value [", name, "] for parameter [",
             descriptor.mName, "] which does not exist anymore.");
        return descriptor.mDefaultValue.GetFloat();
    }
    // A single item would make the divisor below 0.
    if (current.size() <= 1)
        return 0.0f;
    // If the name was item 1 of 4 and is now item 2 of 5, the stored 0.333 becomes 2 / 4 = 0.5.
    return static_cast<float>(found - current.begin()) / static_cast<float>(current.size() - 1);
}

} // namespace

const VersionedDefinition* FindVersionedEntry(const ParameterDescriptor& descriptor, const VersionNumber& version)
{
    const VersionedDefinition* last = nullptr;
    // Runs to the end so that the last match wins. With entries 1.0, 1.5 and 2.0, version 1.7
    // gives 1.5 and version 0.9 gives null.
    for (const VersionedDefinition& entry : descriptor.mVersionedDefinitions)
        if (!(version < entry.mVersion))
            last = &entry;
    return last;
}

void ConvertSavedValue(PresetData& preset, const ParameterDescriptor& descriptor, const std::string& key,
                       const VersionNumber& saved)
{
    const auto stored = preset.parameters.find(key);
    if (stored == preset.parameters.end() || descriptor.mVersionedDefinitions.empty())
        return;
    // A reference into the map, so the assignments below change the record itself.
    float& value = stored->second;
    if (descriptor.HasFlag(ParamFlags::kResetOnLoad))
        value = descriptor.mResetValueNorm;
    const VersionedDefinition& newest = descriptor.mVersionedDefinitions.back();
    const VersionedDefinition* old = FindVersionedEntry(descriptor, saved);
    if (newest.mItemList != nullptr) {
        value = ConvertDiscrete(preset, descriptor, old, newest, value);
        return;
    }
    if (old == nullptr) {
        OLOG("preset", CLog::kError, "Preset [", preset.id.name, "] was saved with version '", saved.Major(), ".",
             saved.Minor(), ".", saved.Patch(), "', which is not found in versionned descriptor for param ",
             descriptor.mName);
        return;
    }
    // If both mappings are linear, 0.5 on an old range of 0 to 100 is the plain value 50, which
    // becomes 0.25 on a new range of 0 to 200.
    value = newest.mMapping.ValueToPosition(old->mMapping.PositionToValue(value));
}

} // namespace Ondrel::WrapperLib
