#pragma once

#include "SelectedPresetsInfo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The information panel's state of the selected presets: filled from the
// browser's result rows or from the current preset, and the characteristics
// of the selection read and edited in the database.
class SelectedPresetsInfoModel {
public:
    using Characteristics = std::map<std::string, std::vector<std::string>>;
    // Type -> (name, ticked) entries of an edit of several presets.
    using CharacteristicEdits = std::map<std::string, std::vector<std::pair<std::string, bool>>>;

    explicit SelectedPresetsInfoModel(PresetBrowserController& controller) : mController(controller) {}

    // The presets of those result rows (out-of-range rows skipped); nothing
    // changes for an empty selection or an empty result list.
    void SetFromRows(const std::vector<int>& rowIndices);
    // Describes the given preset and looks its key up (by path and name, or
    // by bank, instrument or part instrument, name, factory and playlist
    // flags).
    bool SetInfo(const SelectedPresetsInfo& given);
    // Appends the characteristics of every described preset, or of the one at
    // `index` when it is a valid index.
    void GetCharacteristics(Characteristics& result, int index);
    // One preset: its set becomes `newSet`. Several: the edits' unticked
    // names are removed from and ticked names added to each preset, types the
    // edits do not name stay.
    bool ApplyCharacteristics(const Characteristics& newSet, const CharacteristicEdits& edits);

    SelectedPresetsInfo& Info() { return mInfo; }

private:
    PresetBrowserController& mController;
    SelectedPresetsInfo mInfo;
};

} // namespace Ondrel::JuceOndrelLib
