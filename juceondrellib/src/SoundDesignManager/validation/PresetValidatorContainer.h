#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class GroupPresetToValidate;

// One section's groups, one per kind, in kind order.
class PresetValidatorContainer : public juce::Component {
public:
    ~PresetValidatorContainer() override;

    void Add(std::unique_ptr<GroupPresetToValidate> group);
    // Deletes the groups, last first.
    void Clear();
    const std::vector<std::unique_ptr<GroupPresetToValidate>>& Groups() const { return mGroups; }
    bool IsEmpty() const { return mGroups.empty(); }

private:
    std::vector<std::unique_ptr<GroupPresetToValidate>> mGroups;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
