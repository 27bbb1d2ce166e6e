/*
 * Assembles single controller values into complete 14-bit parameter messages. ProcessCC files each
 * value into one of four byte fields, and each data byte makes TryComplete test whether the set is
 * full. A finished message empties the fields, so state passes from call to call only while a
 * sequence is partial.
 */
#include "Midi/MidiRPN.h"

#include "log/CLog.h"

#include <bitset>

namespace Ondrel::JuceOndrelLib {

// These six numbers are the ones ProcessCC acts on, so a change to one switch belongs in the other
// too.
bool MidiRPN::IsRpnController(int controller)
{
    switch (controller) {
    case kDataMsb:
    case kDataLsb:
    case kNrpnLsb:
    case kNrpnMsb:
    case kRpnLsb:
    case kRpnMsb:
        return true;
    default:
        return false;
    }
}

void MidiRPN::ClearData()
{
    mDataMsb = kUnset;
    mDataLsb = kUnset;
}

std::optional<RpnMessage> MidiRPN::ProcessCC(int controller, uint8_t value, int32_t channel)
{
    // Data bytes from two channels never combine into one value.
    if (channel != mChannel) {
        ClearData();
        mChannel = channel;
    }
    // A number byte drops any data received before it, so data must follow its number. The last
    // number byte also decides between RPN and NRPN.
    const auto selectNumber = [this](uint8_t& byte, uint8_t number, bool nrpn) {
        byte = number;
        mIsNrpn = nrpn ? 1 : 0;
        ClearData();
    };
    switch (controller) {
    case kNrpnMsb:
        selectNumber(mNumberMsb, value, true);
        return std::nullopt;
    case kNrpnLsb:
        selectNumber(mNumberLsb, value, true);
        return std::nullopt;
    case kRpnMsb:
        selectNumber(mNumberMsb, value, false);
        return std::nullopt;
    case kRpnLsb:
        selectNumber(mNumberLsb, value, false);
        return std::nullopt;
    case kDataMsb:
        // The two data bytes may come in either order; a repeated one replaces the pending one.
        mDataMsb = value;
        return TryComplete();
    case kDataLsb:
        mDataLsb = value;
        return TryComplete();
    default:
        return std::nullopt;
    }
}

std::optional<RpnMessage> MidiRPN::TryComplete()
{
    if (!IsSet(mNumberMsb) || !IsSet(mNumberLsb) || !IsSet(mDataMsb) || !IsSet(mDataLsb))
        return std::nullopt;
    RpnMessage message;
    // MSB 1 and LSB 2 give 1 x 128 + 2 = 130; the largest result, 16383, fits 16 bits.
    message.mNumber = static_cast<uint16_t>(mNumberMsb << 7 | mNumberLsb);
    message.mValue = static_cast<uint16_t>(mDataMsb << 7 | mDataLsb);
    message.mIsNrpn = mIsNrpn;
    message.mChannel = mChannel;
    message.mComplete = 1;
    if (CSingleton<CLog>::GetInstance()->IsEnabled("midi", CLog::kDebug)) {
        const auto bits = [](uint8_t byte) { return std::bitset<7>(byte).to_string(); };
        const char* kind = mIsNrpn != 0 ? "NPRN" : "RPN";
        OLOG("midi", CLog::kDebug, "<== ", kind, " Param MSB : ", bits(mNumberMsb), " LSB : ", bits(mNumberLsb),
             " => ", message.mNumber);
        OLOG("midi", CLog::kDebug, "<== ", kind, " Data  MSB : ", bits(mDataMsb), " LSB : ", bits(mDataLsb), " => ",
             message.mValue);
    }
    // The reset waits until the message and the log lines have read the fields.
    mNumberMsb = kUnset;
    mNumberLsb = kUnset;
    ClearData();
    mIsNrpn = 0;
    return message;
}

} // namespace Ondrel::JuceOndrelLib
