/*
 * Turns a controller action and a parameter value into MIDI output for a hardware controller.
 * FindActionSender picks the sender from a table by action type and protocol version, and a null
 * result means that the pair has none. The system-exclusive senders start with Header, add their
 * payload and pass the bytes to Send, which closes the message and hands it to the port through
 * SendDataToPort. The RPN and NRPN senders leave that path and give the port a buffer of four
 * controller events. No state is kept between calls: patch ids and the number format come in with
 * the SenderContext.
 */
#include "Midi/ControllerActionSenders.h"

#include "log/CLog.h"
#include "Midi/ControllerActionTable.h"
#include "Midi/ControllerMessageBytes.h"
#include "Midi/MidiOutputPort.h"
#include "Params/ParamValue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <sstream>
#include <vector>

namespace Ondrel::WrapperLib {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kEndOfExclusive = 0xF7;
// Longer texts are cut to these limits, not rejected.
constexpr size_t kLcdTextLimit = 99;
constexpr size_t kColorStringLimit = 98;
constexpr size_t kLcdLineLength = 16;

uint8_t Low(int32_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

// Data bytes inside a system-exclusive message must have their top bit clear. 200 becomes 72.
uint8_t Seven(int32_t value)
{
    return static_cast<uint8_t>(value & 0x7F);
}

// F0, the manufacturer, then 02 command 03 (version 1) or 7F 42 command (later versions).
Bytes Header(uint64_t version, uint8_t command)
{
    Bytes bytes{0xF0, kManufacturerId[0], kManufacturerId[1], kManufacturerId[2]};
    if (version == 1)
        bytes.insert(bytes.end(), {0x02, command, 0x03});
    else
        bytes.insert(bytes.end(), {0x7F, 0x42, command});
    return bytes;
}

// Callers pass the message without its end byte, which is added here; adding it earlier would send
// it twice.
void Send(IMidiOutputPort& port, Bytes bytes)
{
    bytes.push_back(kEndOfExclusive);
    SendDataToPort(port, juce::MidiMessage(bytes.data(), static_cast<int>(bytes.size())));
}

float FloatOf(const ParamValue& value)
{
    // A data value reads as 0, with the value type's own error log.
    return value.GetFloat();
}

// A negative on value means that none was set, and the full 127 is used.
int32_t OnValue(const ControllerAction& action)
{
    return action.mOnValue >= 0 ? action.mOnValue : 127;
}

// Turns a value from 0 to 1 into a step from 0 to steps - 1. With four steps, 0.6 gives 2; a count
// of 0 uses the whole range, so with 128 a value of 0.5 gives 64. A negative count gives 0.
int32_t StepValue(float x, int32_t count, int32_t whole)
{
    if (count < 0)
        return 0;
    const int32_t steps = count == 0 ? whole : count;
    const auto value = static_cast<int64_t>(static_cast<double>(x) * steps);
    // A value of exactly 1 would give one step too many, 128 of 128, and is brought back to 127.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, steps - 1));
}

// The count must be at least 1, because with 0 the upper bound would lie below the lower one;
// callers test for empty lists first. With three entries 0.5 gives index 1, and 1.0 gives 2
// instead of 3.
size_t ChooseIndex(float x, size_t count)
{
    const auto index = static_cast<int64_t>(static_cast<double>(x) * static_cast<double>(count));
    return static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(count) - 1));
}

