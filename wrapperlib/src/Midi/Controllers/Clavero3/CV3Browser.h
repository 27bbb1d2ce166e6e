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

    CV3Browser(const std::string& title, OutputHWManager& manager);

    uint32_t GetState() const override { return mState; }
    void ChangeState(uint32_t state, bool fromHistory) override;
    uint32_t GetStateCount() const override { return kStateCount; }

private:
    void SetState(uint32_t state, bool fromHistory);
    void PushState(uint32_t previous, uint32_t next, bool fromHistory);

    uint32_t mState = kBrowsingPresets;
};

} // namespace Ondrel::WrapperLib
