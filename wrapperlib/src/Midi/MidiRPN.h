#pragma once

#include <cstdint>
#include <optional>

namespace Ondrel::JuceOndrelLib {

// One complete RPN or NRPN message: parameter number and value as 14-bit
// numbers (MSB x 128 + LSB).
struct RpnMessage {
    uint16_t mNumber = 0;
    uint16_t mValue = 0;
    uint8_t mIsNrpn = 0;
    int32_t mChannel = -1;
    uint8_t mComplete = 0;
};

using MidiRPNMessage = RpnMessage;

// Collects the controller sequence of RPN/NRPN messages (99/98 or 101/100
// select the number, 6/38 carry the data) and answers a message once the
// number and both data bytes are known; each message needs its number sent
// again. A partial sequence stays pending across calls. Message thread only.
class MidiRPN {
public:
    virtual ~MidiRPN() = default;
    // How RPN and NRPN output turns a parameter value into its 14-bit data word.
    enum class Format { Mapped = 0, Normalized = 1 };

    static constexpr int kDataMsb = 6;
    static constexpr int kDataLsb = 38;
    static constexpr int kNrpnLsb = 98;
    static constexpr int kNrpnMsb = 99;
    static constexpr int kRpnLsb = 100;
    static constexpr int kRpnMsb = 101;

    // Whether the controller takes part in RPN/NRPN sequences.
    static bool IsRpnController(int controller);

    // value is the controller value 0..127.
    std::optional<RpnMessage> ProcessCC(int controller, uint8_t value, int32_t channel);

private:
    static constexpr uint8_t kUnset = 255;
    static bool IsSet(uint8_t byte) { return byte < 128; }
    void ClearData();
    std::optional<RpnMessage> TryComplete();

    // Unset until received: a lone data entry is no message.
    uint8_t mNumberMsb = kUnset;
    uint8_t mNumberLsb = kUnset;
    uint8_t mDataMsb = kUnset;
    uint8_t mDataLsb = kUnset;
    int32_t mChannel = -1;
    uint8_t mIsNrpn = 0;
};

} // namespace Ondrel::JuceOndrelLib