std::string JoinIds(const std::vector<int32_t>& ids)
{
    std::string text;
    for (const int32_t id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// The three-byte-after-header message of set_value, set_led and set_led_color.
void SendItemValue(IMidiOutputPort& port, const ControllerAction& action, const SenderContext& context,
                   uint8_t commandV1, uint8_t subV2, int32_t item, int32_t value)
{
    // Version 1 puts the command in the header and goes straight on to item and value. Later
    // versions use the fixed command 02 and add the patch id and a subcommand before them.
    Bytes bytes = Header(action.mProtocolVersion, action.mProtocolVersion == 1 ? commandV1 : 0x02);
    if (action.mProtocolVersion != 1)
        bytes.insert(bytes.end(), {Low(context.mPatchIdSetValues), subV2});
    bytes.insert(bytes.end(), {Low(item), Seven(value)});
    Send(port, std::move(bytes));
}

// An unset subcommand of -1 goes out as 0, where Low alone would make it 0xFF.
uint8_t ClampedSub(const ControllerAction& action)
{
    return Low(std::max(action.mSubCommandId, 0));
}

// Every listed item off, then the chosen one on (an id 0 means all off: nothing for it).
template <typename SendOne>
void SendItemList(const ControllerAction& action, float x, int32_t on, SendOne sendOne, const char* sender,
                  const char* noun)
{
    // The list must not be empty, as ChooseIndex needs an entry. With the ids 10, 0, 12 and a
    // value of 0.5, items 10 and 12 are switched off and nothing is switched on, because the
    // middle entry is chosen.
    OLOG("midi", CLog::kDebug, sender, ": set itemids [", JoinIds(action.mItemIds), "] ", noun, "s to 0.");
    for (const int32_t id : action.mItemIds)
        if (id != 0)
            sendOne(id, 0);
    const int32_t chosen = action.mItemIds[ChooseIndex(x, action.mItemIds.size())];
    if (chosen == 0)
        return;
    OLOG("midi", CLog::kDebug, sender, ": set itemid ", chosen, " ", noun, " to ", on);
    sendOne(chosen, on);
}

// A single item id takes precedence over the list. With a single item the value sets the byte;
// with a list it selects which item is on.
void SendSetValue(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                  const SenderContext& context)
{
    const float x = FloatOf(value);
    const auto sendOne = [&](int32_t item, int32_t byte) {
        SendItemValue(port, action, context, 0x02, ClampedSub(action), item, byte);
    };
    if (action.mItemId != -1) {
        // A fixed on value replaces the scaled one, so the item then gets the same byte whatever
        // the parameter's value.
        const int32_t byte = Seven(action.mOnValue >= 0 ? action.mOnValue : StepValue(x, action.mNbDiscreteValues, 128));
        OLOG("midi", CLog::kDebug, "SetValue: itemid ", action.mItemId, ", value ", byte, " (float val: ", x, ")");
        sendOne(action.mItemId, byte);
        return;
    }
    if (action.mItemIds.empty())
        return;
    if (action.mUseMultipleItems) {
        OLOG("midi", CLog::kError, "SetValue: mUseMultipleItems support not implemented.");
        return;
    }
    SendItemList(action, x, Seven(OnValue(action)), sendOne, "SetValue", "value");
}

// With a single item the LED is lit only above 0.5, so exactly 0.5 is off. With a list the value
// chooses the one LED that stays on.
void SendSetLed(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                const SenderContext& context)
{
    const float x = FloatOf(value);
    const auto sendOne = [&](int32_t item, int32_t byte) { SendItemValue(port, action, context, 0x08, 0x10, item, byte); };
    if (action.mItemId != -1) {
        const int32_t byte = x > 0.5f ? OnValue(action) : 0;
        OLOG("midi", CLog::kDebug, "SetLed: itemid ", action.mItemId, ", LED value ", byte, " (float val: ", x, ")");
        sendOne(action.mItemId, byte);
        return;
    }
    if (!action.mItemIds.empty())
        SendItemList(action, x, OnValue(action), sendOne, "SetLed", "LED");
}

void SendSetLedColor(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                     const SenderContext& context)
{
    const float x = FloatOf(value);
    if (action.mItemId != -1) {
        const int32_t byte = x > 0.5f ? OnValue(action) : 0;
        OLOG("midi", CLog::kDebug, "SetLedColor: itemid ", action.mItemId, ", LED color", byte, " (float val: ", x, ")");
        SendItemValue(port, action, context, 0x02, 0x11, action.mItemId, byte);
        return;
    }
    // Unlike SendSetLed, a list gives the on value to every item except id 0, without choosing one
    // by the value.
    OLOG("midi", CLog::kDebug, "SetLed: set itemids [", JoinIds(action.mItemIds), "] LEDs color to ", OnValue(action));
    for (const int32_t id : action.mItemIds)
        if (id != 0)
            SendItemValue(port, action, context, 0x02, 0x11, id, OnValue(action));
}

// Like SendSetValue, but with 14-bit values split over two data bytes, the upper seven bits first:
// 300 goes out as 2 and 44.
void SendSetValueWide(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                      const SenderContext& context)
{
    const float x = FloatOf(value);
    const auto sendOne = [&](int32_t item, int32_t word) {
        Bytes bytes = Header(2, 0x0A);
        bytes.insert(bytes.end(), {Low(context.mPatchIdSetValues), ClampedSub(action), Low(item),
                                   Seven(word >> 7), Seven(word)});
        Send(port, std::move(bytes));
    };
    if (action.mItemId != -1) {
        const int32_t word = action.mOnValue >= 0 ? action.mOnValue : StepValue(x, action.mNbDiscreteValues, 16384);
        OLOG("midi", CLog::kDebug, "SetValueWide: itemid ", action.mItemId, ", value ", word, " (float val: ", x, ")");
        sendOne(action.mItemId, word);
        return;
    }
    if (action.mItemIds.empty())
        return;
    if (action.mUseMultipleItems) {
        OLOG("midi", CLog::kError, "SetValueWide: mUseMultipleItems support not implemented.");
        return;
    }
    SendItemList(action, x, OnValue(action), sendOne, "SetValueWide", "value");
}

// The size is passed along because the text can contain zero bytes, which HasDisplayText reads as
// the end of the first line.
std::string DataText(const ParamValue& value)
{
    const auto* bytes = static_cast<const char*>(value.GetData());
    return bytes != nullptr ? std::string(bytes, value.GetSize()) : std::string();
}

// The display's two lines: the first ends at a zero byte within 16 bytes, the second at a
// newline or after 16 bytes.
bool HasDisplayText(const std::string& text)
{
    // A zero byte followed by "Hi" has an empty first line but a second one, so it counts as text.
    // A zero byte followed by a newline does not.
    const size_t firstEnd = text.substr(0, kLcdLineLength).find('\0');
    const size_t firstLength = firstEnd == std::string::npos ? std::min(text.size(), kLcdLineLength) : firstEnd;
    // The zero byte itself is skipped; without one the second line starts right after the first 16
    // bytes.
    const size_t secondStart = firstEnd == std::string::npos ? firstLength : firstEnd + 1;
    if (firstLength > 0)
        return true;
    if (secondStart >= text.size())
        return false;
    const std::string second = text.substr(secondStart, kLcdLineLength);
    return !second.empty() && second.front() != '\n';
}

// Sends nothing for a float value or when both display lines are empty.
void SendLcdV2(IMidiOutputPort& port, const ControllerAction&, const ParamValue& value, const SenderContext& context)
{
    if (value.IsFloat())
        return;
    const std::string text = DataText(value);
    if (CSingleton<CLog>::GetInstance()->IsEnabled("midi", CLog::kDebug))
        OLOG("midi", CLog::kDebug, "DisplayString: value ", text);
    if (!HasDisplayText(text))
        return;
    OLOG("midi", CLog::kInfo, "[DisplayString] ", text);
    Bytes bytes = Header(2, 0x04);
    bytes.insert(bytes.end(), {Low(context.mPatchIdGlobal), 0x60});
    // The smaller of the two lengths keeps the end of the range inside a short text.
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), kLcdTextLimit)));
    Send(port, std::move(bytes));
}

