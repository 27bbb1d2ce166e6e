#pragma once

#include "Midi/Controllers/MidiControllerBrowser.h"

namespace Ondrel::WrapperLib {

// The third-generation keyboard's browser: six states and a history for Back.
class CV3Browser : public MidiControllerBrowser {
public:
    enum State : uint32_t {
        kBrowsingPresets = 0,
        kBrowsingFilters = 1,
        kAddingOrReplacingPart = 2,
        kRemovingPart2 = 3,
        kKeyboardSettings = 4,
        kEditingPreset = 5,
        kStateCount = 6,
    };

    static constexpr uint32_t kBlue = 0xff00bcfa;
    static constexpr uint32_t kOrange = 0xffff792f;
    static constexpr uint32_t kGreen = 0xff2aff86;
    static constexpr uint32_t kWhite = 0xffffffff;
    static constexpr int kButtonCount = 8;

    CV3Browser(const std::string& title, OutputHWManager& manager);

    uint32_t GetState() const override { return mState; }
    void ChangeState(uint32_t state, bool fromHistory) override;
    uint32_t GetStateCount() const override { return kStateCount; }
    void OnControlledSlotChanged(int slot) override;
    // Part 1 orange, part 2 green, anything else blue.
    static uint32_t GetPartColour(int part);
    void GoToBrowsingPresets() { SetState(kBrowsingPresets, false); }
    void GoToAddingOrReplacingPart() { SetState(kAddingOrReplacingPart, false); }
    void GoToRemovingPart2() { SetState(kRemovingPart2, false); }
    void GoToKeyboardSettings() { SetState(kKeyboardSettings, false); }
    void GoToEditingPreset() { SetState(kEditingPreset, false); }
    bool CanShowPresetInfo() const { return !(mChangingState && mTargetState != kBrowsingPresets); }
    // The eight button displays emptied (when forced or while the state changes).
    void ClearButtons(bool force) override;
    void OnLeaveState(uint32_t previous, uint32_t next, bool fromHistory) override;
    void OnEnterState(uint32_t state) override;
    void UpdateKeyboardSettingsColour();
    bool HandleHardwareEvent(HardwareEvent& event) override;

    uint32_t GetFilterCategory() const { return mFilterCategory; }

private:
    void SetState(uint32_t state, bool fromHistory);
    void PushState(uint32_t previous, uint32_t next, bool fromHistory);
    // Sends the state's colour when it differs from the one the keyboard shows.
    void UpdateGlobalColor();
    bool HasTwoParts() const;
    // TEMPORARY: the preset browser's hotswap slot; no part is hotswapped in this system yet.
    int GetHotswapSlot() const { return 0; }
    void SendBytes(std::vector<uint8_t> bytes) { SendSysex(bytes); }

    uint32_t mState = kBrowsingPresets;
    uint32_t mTargetState = kStateCount;
    uint32_t mFilterCategory = 0;
    uint32_t mDefaultColour = kWhite;
    uint32_t mKeyboardSettingsColour = kOrange;
    uint32_t mEditPresetColour = kOrange;
    uint32_t mSentGlobalColour = kBlue;
};

} // namespace Ondrel::WrapperLib
