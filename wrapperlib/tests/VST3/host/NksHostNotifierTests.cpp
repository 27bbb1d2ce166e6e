// The NKS host channel: message codes to the host (VST3 interface or VST2
// callback) and the answers to the host's vendor queries.
#include "VST3/host/NKSHostNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using Ondrel::WrapperLib::INksHost;
using Ondrel::WrapperLib::NKSHostNotifier;
using Ondrel::WrapperLib::Vst2NksLink;

namespace {

// Stands in for a VST3 host and keeps a copy of each vendor call. The reference count is a
// constant 1 and release() deletes nothing, so a test can hold the object on the stack.
class RecordingNksHost : public INksHost {
public:
    struct Call {
        Steinberg::int32 code;
        Steinberg::int64 size;
        std::vector<uint8_t> data;
        float option;
    };
    Steinberg::int32 PLUGIN_API VendorSpecific(Steinberg::int32 code, Steinberg::int64 size, void* data,
                                               float option) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied because the pointer belongs to the sender and need not stay valid
        // after the call. A null pointer is fine only with size 0, which gives an empty vector.
        calls.push_back({code, size, std::vector<uint8_t>(bytes, bytes + size), option});
        return answer;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    std::vector<Call> calls;
    // Returned from VendorSpecific; a test sets it to 0 to play a host that refuses the message.
    Steinberg::int32 answer = 1;
};

// A VST2 host: answers the capability query as told and records vendor calls.
struct FakeVst2Host {
    static intptr_t Callback(void* effect, int32_t opcode, int32_t index, intptr_t value, void* pointer, float)
    {
        // The effect pointer is the fake host itself, since Link() passes `this`; the static
        // callback has no other way to reach the object.
        auto& host = *static_cast<FakeVst2Host*>(effect);
        if (opcode == Vst2NksLink::kCanDoOpcode) {
            host.asked = static_cast<const char*>(pointer);
            return host.canDo;
        }
        // For vendor calls the index carries the message code and the value carries the byte
        // count. The payload pointer is not recorded.
        if (opcode == Vst2NksLink::kVendorSpecificOpcode)
            host.vendorCalls.push_back({index, value});
        return 1;
    }
    static bool HasEditor(void* effect) { return static_cast<FakeVst2Host*>(effect)->editor; }
    // The link holds a raw pointer to this object, so the host has to outlive any use of the link.
    Vst2NksLink Link() { return {this, &Callback, &HasEditor}; }

    intptr_t canDo = 1;
    bool editor = true;
    std::string asked;
    std::vector<std::pair<int32_t, intptr_t>> vendorCalls;
};

} // namespace

TEST(NksHostNotifier, SendsCodesOfPluginToHostThroughTheVst3Interface)
{
    NKSHostNotifier notifier;
    EXPECT_FALSE(notifier.Send(19, nullptr, 0)); // no host: nothing, no failure
    RecordingNksHost host;
    notifier.SetVst3Host(&host);
    notifier.SendKeyState(60, 1);
    notifier.SendKeyColour(61, 6);
    notifier.SendByte(9);
    // Three calls, not four: the message sent before a host was set is dropped rather than queued.
    // ASSERT stops the test here, because the lines below index into the vector.
    ASSERT_EQ(host.calls.size(), 3u);
    // The message number sits in the low bits under a fixed prefix: 0x4B490000 + 19 = 0x4B490013,
    // the code that Send(19, ...) also produces.
    EXPECT_EQ(host.calls[0].code, 0x4B490013);
    EXPECT_EQ(host.calls[0].data, (std::vector<uint8_t>{60, 1}));
    EXPECT_EQ(host.calls[0].option, 0.0f);
    EXPECT_EQ(host.calls[1].code, 0x4B490014);
    EXPECT_EQ(host.calls[1].data, (std::vector<uint8_t>{61, 6}));
    EXPECT_EQ(host.calls[2].code, 0x4B490016);
    EXPECT_EQ(host.calls[2].size, 1);
    // Send reports the host's own answer, so a 0 from the host comes back as false even though the
    // message was delivered.
    host.answer = 0;
    EXPECT_FALSE(notifier.Send(19, "ab", 2));
}

TEST(NksHostNotifier, Vst2HostsGetMessagesOnlyWhenTheyAnswerTheCapabilityAndAnEditorExists)
{
    struct Case {
        intptr_t canDo;
        bool editor;
        bool sent;
    };
    // Both conditions are needed: each of the last two rows takes away one of them, and then Send
    // returns false and no vendor call arrives.
    for (const Case& test : {Case{1, true, true}, Case{0, true, false}, Case{1, false, false}}) {
        FakeVst2Host host;
        host.canDo = test.canDo;
        host.editor = test.editor;
        NKSHostNotifier notifier;
        notifier.SetVst2Link(host.Link());
        const uint8_t bytes[2] = {64, 1};
        EXPECT_EQ(notifier.Send(19, bytes, 2), test.sent) << test.canDo << test.editor;
        ASSERT_EQ(host.vendorCalls.size(), test.sent ? 1u : 0u);
        if (test.sent) {
            EXPECT_EQ(host.asked, "NIMKPIVendorSpecificCallbacks");
            EXPECT_EQ(host.vendorCalls[0], (std::pair<int32_t, intptr_t>(0x4B490013, 2)));
        }
    }
}