void SendLcdV3(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
               const SenderContext& context)
{
    Bytes bytes = Header(3, 0x00);
    bytes.insert(bytes.end(), {Low(context.mPatchIdGlobal), Low(action.mSubCommandId)});
    std::string data;
    if (value.IsFloat()) {
        const float x = value.GetFloat();
        data.assign(reinterpret_cast<const char*>(&x), sizeof(x));
    } else {
        data = DataText(value);
    }
    // The mask keeps every payload byte below 0x80, so none can be taken for the end of the
    // message.
    for (const char byte : data)
        bytes.push_back(static_cast<uint8_t>(byte) & 0x7F);
    Send(port, std::move(bytes));
}

// Null means that there is nothing to send: no item id or no strings. Otherwise the pointer leads
// into the action's own list and is valid only as long as that list is unchanged.
const std::string* ChooseString(const ControllerAction& action, float x)
{
    if (action.mItemId == -1 || action.mStringValues.empty())
        return nullptr;
    const std::string& chosen = action.mStringValues[ChooseIndex(x, action.mStringValues.size())];
    OLOG("midi", CLog::kDebug, "SetLedColorString: itemid ", action.mItemId, ", LED color", chosen);
    return &chosen;
}

// The chosen string goes out as text, cut to the limit, whereas SendColorStringV3 parses it into
// channels.
void SendColorStringV2(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                       const SenderContext& context)
{
    const std::string* chosen = ChooseString(action, FloatOf(value));
    if (chosen == nullptr)
        return;
    Bytes bytes = Header(2, 0x04);
    bytes.insert(bytes.end(), {Low(context.mPatchIdGlobal), 0x16, Low(action.mItemId)});
    bytes.insert(bytes.end(), chosen->begin(),
                 chosen->begin() + static_cast<std::ptrdiff_t>(std::min(chosen->size(), kColorStringLimit)));
    Send(port, std::move(bytes));
}

