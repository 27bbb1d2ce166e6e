/*
 * Plays one note through the plug-ins mixer without a host and prints the level and the cost per
 * frame. RunMixerProbe reads the contents file, loads the engine into slot 0, binds its
 * parameters, applies the requested engine values, then calls the mixer block by block. Those
 * steps build on each other, so their order matters. NoteEvents supplies the note in the first
 * block, and ApplyEngineValues sets the patch before processing is switched on.
 */
#include "MixerProbe.h"

#include "ProbeController.h"

#include "OndrelProcessor/content/ContentLoader.h"
#include "OndrelProcessor/plugins/MixState.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "OndrelProcessor/plugins/SlotBindingContext.h"
#include "Params/BaseParameter.h"
#include "Params/InternalParam.h"

#include "files/Resources.h"

#include <IProcessor.h>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <memory>
#include <vector>

namespace Ondrel::Tools {

namespace {

constexpr uint32_t kInstrumentId = 5;

// The host's event list with the one note of the probe.
class NoteEvents : public Steinberg::Vst::IEventList {
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    // The reference count is a constant because the object lives on the stack of RunMixerProbe; a
    // release must not delete it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::int32 PLUGIN_API getEventCount() override { return mPending ? 1 : 0; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        // The index has to agree with getEventCount: index 0 is valid, and only while the note is
        // pending.
        if (!mPending || index != 0)
            return Steinberg::kInvalidArgument;
        e = mEvent;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event&) override { return Steinberg::kResultOk; }

    void NoteOn(int16_t pitch, float velocity)
    {
        // Clearing the event first leaves the fields not set here, such as the sample offset and
        // the channel, at zero, so the note falls on the block's first frame.
        mEvent = {};
        mEvent.type = Steinberg::Vst::Event::kNoteOnEvent;
        mEvent.noteOn.pitch = pitch;
        mEvent.noteOn.velocity = velocity;
        mPending = true;
    }
    void Clear() { mPending = false; }

private:
    Steinberg::Vst::Event mEvent{};
    bool mPending = false;
};

// Loads the default state first, so that the named values land on top of it. An unknown name stops
// at once with false, and values set before it stay set.
bool ApplyEngineValues(const ProbeSettings& settings, WrapperLib::PlugInHandler& handler, std::ostream& errors)
{
    // The engine's own default patch, as a fresh instance's first state load.
    handler.GetProcessor()->SetState(nullptr, 0);
    for (const auto& [name, value] : settings.engineValues) {
        const auto& keys = handler.GetParameterIds();
        const auto found = keys.find(name);
        if (found == keys.end()) {
            errors << "the engine has no parameter named " << name << "\n";
            return false;
        }
        handler.GetProcessor()->SetParameterValue(found->second, value);
    }
    return true;
}

} // namespace

