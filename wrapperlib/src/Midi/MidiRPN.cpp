#include "Midi/MidiRPN.h"

#include "CLog.h"

namespace Ondrel::JuceOndrelLib {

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

std::optional<RpnMessage> MidiRPN::Feed(int controller, uint8_t value, int32_t channel)
{
    if (channel != mChannel) {
        ClearData();
        mChannel = channel;
    }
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
        mDataMsb = value;
        break;
    case kDataLsb:
        mDataLsb = value;
        break;
    default:
        return std::nullopt;
    }
    if (!IsSet(mNumberMsb) || !IsSet(mNumberLsb) || !IsSet(mDataMsb) || !IsSet(mDataLsb))
        return std::nullopt;

    RpnMessage message;
    message.mNumber = static_cast<uint16_t>(mNumberMsb * 128 + mNumberLsb);
    message.mValue = static_cast<uint16_t>(mDataMsb * 128 + mDataLsb);
    message.mIsNrpn = mIsNrpn;
    message.mChannel = mChannel;
    message.mComplete = 1;
    OLOG("midi", CLog::kDebug, message.mIsNrpn != 0 ? "NRPN " : "RPN ", message.mNumber, " val ", message.mValue,
         " chan ", message.mChannel);
    mNumberMsb = kUnset;
    mNumberLsb = kUnset;
    ClearData();
    mIsNrpn = 0;
    return message;
}

} // namespace Ondrel::JuceOndrelLib
