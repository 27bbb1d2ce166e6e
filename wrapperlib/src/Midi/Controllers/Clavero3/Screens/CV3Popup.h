#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3Screen2L.h"

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

// A short notice on the keyboard: a touched parameter's value, the split
// point, or a part's transposition or octave. Each popup answers one kind of
// event and draws only when asked.
class CV3Popup : public CV3Screen2L {
public:
    enum EventType : int32_t { kNone = 0, kParamValue = 1, kSplitPoint = 2, kTranspose = 3 };

    CV3Popup(const std::string& name, const OutputHWManager& manager);
    ~CV3Popup() override;

    void DisplayImpl() override;
    bool HandleHardwareEvent(HardwareEvent& event) override;
    // The two-line attributes, then "event-type".
    void SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared) override;
    // Hexadecimal text; none gives 0x00FFFFFF.
    void SetParamValueColor(const std::string& text);

    int32_t GetEventType() const { return mEventType; }
    uint32_t GetParamValueColour() const { return mParamValueColour; }

private:
    struct ParamValueEvent {
        uint8_t flag = 0;
        std::string first;
        std::string second;
        uint8_t value = 0;
    };
    struct TransposeEvent {
        uint32_t part = 0;
        std::string text;
        uint8_t isTranspose = 0;
        int32_t value = 0;
    };

    int32_t mEventType = kNone;
    ParamValueEvent mParamValue;
    uint32_t mParamValueColour = 0;
    uint8_t mSplitNote = 0;
    TransposeEvent mTranspose;
};

} // namespace Ondrel::WrapperLib
