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

    int64_t GetState() const override { return mState; }
    // A state out of range is logged and changes nothing.
    void SetState(int64_t state, bool fromHistory) override;
    int GetStateCount() const override { return kStateCount; }
    void OnControlledSlotChanged(int slot) override;
    // Part 1 orange, part 2 green, anything else blue.
    uint32_t GetSlotColour(int slot) const override;
    // A hotswapped part (1 or more) is browsed for adding or replacing.
    void SelectSlot(int slot) override;
    void ShowPresetBrowsing() override { EnterState(kBrowsingPresets, false); }
    void ShowPartBrowsing() override { EnterState(kAddingOrReplacingPart, false); }
    void GoToRemovingPart2() override { EnterState(kRemovingPart2, false); }
    void GoToKeyboardSettings() override { EnterState(kKeyboardSettings, false); }
    void GoToEditingPreset() override { EnterState(kEditingPreset, false); }
    bool AcceptsPresetDisplay() const override { return !(mChangingState && mTargetState != kBrowsingPresets); }
    // The eight button displays emptied (when forced or while the state changes).
    void ResendHardwareState(bool force) override;
    // Leaving and entering a state act on the manager and the preset browser controller
    // (they throw std::runtime_error where that controller is needed and missing).
    void BuildStateScreen(int64_t from, int64_t to, bool fromHistory) override;
    void ShowStateScreen(int64_t state) override;
    // The keyboard-settings colour follows the preset's parts.
    void UpdatePresetIdentity() override;
    bool HandleHardwareEvent(HardwareEvent& event) override;

    uint32_t GetFilterCategory() const { return mFilterCategory; }

private:
    void EnterState(uint32_t state, bool fromHistory);
    // Sends the state's colour when it differs from the one the keyboard shows.
    void UpdateGlobalColor();
    bool HasTwoParts() const;
    // No part is hotswapped in this product and it has no keyboard-settings or edit-preset
    // views: the slot is always 0 and the views have nothing to show.
    int GetHotswapSlot() const { return 0; }
    void SetKeyboardSettingsShown(bool /*shown*/) const {}
    void SetEditPresetShown(bool /*shown*/) const {}
    void SendBytes(std::vector<uint8_t> bytes) { SendSysex(bytes); }

    uint32_t mState = kBrowsingPresets;
    int64_t mTargetState = kStateCount;
    uint32_t mFilterCategory = 0;
    uint32_t mDefaultColour = kWhite;
    uint32_t mKeyboardSettingsColour = kOrange;
    uint32_t mEditPresetColour = kOrange;
    uint32_t mSentGlobalColour = kBlue;
    // The preset saved when a part is added or replaced, loaded again when Back leaves that state.
    std::string mSavedPresetPath;
    int mSavedHotswapSlot = 0;
};

} // namespace Ondrel::WrapperLib