// Maps 0 to 255 onto 1 to 127, which fits a data byte and never gives 0: 0 becomes 1, 128 becomes
// 64 and 255 becomes 127.
uint8_t ColorChannel(uint32_t channel)
{
    return static_cast<uint8_t>(static_cast<int>(static_cast<float>(channel) * 0.49411768f + 1.0f));
}

// Expects hexadecimal digits, optionally followed by a comma and a decimal number. "#FF8000,5"
// gives the channels 127, 64 and 1, then 5.
void SendColorStringV3(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                       const SenderContext& context)
{
    const std::string* chosen = ChooseString(action, FloatOf(value));
    if (chosen == nullptr)
        return;
    // Without a comma, substr takes the whole string as the color.
    const size_t comma = chosen->find(',');
    uint32_t color = 0;
    // Characters that are not hexadecimal digits, such as a leading #, are passed over. The
    // channels below use only the lowest 24 bits, so of more than six digits the last six count.
    for (const char c : chosen->substr(0, comma)) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            color = (color << 4) + static_cast<uint32_t>(std::stoi(std::string(1, c), nullptr, 16));
    }
    // A missing number, or text that does not start with one, gives 0.
    const int32_t number =
        comma == std::string::npos ? 0 : static_cast<int32_t>(std::strtol(chosen->c_str() + comma + 1, nullptr, 10));
    Bytes bytes = Header(3, 0x00);
    bytes.insert(bytes.end(), {Low(context.mPatchIdGlobal), 0x03, Low(action.mItemId), ColorChannel((color >> 16) & 0xFF),
                               ColorChannel((color >> 8) & 0xFF), ColorChannel(color & 0xFF), Low(number)});
    Send(port, std::move(bytes));
}

// The parameter's value plays no part; it is in the signature because the table needs one type for
// all senders.
void SendConnect(IMidiOutputPort& port, const ControllerAction& action, const ParamValue&, const SenderContext& context)
{
    Bytes bytes = Header(3, 0x00);
    bytes.insert(bytes.end(), {Low(context.mPatchIdGlobal), Low(action.mSubCommandId), Low(action.mItemId)});
    Send(port, std::move(bytes));
}

