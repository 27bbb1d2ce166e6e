// Needs the kernel's ALSA sequencer (/dev/snd/seq); skipped where there is none.
#include "AlsaSequencerLayer.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <filesystem>

namespace {

TEST(MidiOutputSequencer, TheLibraryAndJuceListTheSameDevicesInTheSameOrder)
{
    std::error_code error;
    if (!std::filesystem::exists("/dev/snd/seq", error))
        GTEST_SKIP() << "no ALSA sequencer device (/dev/snd/seq) on this machine";
    juce::ScopedJuceInitialiser_GUI juce;
    // A destination of the test's own, so that the list is not empty.
    snd_seq_t* sequencer = nullptr;
    ASSERT_GE(snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, 0), 0);
    ASSERT_GE(snd_seq_create_simple_port(sequencer, "Listing test in",
                                         SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                         SND_SEQ_PORT_TYPE_MIDI_GENERIC),
              0);
    PortMux::AlsaSequencerLayer layer;
    std::vector<std::string> fromJuce;
    for (const juce::MidiDeviceInfo& device : juce::MidiOutput::getAvailableDevices())
        fromJuce.push_back(device.name.toStdString());
    EXPECT_FALSE(fromJuce.empty());
    EXPECT_EQ(layer.ListOutputDevices(), fromJuce);
    snd_seq_close(sequencer);
}

} // namespace
