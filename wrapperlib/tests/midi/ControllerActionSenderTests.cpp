/*
 * Looks up sender functions by action type and protocol version, runs them against a recording
 * port and compares the exact bytes. Send is the common path: it empties the shared record, finds
 * the sender, calls it with the port, action, value and context, and returns what the port
 * recorded. Tests change mContext between calls to switch the RPN format or suppress output. The
 * expected bytes spell out headers, seven-bit data and text limits, so a change to a message
 * layout shows up here.
 */
#include "ControllerTestSupport.h"
#include "Midi/ControllerActionSenders.h"
#include "Midi/ControllerMessageBytes.h"
#include "Params/ParamValue.h"
#include "RecordingMidiPort.h"

#include <gtest/gtest.h>

namespace {

using MidiTest::Bytes;
using Ondrel::WrapperLib::ControllerAction;
using Ondrel::WrapperLib::ControllerActionType;
using Ondrel::WrapperLib::FindActionSender;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::SenderContext;
using Type = ControllerActionType;

// The default item 3 is the 0x03 seen in many of the expected messages; fields not set here keep
// the defaults of ControllerAction.
ControllerAction Action(Type type, uint64_t version, int32_t item = 3)
{
    ControllerAction action;
    action.mType = type;
    action.mProtocolVersion = version;
    action.mItemId = item;
    return action;
}

ParamValue Text(const std::string& text)
{
    // The length is passed along, so a text with a zero byte inside keeps its full size.
    return ParamValue::FromData(text.data(), text.size());
}

class ControllerActionSenders : public ::testing::Test {
protected:
    ControllerActionSenders()
    {
        // The two patch ids differ, so a message built with the wrong one can't match.
        mContext.mPatchIdSetValues = 1;
        mContext.mPatchIdGlobal = 2;
        mContext.mRPNOutputSuppressed = false;
    }
    std::vector<Bytes> Send(const ControllerAction& action, const ParamValue& value)
    {
        // The port writes into this same record; emptying it first makes the result the messages
        // of this call alone.
        mRecord->mMessages.clear();
        const auto sender = FindActionSender(action.mType, action.mProtocolVersion);
        EXPECT_NE(sender, nullptr);
        // The failed expectation above doesn't stop the function, so this check keeps a missing
        // sender from being called through null.
        if (sender != nullptr)
            sender(mPort, action, value, mContext);
        return mRecord->mMessages;
    }
    std::vector<Bytes> Send(const ControllerAction& action, float x) { return Send(action, ParamValue::FromFloat(x)); }