// The byte is worked out once and sent either to the single item or to each listed item in its own
// message. Here an id of 0 in the list is sent like the others.
void SendSetProperty(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                     const SenderContext& context)
{
    const int32_t byte = StepValue(FloatOf(value), action.mNbDiscreteValues, 128);
    const auto sendOne = [&](int32_t item) {
        Bytes bytes = Header(3, 0x00);
        bytes.insert(bytes.end(), {Low(context.mPatchIdSetValues), Low(action.mSubCommandId), Low(item), action.mIndex,
                                   Seven(byte), 0x00});
        Send(port, std::move(bytes));
    };
    if (action.mItemId != -1) {
        sendOne(action.mItemId);
        return;
    }
    if (action.mItemIds.empty())
        return;
    if (!action.mUseMultipleItems) {
        OLOG("midi", CLog::kError, "SetProperty: Group ids classic behavior not implemented.");
        return;
    }
    for (const int32_t id : action.mItemIds)
        sendOne(id);
}

// The value is not scaled but cut to a whole number, so 3.7 is sent as 3.
void SendSoftConnect(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                     const SenderContext& context)
{
    Bytes bytes = Header(3, 0x00);
    bytes.insert(bytes.end(), {Low(context.mPatchIdGlobal), Low(action.mSubCommandId),
                               Seven(static_cast<int32_t>(FloatOf(value)))});
    Send(port, std::move(bytes));
}

// Shows the seven bits that are sent: 5 reads as 0000101.
std::string Binary(int32_t byte)
{
    return std::bitset<7>(static_cast<unsigned long long>(byte & 0x7F)).to_string();
}

// Shared by the RPN and NRPN senders, which differ only in the controllers that carry the
// parameter number: 100 and 101 or 98 and 99.
void SendParameterNumber(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                         const SenderContext& context, bool nrpn)
{
    if (context.mRPNOutputSuppressed)
        return;
    const float x = FloatOf(value);
    int32_t data = 0;
    if (context.mRPNFormat == JuceOndrelLib::MidiRPN::Format::Normalized) {
        // Spreads 0 to 1 over the 14-bit range: 0.5 gives 8191 and 1 gives 16383. Clamping first
        // keeps a value outside 0 to 1 within 14 bits.
        data = static_cast<int32_t>(std::clamp(x, 0.0f, 1.0f) * 16383.0f);
    } else if (context.mRPNFormat == JuceOndrelLib::MidiRPN::Format::Mapped) {
        // Nothing is sent when the context has no mapping function, the function gives no result,
        // or the result does not fit in 14 bits.
        const auto mapped = context.mMappedValue ? context.mMappedValue(action.mParamId, x) : std::nullopt;
        const std::optional<int32_t> word = mapped ? RpnDataFromMappedValue(mapped->first, mapped->second) : std::nullopt;
        if (!word)
            return;
        data = *word;
    }
    if (CSingleton<CLog>::GetInstance()->IsEnabled("midi", CLog::kNotice))
        OLOG("midi", CLog::kNotice, "==> MSB : ", Binary(data >> 7), " LSB : ", Binary(data), " / Param : ",
             action.mParamId, " / ValueNorm : ", x, " / Data Sent : ", data);
    const int32_t number = action.mItemId;
    juce::MidiBuffer buffer;
    // The parameter number must come before the data, since a receiver applies data entry to the
    // number selected last. Data goes low half first, so the low half is already there when
    // controller 6 arrives. With number 300 and data 8191 the values are 44, 2, 127 and 63.
    buffer.addEvent(juce::MidiMessage::controllerEvent(1, nrpn ? 98 : 100, Seven(number)), 0);
    buffer.addEvent(juce::MidiMessage::controllerEvent(1, nrpn ? 99 : 101, Seven(number >> 7)), 0);
    buffer.addEvent(juce::MidiMessage::controllerEvent(1, 38, Seven(data)), 0);
    // All four events share position 0, and the buffer keeps events of equal time in the order
    // they were added.
    buffer.addEvent(juce::MidiMessage::controllerEvent(1, 6, Seven(data >> 7)), 0);
    port.SendMessage(buffer);
}

