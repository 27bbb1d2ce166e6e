#pragma once

#include "Midi/MidiConfigManager.h"

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// What the widgets, the MIDI assignment list and the configuration toolbar
// drive MIDI learn through: the configuration store plus learn mode, the
// parameter selected for learning and the controller-number rules of the
// product. The plug-in's controller implements it.
class IMidiAssignmentManager : public MidiConfigManager {
public:
    ~IMidiAssignmentManager() override = default;

    virtual bool IsAftertouchController(int controller) const = 0;
    virtual bool IsPitchBendController(int controller) const = 0;
    virtual bool IsCompatibleLayout(int channelCount, int controllersPerChannel) const = 0;
    virtual bool IsMidiLearnActive() = 0;
    virtual void SetMidiLearnActive(bool on) = 0;
    virtual uint32_t GetParamSelectedForMidiLearn() = 0;
    // Listeners hear of the selection even where no parameter keeps it.
    virtual void SelectParamForMidiLearn(uint32_t paramId, bool flag) = 0;
    // -1 when the learn switch does not exist.
    virtual uint32_t GetMidiAssignParamId() = 0;
    // Throws when the assignment-change parameter does not exist.
    virtual uint32_t GetAssignmentChangedParamId() = 0;
    virtual std::string GetParamName(uint32_t paramId) = 0;
};

} // namespace Ondrel::JuceOndrelLib