    ControllerLogRecorder mLog;
    std::shared_ptr<MidiTest::PortRecord> mRecord = std::make_shared<MidiTest::PortRecord>();
    // Declared after mRecord, since members are initialised in declaration order and the port
    // takes the record.
    MidiTest::RecordingMidiPort mPort{mRecord};
    SenderContext mContext;
};

TEST_F(ControllerActionSenders, SystemExclusiveMessagesByKindAndVersion)
{
    // The expected messages contain 0x7D literally; with another id every row would fail, so the
    // test stops here instead.
    ASSERT_EQ(Ondrel::WrapperLib::kManufacturerId[0], 0x7D);
    ControllerAction discrete = Action(Type::SetValue, 1);
    // With 3 steps the value becomes a step number from 0 to 2: 0.5 gives 1 and 1.0 gives 2,
    // instead of 0x40 and 0x7F.
    discrete.mNbDiscreteValues = 3;
    ControllerAction sub = Action(Type::SetValue, 2);
    ControllerAction wideOn = Action(Type::SetValueWide, 2);
    // The on value replaces the full-scale value and is split into seven-bit halves: 100 goes out
    // as 0x00 0x64, where full scale is 0x7F 0x7F.
    wideOn.mOnValue = 100;
    ControllerAction color = Action(Type::SetLedColorString, 3);
    // FF and 80 are halved to 0x7F and 0x40 to fit seven bits, 00 goes out as 0x01, and the 3
    // after the comma becomes the last data byte.
    color.mStringValues = {"FF8000,3"};
    struct Case {
        const char* name;
        ControllerAction action;
        ParamValue value;
        Bytes expected;
    };
    // Half scale rounds up: 0.5 of 127 is 63.5, sent as 0x40. LEDs know just on and off, so 0.9
    // gives 0x7F and 0.2 gives 0x00. The lcd text is written as two literals because "\x81A" would
    // be read as a single hex escape; its 0x81 is sent as 0x01.
    const Case cases[] = {
        {"set_value 1, full", Action(Type::SetValue, 1), ParamValue::FromFloat(1.0f),
         {0xF0, 0x7D, 0, 0, 0x02, 0x02, 0x03, 0x03, 0x7F, 0xF7}},
        {"set_value 1, half", Action(Type::SetValue, 1), ParamValue::FromFloat(0.5f),
         {0xF0, 0x7D, 0, 0, 0x02, 0x02, 0x03, 0x03, 0x40, 0xF7}},
        {"set_value 1, 3 steps, half", discrete, ParamValue::FromFloat(0.5f),
         {0xF0, 0x7D, 0, 0, 0x02, 0x02, 0x03, 0x03, 0x01, 0xF7}},
        {"set_value 1, 3 steps, full", discrete, ParamValue::FromFloat(1.0f),
         {0xF0, 0x7D, 0, 0, 0x02, 0x02, 0x03, 0x03, 0x02, 0xF7}},
        {"set_value 2, no subcommand", sub, ParamValue::FromFloat(1.0f),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x02, 0x01, 0x00, 0x03, 0x7F, 0xF7}},
        {"set_led 1, on", Action(Type::SetLed, 1), ParamValue::FromFloat(0.9f),
         {0xF0, 0x7D, 0, 0, 0x02, 0x08, 0x03, 0x03, 0x7F, 0xF7}},
        {"set_led 2, off", Action(Type::SetLed, 2), ParamValue::FromFloat(0.2f),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x02, 0x01, 0x10, 0x03, 0x00, 0xF7}},
        {"set_value_wide 2, full", Action(Type::SetValueWide, 2), ParamValue::FromFloat(1.0f),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x0A, 0x01, 0x00, 0x03, 0x7F, 0x7F, 0xF7}},
        {"set_value_wide 2, on value", wideOn, ParamValue::FromFloat(1.0f),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x0A, 0x01, 0x00, 0x03, 0x00, 0x64, 0xF7}},
        {"connect 3", Action(Type::Connect, 3), ParamValue::FromFloat(1.0f),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x00, 0x02, 0xFF, 0x03, 0xF7}},
        {"set_property 3", Action(Type::SetProperty, 3), ParamValue::FromFloat(1.0f),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x00, 0x01, 0xFF, 0x03, 0x00, 0x7F, 0x00, 0xF7}},
        {"soft_connect 3", Action(Type::SoftConnect, 3), ParamValue::FromFloat(1.0f),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x00, 0x02, 0xFF, 0x01, 0xF7}},
        {"lcd 3", Action(Type::Lcd, 3), Text("\x81" "A"),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x00, 0x02, 0xFF, 0x01, 0x41, 0xF7}},
        {"set_led_color_string 3", color, ParamValue::FromFloat(0.0f),
         {0xF0, 0x7D, 0, 0, 0x7F, 0x42, 0x00, 0x02, 0x03, 0x03, 0x7F, 0x40, 0x01, 0x03, 0xF7}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Send(test.action, test.value), std::vector<Bytes>{test.expected});
    }
}