int RunMixerProbe(const ProbeSettings& settings, std::ostream& out, std::ostream& errors)
{
    // The block size also sizes the output buffers and divides the block count, so zero has to be
    // turned away before anything is loaded. Bad settings return 2, later failures 1.
    if (settings.blockSize == 0 || settings.blockSize > WrapperLib::PlugInsMixer::kMaxFrames) {
        errors << "the block size must be between 1 and " << WrapperLib::PlugInsMixer::kMaxFrames << "\n";
        return 2;
    }
    // The contents file lives in the resources folder, and names the engine
    // library relative to it.
    const std::filesystem::path contents = std::filesystem::absolute(settings.contentsFile);
    CSingleton<Resources>::GetInstance()->SetResourcesFolder(contents.parent_path().string());
    WrapperLib::ContentLoader loader(kInstrumentId, true, {});
    const unsigned status = loader.LoadSharedXml(contents.string(), "host");
    const auto* main = CSingleton<WrapperLib::ProcessorDescriptors>::GetInstance()->FindMain();
    // The descriptor lookup decides whether to go on; the read status is just reported.
    if (main == nullptr) {
        errors << "no engine processor in " << settings.contentsFile << " (read status " << status << ")\n";
        return 1;
    }
    out << "contents " << settings.contentsFile << " : read status " << status << ", engine " << main->mLibPath << "\n";

    ProbeController controller(kInstrumentId);
    WrapperLib::ProcessDataManager dataManager;
    WrapperLib::PlugInsManager plugIns;
    // The checks run left to right and stop at the first failure, so the slot handler is
    // dereferenced only after the factories have loaded and the handler is known to exist.
    if (!plugIns.Init(&controller, nullptr) || !plugIns.LoadPlugInsFactories() || plugIns.GetSlotHandler(0) == nullptr ||
        !plugIns.GetSlotHandler(0)->IsInitialised()) {
        errors << "the engine library could not be loaded into slot 0\n";
        return 1;
    }
    dataManager.SetUp(&controller, &plugIns);
    std::vector<WrapperLib::InternalParam> internals;
    std::vector<WrapperLib::BaseParameter*> visible;
    const WrapperLib::SlotBindingContext context{kInstrumentId, &internals, &visible, 0, false};
    const bool bound = plugIns.BindParameters(plugIns.GetActiveSlots()[0], false, context);
    // An incomplete binding is printed but doesn't end the run.
    out << "binding " << (bound ? "done" : "incomplete") << "\n";

    // Declared after the two managers it is built from, so it is destroyed before them.
    WrapperLib::PlugInsMixer mixer(plugIns, dataManager);
    mixer.SetSampleRate(settings.blockSize, static_cast<float>(settings.sampleRate));
    if (!ApplyEngineValues(settings, *plugIns.GetSlotHandler(0), errors))
        return 1;
    mixer.SetProcessing(true);

    std::vector<float> left(settings.blockSize);
    std::vector<float> right(settings.blockSize);
    // These pointers stay valid because neither vector is resized after this point.
    float* channels[2] = {left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;
    NoteEvents events;
    Steinberg::Vst::ProcessData host{};
    host.numSamples = static_cast<Steinberg::int32>(settings.blockSize);
    host.numOutputs = 1;
    host.outputs = &bus;
    host.inputEvents = &events;

    WrapperLib::MixState mix;
    mix.SetFadeSteps(settings.sampleRate);
    events.NoteOn(static_cast<int16_t>(settings.note), settings.velocity);
    // Rounded up to whole blocks: 1 s at 44100 Hz in blocks of 512 is 86.13, so 87 blocks or 44544
    // frames are played.
    const auto blocks = static_cast<uint64_t>(std::ceil(settings.seconds * settings.sampleRate / settings.blockSize));
    float peak = 0.0f;
    uint64_t firstSound = 0;
    bool heard = false;
    std::chrono::nanoseconds elapsed{0};
    for (uint64_t block = 0; block < blocks; ++block) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        // The clock covers the mixer call alone; clearing the buffers and measuring the level stay
        // outside it.
        const auto start = std::chrono::steady_clock::now();
        mixer.Process(host, mix);
        elapsed += std::chrono::steady_clock::now() - start;
        // The fades move on by a full block after the mixer has used their current state.
        mix.AdvanceFades(settings.blockSize);
        // Without this the same note-on would be delivered again in the next block.
        events.Clear();
        for (uint32_t n = 0; n < settings.blockSize; ++n) {
            const float level = std::max(std::abs(left[n]), std::abs(right[n]));
            if (level > 0.0f && !heard) {
                heard = true;
                // Counted from the start of the run: frame 10 of block 2 with 512 frames is 1034.
                firstSound = block * settings.blockSize + n;
            }
            peak = std::max(peak, level);
        }
    }
    mixer.SetProcessing(false);

    const double frames = static_cast<double>(blocks) * settings.blockSize;
    const double nsPerFrame = static_cast<double>(elapsed.count()) / frames;
    // The time one frame lasts: about 22676 ns at 44100 Hz, so 2268 ns per frame comes out as 10
    // %.
    const double budgetNs = 1e9 / settings.sampleRate;
    out << "block " << settings.blockSize << " frames at " << settings.sampleRate << " Hz, note " << settings.note
        << ", " << blocks << " blocks\n";
    if (heard)
        out << "first sound at frame " << firstSound << "\n";
    // Silence is printed as minus infinity without taking the logarithm of zero; a peak of 0.5
    // gives about -6.02 dBFS.
    out << "peak " << peak << " (" << (peak > 0.0f ? 20.0 * std::log10(peak) : -INFINITY) << " dBFS)\n";
    out << "time per frame " << nsPerFrame << " ns, " << 100.0 * nsPerFrame / budgetNs
        << " % of the real-time budget\n";
    return 0;
}

} // namespace Ondrel::Tools
