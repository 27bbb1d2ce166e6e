/*
 * Owns the group components of one section and keeps JUCE's child list in step with them: a group
 * is detached before it is deleted, also on destruction.
 */
#include "PresetValidatorContainer.h"

#include "GroupPresetToValidate.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

PresetValidatorContainer::~PresetValidatorContainer() { Clear(); }

void PresetValidatorContainer::Add(std::unique_ptr<GroupPresetToValidate> group)
{
    addAndMakeVisible(*group);
    mGroups.push_back(std::move(group));
}

void PresetValidatorContainer::Clear()
{
    while (!mGroups.empty()) {
        removeChildComponent(mGroups.back().get());
        mGroups.pop_back();
    }
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