TEST_F(ControllerActionSenders, ItemListsTurnEveryItemOffThenTheChosenOneOn)
{
    ControllerAction list = Action(Type::SetValue, 1, -1);
    // Entry 0 is the "everything off" choice and has no message of its own. 0.2 picks it, so just
    // the two off messages go out; 0.9 picks item 7, which is turned off with the others and then
    // on. The on message must come last or item 7 would end up off.
    list.mItemIds = {0, 5, 7};
    const Bytes off5{0xF0, 0x7D, 0, 0, 0x02, 0x02, 0x03, 0x05, 0x00, 0xF7};
    const Bytes off7{0xF0, 0x7D, 0, 0, 0x02, 0x02, 0x03, 0x07, 0x00, 0xF7};
    const Bytes on7{0xF0, 0x7D, 0, 0, 0x02, 0x02, 0x03, 0x07, 0x7F, 0xF7};
    EXPECT_EQ(Send(list, 0.2f), (std::vector<Bytes>{off5, off7}));
    EXPECT_EQ(Send(list, 0.9f), (std::vector<Bytes>{off5, off7, on7}));
    list.mUseMultipleItems = true;
    // With this flag nothing is sent, not even the off messages, and the log says why.
    EXPECT_TRUE(Send(list, 0.9f).empty());
    EXPECT_TRUE(mLog.Contains("SetValue: mUseMultipleItems support not implemented."));
}

TEST_F(ControllerActionSenders, DisplayAndColourTextsAreCutToTheirLimits)
{
    const std::string longText(150, 'a');
    std::vector<Bytes> sent = Send(Action(Type::Lcd, 2), Text(longText));
    ASSERT_EQ(sent.size(), 1u);
    // Nine bytes come before the text and 0xF7 closes the message, which leaves 99 of the 150
    // characters.
    ASSERT_EQ(sent[0].size(), 109u);
    EXPECT_EQ(Bytes(sent[0].begin() + 7, sent[0].begin() + 9), (Bytes{0x02, 0x60}));
    EXPECT_EQ(sent[0][9], 'a');
    // The explicit length 2 is needed, as the literal alone would end at its zero byte. A text of
    // just a zero byte and a newline sends nothing, nor does a number in place of a text.
    EXPECT_TRUE(Send(Action(Type::Lcd, 2), Text(std::string("\0\n", 2))).empty());
    EXPECT_TRUE(Send(Action(Type::Lcd, 2), 0.5f).empty());
    ControllerAction lcd3 = Action(Type::Lcd, 3);
    sent = Send(lcd3, Text("\xC1\xFF"));
    ASSERT_EQ(sent.size(), 1u);
    // Sysex data bytes must stay below 0x80, so the top bit is dropped: 0xC1 becomes 0x41 and 0xFF
    // becomes 0x7F.
    EXPECT_EQ(Bytes(sent[0].end() - 3, sent[0].end()), (Bytes{0x41, 0x7F, 0xF7}));

    ControllerAction color = Action(Type::SetLedColorString, 2);
    color.mStringValues = {std::string(120, 'b')};
    sent = Send(color, 0.0f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 109u);
}

