/*
 * Packs plug-in messages into a code and sends them over whichever NKS host link is set, and
 * answers the host's own queries. Outgoing messages pass through Send, which prefers the VST 3
 * host and otherwise uses the VST2 callback. Incoming queries go to HandleVendorQuery, where the
 * upper 16 bits of the code pick the kind of request and the lower 16 the opcode. A view-size
 * message also raises the atomic flag that TakeViewSizeChanged clears.
 */
#include "NKSHostNotifier.h"

#include <cstdio>
#include <cstring>

namespace Ondrel::WrapperLib {

DEF_CLASS_IID(INksHost)

} // namespace Ondrel::WrapperLib

namespace nks {
DEF_CLASS_IID(INKS1Plugin)
} // namespace nks

namespace Ondrel::WrapperLib {

namespace {

// Splits a code into its letters and its opcode: 0x6E69000D is kHostTells with opcode 13.
constexpr uint32_t kLetters = 0xFFFF0000u;
constexpr int32_t kViewSizeSize = 4;
constexpr int32_t kHostVersionSize = 8;

// What the host is told about an opcode it asks after: the size of its data and
// whether the host writes it (1) or reads it (0).
struct OpcodeDescription {
    int32_t opcode;
    int64_t size;
    uint8_t hostWrites;
};
constexpr OpcodeDescription kDescriptions[] = {{12, 4, 0}, {13, 4, 1}, {22, 1, 0}, {28, 1, 0}, {32, 8, 1}};

const char* ViewSizeName(int32_t size)
{
    switch (size) {
    case 1:
        return "big";
    case 2:
        return "compact";
    default:
        return "not embedded";
    }
}

} // namespace

void NKSHostNotifier::SendKeyColour(uint8_t note, uint8_t colour)
{
    const uint8_t bytes[2] = {note, colour};
    Send(kKeyColourOpcode, bytes, sizeof bytes);
}

void NKSHostNotifier::SendKeyState(uint8_t note, uint8_t state)
{
    const uint8_t bytes[2] = {note, state};
    Send(kKeyStateOpcode, bytes, sizeof bytes);
}

void NKSHostNotifier::SendByte(uint8_t value)
{
    Send(kByteOpcode, &value, 1);
}

bool NKSHostNotifier::Send(int32_t opcode, const void* data, int64_t size)
{
    // A key colour, opcode 20, leaves as 0x4B490014. With a VST 3 host set its answer is final: a
    // refusal does not lead to a try over VST2.
    const uint32_t code = kPluginToHost | static_cast<uint32_t>(opcode);
    if (mVst3Host != nullptr)
        return mVst3Host->VendorSpecific(static_cast<Steinberg::int32>(code), size, const_cast<void*>(data), 0.0f) != 0;
    return SendThroughVst2(code, data, size);
}

bool NKSHostNotifier::SendThroughVst2(uint32_t code, const void* data, int64_t size)
{
    if (mVst2.effect == nullptr || mVst2.hostCallback == nullptr)
        return false;
    // A missing hasEditor counts as no editor, and without an editor nothing is sent.
    if (mVst2.hasEditor == nullptr || !mVst2.hasEditor(mVst2.effect))
        return false;
    // A mutable array, since the callback takes a non-const pointer. The host must answer this
    // query above zero before it gets the message, and it is asked again for each send.
    char capability[] = "NIMKPIVendorSpecificCallbacks";
    if (mVst2.hostCallback(mVst2.effect, Vst2NksLink::kCanDoOpcode, 0, 0, capability, 0.0f) <= 0)
        return false;
    return mVst2.hostCallback(mVst2.effect, Vst2NksLink::kVendorSpecificOpcode, static_cast<int32_t>(code),
                              static_cast<intptr_t>(size), const_cast<void*>(data), 0.0f)
           == 1;
}

int32_t NKSHostNotifier::HandleVendorQuery(int32_t code, int64_t value, void* pointer)
{
    const auto word = static_cast<uint32_t>(code);
    const auto opcode = static_cast<int32_t>(word & ~kLetters);
    switch (word & kLetters) {
    case kHostAsks: {
        // The opcodes handled here write through the pointer, so null is refused before the
        // switch.
        if (pointer == nullptr)
            return 0;
        switch (opcode) {
        case 12: {
            const int32_t answer = 3;
            std::memcpy(pointer, &answer, sizeof answer);
            return 1;
        }
        case 13: {
            const int32_t answer = 0;
            std::memcpy(pointer, &answer, sizeof answer);
            return 1;
        }
        case 28:
            *static_cast<uint8_t*>(pointer) = 1;
            return 1;
        case 32: {
            const int64_t answer = 2;
            std::memcpy(pointer, &answer, sizeof answer);
            return 1;
        }
        default:
            return 0;
        }
    }
    case kHostTells:
        // The size must be exactly 4 bytes before it is read; any other leaves the flag as it was
        // and answers 0.
        if (opcode == 13 && pointer != nullptr && value == kViewSizeSize) {
            int32_t size = 0;
            std::memcpy(&size, pointer, sizeof size);
            std::printf("Set the plugin to %s view\n", ViewSizeName(size));
            std::fflush(stdout);
            SetViewSizeChanged();
            return 1;
        }
        if (opcode == 32 && pointer != nullptr && value == kHostVersionSize) {
            int64_t version = 0;
            std::memcpy(&version, pointer, sizeof version);
            std::printf("Current host version is: %lld\n", static_cast<long long>(version));
            std::fflush(stdout);
            return 1;
        }
        return 0;
    case kHostDescribes:
        for (const OpcodeDescription& description : kDescriptions)
            if (description.opcode == opcode) {
                // With a null pointer the return value still tells whether the opcode is known.
                // Otherwise nine bytes are written: for opcode 13 the size 4, then 1.
                if (pointer != nullptr) {
                    // A record of the 64-bit size followed by the one-byte direction.
                    std::memcpy(pointer, &description.size, sizeof description.size);
                    static_cast<uint8_t*>(pointer)[sizeof description.size] = description.hostWrites;
                }
                return 1;
            }
        return 0;
    default:
        return 0;
    }
}

} // namespace Ondrel::WrapperLib
