#pragma once

#include "threads/CSingleton.h"
#include "Midi/IMidiAssignmentManager.h"

namespace Ondrel::JuceOndrelLib {

// A configuration store without a controller, for the developer tools and
// tests: no learn mode, no learn target, no parameters. The developer tools'
// GUIs share one instance, alive while a reference is held.
class BasicMidiAssignmentManager : public IMidiAssignmentManager,
                                   public CRefCountedSingleton<BasicMidiAssignmentManager> {
public:
    BasicMidiAssignmentManager() = default;

    bool IsAftertouchController(int /*controller*/) const override { return false; }
    bool IsPitchBendController(int /*controller*/) const override { return false; }
    bool IsCompatibleLayout(int /*channelCount*/, int /*controllersPerChannel*/) const override { return true; }
    bool IsMidiLearnActive() override { return false; }
    void SetMidiLearnActive(bool /*on*/) override {}
    uint32_t GetParamSelectedForMidiLearn() override { return static_cast<uint32_t>(-1); }
    void SelectParamForMidiLearn(uint32_t /*paramId*/, bool /*flag*/) override {}
    uint32_t GetMidiAssignParamId() override { return static_cast<uint32_t>(-1); }
    uint32_t GetAssignmentChangedParamId() override { return static_cast<uint32_t>(-1); }
    std::string GetParamName(uint32_t /*paramId*/) override { return {}; }
};

} // namespace Ondrel::JuceOndrelLib
