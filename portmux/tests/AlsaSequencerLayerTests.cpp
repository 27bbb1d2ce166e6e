// Needs the kernel's ALSA sequencer (/dev/snd/seq); skipped where there is none.
#include "AlsaSequencerLayer.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

// The error_code overload does not throw, so a path that cannot be examined counts as no
// sequencer.
bool HasSequencer()
{
    std::error_code error;
    return std::filesystem::exists("/dev/snd/seq", error);
}

// A client of the test's own with one port that receives as a MIDI device would.
class Destination {
public:
    // A failed open leaves the later members at their defaults, which IsOpen reports; the test
    // must check it before receiving.
    Destination()
    {
        // Non-blocking input returns an error at once when no event waits. A blocking read could
        // hang in Receive past its deadline.
        if (snd_seq_open(&mSequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
            mSequencer = nullptr;
            return;
        }
        snd_seq_set_client_name(mSequencer, "PortMux test destination");
        // The write capabilities let other clients send and subscribe to the port. The port name
        // is the one the test looks for in the device list.
        mPort = snd_seq_create_simple_port(mSequencer, "PortMux test in",
                                           SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        snd_midi_event_new(1024, &mDecoder);
        // Turns running status off, so each decoded message carries its status byte and can be
        // compared with the bytes sent.
        snd_midi_event_no_status(mDecoder, 1);
    }
    ~Destination()
    {
        // Each handle is checked by itself, because the constructor may have stopped before
        // creating it.
        if (mDecoder != nullptr)
            snd_midi_event_free(mDecoder);
        if (mSequencer != nullptr)
            snd_seq_close(mSequencer);
    }
    bool IsOpen() const { return mSequencer != nullptr && mPort >= 0 && mDecoder != nullptr; }

    // The bytes received until count have arrived or the deadline has passed.
    std::vector<unsigned char> Receive(size_t count)
    {
        std::vector<unsigned char> bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Polls without sleeping, and the 30 seconds are used up only when bytes are missing. A
        // result shorter than count means the deadline passed; the last event is appended whole,
        // so a result can also be longer.
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            snd_seq_event_t* event = nullptr;
            if (snd_seq_event_input(mSequencer, &event) < 0 || event == nullptr)
                continue;
            unsigned char buffer[1024];
            // A long sysex may arrive as several events, whose pieces are joined here in order.
            // Events that are no MIDI message decode to a negative length and are skipped.
            const long length = snd_midi_event_decode(mDecoder, buffer, sizeof(buffer), event);
            if (length > 0)
                bytes.insert(bytes.end(), buffer, buffer + length);
        }
        return bytes;
    }

private:
    snd_seq_t* mSequencer = nullptr;
    int mPort = -1;
    snd_midi_event_t* mDecoder = nullptr;
};

TEST(AlsaSequencerLayer, ADestinationReceivesTheExactBytes)
{
    if (!HasSequencer())
        GTEST_SKIP() << "no ALSA sequencer device (/dev/snd/seq) on this machine";
    Destination destination;
    ASSERT_TRUE(destination.IsOpen());
    PortMux::AlsaSequencerLayer layer;
    const std::vector<std::string> devices = layer.ListOutputDevices();
    const auto found = std::find(devices.begin(), devices.end(), "PortMux test in");
    ASSERT_NE(found, devices.end());
    // The position in the list is the device index, so the list and the open must come from the
    // same set of ports.
    auto output = layer.OpenOutput(static_cast<int>(found - devices.begin()));
    ASSERT_NE(output, nullptr);
    const std::vector<unsigned char> note{0x90, 0x3C, 0x40};
    std::vector<unsigned char> sysex{0xF0, 0x7D, 0x00, 0x00};
    // The mask keeps the payload below 0x80, since a status byte would break the sysex: i = 130
    // gives 2. With the four bytes before and 0xF7 after, it is 305 bytes long, and 308 are
    // expected with the note.
    for (int i = 0; i < 300; ++i)
        sysex.push_back(static_cast<unsigned char>(i & 0x7F));
    sysex.push_back(0xF7);
    ASSERT_TRUE(output->Send(note.data(), note.size()));
    ASSERT_TRUE(output->Send(sysex.data(), sysex.size()));
    std::vector<unsigned char> expected = note;
    expected.insert(expected.end(), sysex.begin(), sysex.end());
    EXPECT_EQ(destination.Receive(expected.size()), expected);
}

// The counterpart of the test above: a given machine runs one of the two and skips the other.
TEST(AlsaSequencerLayer, WithoutASequencerNoDeviceIsListedOrOpened)
{
    if (HasSequencer())
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    PortMux::AlsaSequencerLayer layer;
    EXPECT_TRUE(layer.ListOutputDevices().empty());
    EXPECT_EQ(layer.OpenOutput(0), nullptr);
}

} // namespace
