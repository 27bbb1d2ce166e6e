/*
 * Feeds a plug-in's console back into its audio input: bytes handed to the listener become MIDI
 * messages, wait in a queue under a mutex, and are drained by Run at the start of each block. The
 * constructor attaches the listener and asks for the console; the destructor detaches it, so the
 * plug-in must outlive this object. Run prepares the plug-in, processes and meters blocks at the
 * pace of a steady clock, writes them to a WAV file if a path is set, and releases the plug-in's
 * resources at the end.
 */
#include "ConsoleHost.h"

#include "GUI/IStandaloneHostListener.h"
#include "GUI/StandaloneHostNotifier.h"
#include "VST3/editor/StandaloneHostLink.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kMakeConsoleMessage = 2;
constexpr std::uint32_t kMidiNotification = 3;
// A client cannot flood the host: at most this many bytes per message.
constexpr std::uint64_t kLargestMessage = 1u << 16;
// Above the engine's idle noise (-80 dBFS).
constexpr float kAudiblePeak = 1e-4f;

Steinberg::FUnknownPtr<Ondrel::WrapperLib::IStandaloneHostLink> LinkOf(juce::AudioPluginInstance& plugin)
{
    Steinberg::FUnknownPtr<Ondrel::WrapperLib::IStandaloneHostLink> link(OfflineRenderer::EditController(plugin));
    if (!link)
        throw std::runtime_error("the plug-in offers no standalone link");
    return link;
}

} // namespace

// Notification 3 carries (pointer to the bytes, their count); the rest is not for this host.
class ConsoleHost::Listener : public Ondrel::JuceOndrelLib::IStandaloneNotificationListener {
public:
    explicit Listener(ConsoleHost& host) : mHost(host) {}
    void OnNotification(uint32_t id, const void* payload, uint32_t length) override
    {
        using PointerAndValue = Ondrel::JuceOndrelLib::StandaloneHostNotifier::PointerAndValue;
        // The size has to match exactly before the payload is read as a PointerAndValue; other
        // notifications are passed over in silence.
        if (id != kMidiNotification || payload == nullptr || length != sizeof(PointerAndValue))
            return;
        const auto* message = static_cast<const PointerAndValue*>(payload);
        // With at most 65536 bytes, the count fits the int that Receive casts it to.
        if (message->pointer != nullptr && message->value > 0 && message->value <= kLargestMessage)
            mHost.Receive(static_cast<const juce::uint8*>(message->pointer), static_cast<std::size_t>(message->value));
    }

private:
    ConsoleHost& mHost;
};

ConsoleHost::ConsoleHost(juce::AudioPluginInstance& plugin, Settings settings)
    : mPlugin(plugin)
    , mSettings(std::move(settings))
    , mListener(std::make_unique<Listener>(*this))
{
    const auto link = LinkOf(mPlugin);
    // Attached before the request goes out, so a notification sent while the request is handled
    // already finds its listener.
    link->setStandaloneListener(mListener.get());
    link->sendStandaloneMessage(kMakeConsoleMessage, nullptr);
}

ConsoleHost::~ConsoleHost()
{
    // The plug-in was given a raw pointer, and mListener is destroyed right after this body.
    LinkOf(mPlugin)->setStandaloneListener(nullptr);
}

void ConsoleHost::Receive(const juce::uint8* bytes, std::size_t count)
{
    const juce::MidiMessage message(bytes, static_cast<int>(count));
    if (mSettings.printNotes) {
        std::string text = "midi:";
        for (std::size_t i = 0; i < count; ++i) {
            // A blank, two hex digits and the terminating zero: 0x90 becomes " 90".
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", bytes[i]);
            text += hex;
        }
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    const std::lock_guard<std::mutex> lock(mMutex);
    mReceived.push_back(message);
}

std::vector<juce::MidiMessage> ConsoleHost::TakeReceived()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    std::vector<juce::MidiMessage> taken;
    // Swapping empties the queue in constant time; Run then feeds the messages without holding the
    // lock.
    taken.swap(mReceived);
    return taken;
}

OfflineRenderer::Levels ConsoleHost::Run(const std::function<bool()>& stop)
{
    const int channels = std::max(1, mPlugin.getTotalNumOutputChannels());
    // processBlock works in place, so the buffer needs room for the wider of inputs and outputs;
    // the meter and the WAV file are given the output count.
    const int bufferChannels = std::max(channels, mPlugin.getTotalNumInputChannels());
    mPlugin.setNonRealtime(false);
    mPlugin.prepareToPlay(mSettings.sampleRate, mSettings.blockSize);
    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (!mSettings.wavPath.empty())
        writer = OfflineRenderer::OpenWavWriter(mSettings.wavPath, mSettings.sampleRate, channels);

    const auto total = static_cast<juce::int64>(mSettings.seconds * mSettings.sampleRate);
    const auto blockTime = std::chrono::duration<double>(mSettings.blockSize / mSettings.sampleRate);
    // Every deadline is counted from this instant, so one late block does not shift those after
    // it.
    const auto start = std::chrono::steady_clock::now();
    juce::AudioBuffer<float> buffer(bufferChannels, mSettings.blockSize);
    juce::MidiBuffer midi;
    OfflineRenderer::LevelMeter meter;
    bool audible = false;
    // Blocks are whole: 2 s at 48000 Hz is 96000 frames, which 512-frame blocks cover in 188
    // rounds (96256 frames). A total of 0 leaves the end to stop.
    for (juce::int64 block = 0; (total == 0 || block * mSettings.blockSize < total) && !stop(); ++block) {
        midi.clear();
        for (const juce::MidiMessage& message : TakeReceived()) {
            midi.addEvent(message, 0);
            ++mPlayed;
        }
        buffer.clear();
        mPlugin.processBlock(buffer, midi);
        meter.Add(buffer, channels, mSettings.blockSize);
        if (!audible && meter.Result().peak > kAudiblePeak) {
            // Once: a client can tell that what it played sounds.
            audible = true;
            std::printf("sound: audible\n");
            std::fflush(stdout);
        }
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer(buffer, 0, mSettings.blockSize);
        OfflineRenderer::PumpMessages();
        // The pace of a sound card: the next block is due one block length later.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime * (block + 1)));
    }
    mPlugin.releaseResources();
    return meter.Result();
}

namespace Ondrel::WrapperLib {
// The link's id, as the plug-in defines it.
DEF_CLASS_IID(IStandaloneHostLink)
} // namespace Ondrel::WrapperLib