TEST_F(ControllerActionSenders, RpnAndNrpnSendFourControlChangesInOneBuffer)
{
    // The number 0x85 is 133, or 1 * 128 + 5, hence 0x05 in the low half and 0x01 in the high
    // half. The value 0.5 of 16383 is cut to 8191, sent as low half 0x7F, then high half 0x3F.
    // NRPN differs just in the two controllers that select the number.
    ControllerAction rpn = Action(Type::Rpn, 1, 0x85);
    EXPECT_EQ(Send(rpn, 0.5f),
              (std::vector<Bytes>{{0xB0, 0x64, 0x05, 0xB0, 0x65, 0x01, 0xB0, 0x26, 0x7F, 0xB0, 0x06, 0x3F}}));
    ControllerAction nrpn = Action(Type::Nrpn, 3, 0x85);
    EXPECT_EQ(Send(nrpn, 0.5f),
              (std::vector<Bytes>{{0xB0, 0x62, 0x05, 0xB0, 0x63, 0x01, 0xB0, 0x26, 0x7F, 0xB0, 0x06, 0x3F}}));
    // The mapped format: +1.0 and -1.0 at scale 1.
    mContext.mRPNFormat = Ondrel::JuceOndrelLib::MidiRPN::Format::Mapped;
    double mapped = 1.0;
    // The lambda holds mapped by reference, so assigning to it changes the next Send. Send passes
    // 0.0, which shows that the bytes come from the mapped value: 1.0 gives 8191 and -1.0 gives
    // 8192. When no mapped value is returned, nothing is sent.
    mContext.mMappedValue = [&mapped](int32_t, float) { return std::make_optional(std::make_pair(mapped, 1.0)); };
    EXPECT_EQ(Send(rpn, 0.0f)[0], (Bytes{0xB0, 0x64, 0x05, 0xB0, 0x65, 0x01, 0xB0, 0x26, 0x7F, 0xB0, 0x06, 0x3F}));
    mapped = -1.0;
    EXPECT_EQ(Send(rpn, 0.0f)[0], (Bytes{0xB0, 0x64, 0x05, 0xB0, 0x65, 0x01, 0xB0, 0x26, 0x00, 0xB0, 0x06, 0x40}));
    mContext.mMappedValue = [](int32_t, float) { return std::optional<std::pair<double, double>>(); };
    EXPECT_TRUE(Send(rpn, 0.0f).empty());
    // The plug-in's setting: no RPN output at all.
    mContext.mRPNOutputSuppressed = true;
    // Back to the format and value that produced a message above, so the suppression flag alone
    // explains the empty results.
    mContext.mRPNFormat = Ondrel::JuceOndrelLib::MidiRPN::Format::Normalized;
    EXPECT_TRUE(Send(rpn, 0.5f).empty());
    EXPECT_TRUE(Send(nrpn, 0.5f).empty());
}

TEST_F(ControllerActionSenders, MappedValuesBecomeFourteenBitWords)
{
    struct Case {
        double y;
        int32_t data;
    };
    // Negative values are stored as 14-bit two's complement: -0.5 is 16384 - 4096 = 12288 and -1.0
    // is 16384 - 8192 = 8192. Positive ones are cut down, so 0.5 gives 4095.
    for (const Case test : {Case{0.5, 4095}, Case{1.0, 8191}, Case{-0.5, 12288}, Case{-1.0, 8192}, Case{0.0, 0}}) {
        SCOPED_TRACE(test.y);
        EXPECT_EQ(Ondrel::WrapperLib::RpnDataFromMappedValue(test.y, 1.0), test.data);
    }
    // Values beyond the scale aren't clamped to it: 2.0 still fits as 16383, the largest 14-bit
    // number, while 3.0 doesn't fit and gives no value.
    EXPECT_EQ(Ondrel::WrapperLib::RpnDataFromMappedValue(2.0, 1.0), 16383);
    EXPECT_EQ(Ondrel::WrapperLib::RpnDataFromMappedValue(3.0, 1.0), std::nullopt);
}

TEST_F(ControllerActionSenders, TheTableHoldsTheSendersOfEveryVersion)
{
    // Equal pointers mean that the versions share one sender. A pair without an entry gives null,
    // which callers have to check before calling.
    EXPECT_EQ(FindActionSender(Type::Rpn, 1), FindActionSender(Type::Rpn, 3));
    EXPECT_EQ(FindActionSender(Type::Nrpn, 2), FindActionSender(Type::Nrpn, 3));
    EXPECT_NE(FindActionSender(Type::Rpn, 1), FindActionSender(Type::Nrpn, 1));
    EXPECT_EQ(FindActionSender(Type::SendCurrentValues, 1), nullptr);
    EXPECT_EQ(FindActionSender(Type::Lcd, 1), nullptr);
    EXPECT_EQ(FindActionSender(Type::SetValue, 4), nullptr);
    EXPECT_EQ(FindActionSender(static_cast<Type>(12), 1), nullptr);
}

TEST_F(ControllerActionSenders, EveryMessageIsLoggedAsItsBytesAtDebugLevel)
{
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug);
    Send(Action(Type::SetValue, 1), 1.0f);
    // Two lowercase hex digits and a space per byte, with a space after the last one too.
    EXPECT_TRUE(mLog.Contains("f0 7d 00 00 02 02 03 03 7f f7 "));
}

} // namespace