// Fixes the last argument so that the function fits the sender type of the table; SendNrpnValue
// does the same.
void SendRpnValue(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                  const SenderContext& context)
{
    SendParameterNumber(port, action, value, context, false);
}

void SendNrpnValue(IMidiOutputPort& port, const ControllerAction& action, const ParamValue& value,
                   const SenderContext& context)
{
    SendParameterNumber(port, action, value, context, true);
}

// Rows by ControllerActionType, columns by protocol version 1 to 3.
constexpr ActionSender kActionProtocolTable[kActionTypeCount][kMaxProtocolVersion] = {
    {SendSetValue, SendSetValue, nullptr},
    {SendSetLed, SendSetLed, nullptr},
    {nullptr, SendSetLedColor, nullptr},
    {nullptr, SendLcdV2, SendLcdV3},
    {nullptr, nullptr, nullptr},
    {SendRpnValue, SendRpnValue, SendRpnValue},
    {SendNrpnValue, SendNrpnValue, SendNrpnValue},
    {nullptr, SendSetValueWide, nullptr},
    {nullptr, SendColorStringV2, SendColorStringV3},
    {nullptr, nullptr, SendConnect},
    {nullptr, nullptr, SendSetProperty},
    {nullptr, nullptr, SendSoftConnect},
};

} // namespace

// Null stands both for a type or version outside the table and for a pair without a sender, so
// callers must test the result.
ActionSender FindActionSender(ControllerActionType type, uint64_t version)
{
    // The signed type lets a negative enum value be caught by the range test.
    const auto row = static_cast<int64_t>(type);
    if (row < 0 || row >= kActionTypeCount || version < 1 || version > kMaxProtocolVersion)
        return nullptr;
    // Versions count from 1, columns from 0.
    return kActionProtocolTable[row][version - 1];
}

// Returns the port's own result. The hex text is built only when debug logging is on, which spares
// the work for each message otherwise.
bool SendDataToPort(IMidiOutputPort& port, const juce::MidiMessage& message)
{
    if (CSingleton<CLog>::GetInstance()->IsEnabled("midi", CLog::kDebug)) {
        static const char* const kDigits = "0123456789abcdef";
        std::string text;
        const uint8_t* bytes = message.getRawData();
        for (int i = 0; i < message.getRawDataSize(); ++i)
            text.append({kDigits[bytes[i] >> 4], kDigits[bytes[i] & 0x0F], ' '});
        OLOG("midi", CLog::kDebug, text);
    }
    return port.SendDataNow(message);
}

// Scales the value by 8192 and puts negative results in the upper half of the 14-bit range. With a
// scale of 1, 0.25 gives 2048 and -0.25 gives 16384 - 2048 = 14336.
std::optional<int32_t> RpnDataFromMappedValue(double y, double scale)
{
    const double range = scale * 8192.0 * std::fabs(y);
    // Tested before the cast, because converting a double that does not fit into an int32_t is
    // undefined.
    if (!std::isfinite(range) || range > 1e9)
        return std::nullopt;
    auto data = static_cast<int32_t>(range);
    // For positive values the exact results 4096 and 8192 are lowered by one, so 0.5 gives 4095
    // and 1 gives 8191; their neighbours stay as they are.
    if (y < 0)
        data = 16384 - data;
    else if (data == 4096 || data == 8192)
        data -= 1;
    // Reached by a negative value too small to give a step, where 16384 - 0 is one above the
    // largest 14-bit number.
    if (data == 16384)
        data = 16383;
    // With a scale of 1, a value of 3 gives 24576 and -3 gives -8192; neither is sent.
    if (data > 16384 || data < 0)
        return std::nullopt;
    return data;
}

} // namespace Ondrel::WrapperLib
