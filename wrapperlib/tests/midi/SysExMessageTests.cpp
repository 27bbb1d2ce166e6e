// System-exclusive messages framed for the hardware controllers.
#include "Midi/SysExMessage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

using Ondrel::WrapperLib::AddSysExDataByte;
using Ondrel::WrapperLib::MakeSysExMessage;

namespace {

std::vector<uint8_t> RawBytes(const juce::MidiMessage& message)
{
    const juce::uint8* data = message.getRawData();
    return {data, data + message.getRawDataSize()};
}

} // namespace

TEST(SysExMessage, FramedWhetherOrNotTheStartByteIsThere)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> framed;
    };
    const Case cases[] = {
        {{0xF0, 0x01, 0x02}, {0xF0, 0x01, 0x02, 0xF7}},
        {{0x01, 0x02}, {0xF0, 0x01, 0x02, 0xF7}},
        {{}, {0xF0, 0xF7}},
        // Long enough for the message to keep its data outside the object.
        {{0x00, 0x21, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
         {0xF0, 0x00, 0x21, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xF7}},
    };
    for (const Case& test : cases) {
        std::vector<uint8_t> bytes = test.bytes;
        const juce::MidiMessage message = MakeSysExMessage(bytes);
        EXPECT_EQ(bytes, test.framed);
        EXPECT_EQ(RawBytes(message), test.framed);
        EXPECT_TRUE(message.isSysEx());
        EXPECT_EQ(message.getTimeStamp(), 0.0);
    }
}

TEST(SysExMessage, DataBytesLoseTheirTopBit)
{
    std::vector<uint8_t> bytes;
    AddSysExDataByte(bytes, 0xC5);
    AddSysExDataByte(bytes, 0x7F);
    AddSysExDataByte(bytes, 0x80);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x45, 0x7F, 0x00}));
    const juce::MidiMessage copy = [&] {
        const juce::MidiMessage message = MakeSysExMessage(bytes);
        return message;
    }();
    EXPECT_EQ(RawBytes(copy), (std::vector<uint8_t>{0xF0, 0x45, 0x7F, 0x00, 0xF7}));
}