TEST(NksHostNotifier, VendorQueriesOfTheHost)
{
    NKSHostNotifier notifier;
    struct Answer {
        int32_t code;
        std::vector<uint8_t> written;
    };
    // Gives the lowest `size` bytes of the value in memory order, so le(3, 4) is 03 00 00 00 on a
    // little-endian machine. The size must not exceed 8, the width of the source.
    const auto le = [](int64_t value, size_t size) {
        std::vector<uint8_t> bytes(size);
        std::memcpy(bytes.data(), &value, size);
        return bytes;
    };
    // ('N','I', n): the plug-in answers.
    const Answer answers[] = {{0x4E49000C, le(3, 4)}, {0x4E49000D, le(0, 4)}, {0x4E49001C, {1}}, {0x4E490020, le(2, 8)}};
    for (const Answer& answer : answers) {
        // Filled with 0xEE so that a byte left unwritten shows up; in a zeroed buffer the expected
        // answer le(0, 4) would pass without any write.
        std::vector<uint8_t> buffer(answer.written.size(), 0xEE);
        EXPECT_EQ(notifier.HandleVendorQuery(answer.code, 0, buffer.data()), 1) << std::hex << answer.code;
        EXPECT_EQ(buffer, answer.written) << std::hex << answer.code;
        EXPECT_EQ(notifier.HandleVendorQuery(answer.code, 0, nullptr), 0);
    }
    // ('N','i', n): the size of an opcode's data and whether the host writes it.
    struct Description {
        int32_t code;
        int64_t size;
        uint8_t hostWrites;
    };
    for (const Description& description : {Description{0x4E69000C, 4, 0}, Description{0x4E69000D, 4, 1},
                                            Description{0x4E690016, 1, 0}, Description{0x4E69001C, 1, 0},
                                            Description{0x4E690020, 8, 1}}) {
        // The record is 9 bytes: a 64-bit size in bytes 0 to 7, then the flag in byte 8. For
        // 0x4E690020 that is size 8 and flag 1.
        uint8_t record[9] = {};
        EXPECT_EQ(notifier.HandleVendorQuery(description.code, 0, record), 1);
        int64_t size = 0;
        std::memcpy(&size, record, sizeof size);
        EXPECT_EQ(size, description.size) << std::hex << description.code;
        EXPECT_EQ(record[8], description.hostWrites) << std::hex << description.code;
        // Unlike the value queries above, which return 0 for a null buffer, a description query
        // still returns 1.
        EXPECT_EQ(notifier.HandleVendorQuery(description.code, 0, nullptr), 1);
    }
    uint8_t untouched[16] = {};
    // Covers an unlisted number under each known prefix as well as a wholly foreign code; each
    // must return 0 and leave the buffer alone.
    for (const int32_t other : {0x4E490001, 0x4E69000E, 0x6E690001, 0x12345678})
        EXPECT_EQ(notifier.HandleVendorQuery(other, 4, untouched), 0) << std::hex << other;
    EXPECT_EQ(std::count(std::begin(untouched), std::end(untouched), 0), 16);
}

// Here the host supplies the data. The numbers match the descriptions marked as host-written in
// the test above: 0x0D with 4 bytes and 0x20 with 8 bytes.
TEST(NksHostNotifier, TheHostTellsItsViewSizeAndVersion)
{
    NKSHostNotifier notifier;
    struct Case {
        int32_t size;
        const char* line;
    };
    for (const Case& test : {Case{1, "Set the plugin to big view\n"}, Case{2, "Set the plugin to compact view\n"},
                             Case{7, "Set the plugin to not embedded view\n"}}) {
        int32_t size = test.size;
        // Each capture must be ended by GetCapturedStdout before the next one starts, as
        // GoogleTest allows only one stdout capture at a time.
        testing::internal::CaptureStdout();
        EXPECT_EQ(notifier.HandleVendorQuery(0x6E69000D, 4, &size), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), test.line);
        EXPECT_TRUE(notifier.TakeViewSizeChanged());
        // Taking the flag also clears it, so one change is reported once.
        EXPECT_FALSE(notifier.TakeViewSizeChanged());
    }
    int32_t size = 1;
    EXPECT_EQ(notifier.HandleVendorQuery(0x6E69000D, 8, &size), 0); // not a 4-byte size
    // A refused message must not raise the flag, which the loop above left cleared.
    EXPECT_FALSE(notifier.IsViewSizeChanged());
    int64_t version = 1234;
    testing::internal::CaptureStdout();
    EXPECT_EQ(notifier.HandleVendorQuery(0x6E690020, 8, &version), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Current host version is: 1234\n");
    // The version is accepted only as 8 bytes, so a length of 4 is refused.
    EXPECT_EQ(notifier.HandleVendorQuery(0x6E690020, 4, &version), 0);
}
