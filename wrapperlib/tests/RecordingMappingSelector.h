// A selector that keeps what the mapping manager showed it.
#pragma once

#include "Mapping/IMappingSelector.h"

#include <string>
#include <vector>

namespace MappingTablesTesting {

// Keeps calls for a test to inspect: those with an argument to report go into lists, repaints and
// click enables are counted, and text and mapping state hold just the latest value.
class RecordingMappingSelector : public Ondrel::WrapperLib::IMappingSelector {
public:
    RecordingMappingSelector(int32_t index, bool showsPrefix) : mIndex(index), mShowsPrefix(showsPrefix) {}

    int32_t GetMappingIndex() const override { return mIndex; }
    bool ShowsPrefix() const override { return mShowsPrefix; }
    // Returns what SetHasMapping last stored, so the caller reads back its own setting.
    bool HasMapping() const override { return mHasMapping; }
    void SetHasMapping(bool mapped) override { mHasMapping = mapped; }
    void SetTextWithoutNotification(const std::string& text) override { mText = text; }
    void RepaintWholeArea() override { ++mRepaints; }
    void EmitMappingOverlay(bool on) override { mOverlays.push_back(on); }
    void EmitMacroHasDestinations(bool hasDestinations) override { mMacroSignals.push_back(hasDestinations); }
    void EmitNbDiscretizationSteps(int steps) override { mSteps.push_back(steps); }
    void EmitBipolar(int bipolar) override { mBipolar.push_back(bipolar); }
    void EnableClickAfterLoad() override { ++mClickEnables; }

    int32_t mIndex;
    bool mShowsPrefix;
    bool mHasMapping = false;
    // A non-empty start value lets a test tell an empty text that was set from no call at all.
    std::string mText = "untouched";
    int mRepaints = 0;
    // Each list keeps the order of its own calls, but the order between different lists is not
    // recorded.
    std::vector<bool> mOverlays;
    std::vector<bool> mMacroSignals;
    std::vector<int> mSteps;
    std::vector<int> mBipolar;
    int mClickEnables = 0;
};

} // namespace MappingTablesTesting
