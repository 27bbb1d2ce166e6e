#pragma once

// One instance of the instrument (or of another module's class), created through the factory and
// initialised with a host context; terminated and released at the end. Activate sets it up as a DAW puts it on a track (bus
// arrangements, processing set-up at a rate and most frames a block, buses on, active, processing);
// RenderSilence then passes it the blocks of a silent track. Set down again before it goes.
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <array>
#include <string>
#include <vector>

class SdkInstance {
public:
    static constexpr const char* kInstrumentClass = "QvrlAVISORV3Proc";
    // The bare instrument of the test tools (tools/baresynth).
    static constexpr const char* kBareSynthClass = "BareSynthInstrum";
    static constexpr Steinberg::int32 kBlockFrames = 512;
    static constexpr double kSampleRate = 44100.0;

    SdkInstance(Steinberg::IPluginFactory& factory, Steinberg::FUnknown* context,
                const char* classId = kInstrumentClass)
    {
        void* object = nullptr;
        if (factory.createInstance(classId, Steinberg::Vst::IComponent::iid, &object) != Steinberg::kResultOk)
            return;
        mComponent = static_cast<Steinberg::Vst::IComponent*>(object);
        mInitialised = mComponent->initialize(context) == Steinberg::kResultOk;
    }
    ~SdkInstance()
    {
        if (mComponent == nullptr)
            return;
        Deactivate();
        if (mProcessor != nullptr)
            mProcessor->release();
        if (mInitialised)
            mComponent->terminate();
        mComponent->release();
    }
    SdkInstance(const SdkInstance&) = delete;
    SdkInstance& operator=(const SdkInstance&) = delete;

    bool Started() const { return mInitialised; }

    // What a DAW does to a new instrument track (blocks of at most maxBlockFrames at that rate);
    // false when a step is refused.
    bool Activate(double sampleRate = kSampleRate, Steinberg::int32 maxBlockFrames = kBlockFrames)
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        if (!mInitialised || mProcessor != nullptr)
            return false;
        void* object = nullptr;
        if (mComponent->queryInterface(IAudioProcessor::iid, &object) != kResultOk || object == nullptr)
            return false;
        mProcessor = static_cast<IAudioProcessor*>(object);
        const int32 outputs = mComponent->getBusCount(kAudio, kOutput);
        std::vector<SpeakerArrangement> stereo(static_cast<size_t>(outputs), SpeakerArr::kStereo);
        mProcessor->setBusArrangements(nullptr, 0, stereo.data(), outputs);
        mSampleRate = sampleRate;
        ProcessSetup setup{kRealtime, kSample32, maxBlockFrames, sampleRate};
        if (mProcessor->setupProcessing(setup) != kResultOk)
            return false;
        if (outputs > 0)
            mComponent->activateBus(kAudio, kOutput, 0, true);
        mHasInput = mComponent->getBusCount(kAudio, kInput) > 0;
        if (mComponent->getBusCount(kEvent, kInput) > 0)
            mComponent->activateBus(kEvent, kInput, 0, true);
        if (mComponent->setActive(true) != kResultOk)
            return false;
        mActive = true;
        mProcessor->setProcessing(true);
        return true;
    }
    void Deactivate()
    {
        if (!mActive)
            return;
        mProcessor->setProcessing(false);
        mComponent->setActive(false);
        mActive = false;
    }
    Steinberg::Vst::IAudioProcessor* Processor() const { return mProcessor; }
    Steinberg::Vst::IComponent* Component() const { return mComponent; }

    // The id of the parameter the instance lists with this title, or kNoParamId.
    Steinberg::Vst::ParamID FindParameter(const std::u16string& title) const
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        IEditController* controller = EditController();
        if (controller == nullptr)
            return kNoParamId;
        ParamID id = kNoParamId;
        for (int32 index = 0; index < controller->getParameterCount() && id == kNoParamId; ++index) {
            ParameterInfo info{};
            if (controller->getParameterInfo(index, info) == kResultOk &&
                std::u16string(reinterpret_cast<const char16_t*>(info.title)) == title)
                id = info.id;
        }
        controller->release();
        return id;
    }
    // The parameter a MIDI controller of channel 1 reaches, as a host asks (IMidiMapping), or kNoParamId.
    Steinberg::Vst::ParamID MidiControllerParameter(Steinberg::Vst::CtrlNumber controllerNumber) const
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        Vst::ParamID id = kNoParamId;
        void* object = nullptr;
        if (mComponent != nullptr && mComponent->queryInterface(IMidiMapping::iid, &object) == kResultOk &&
            object != nullptr) {
            auto* mapping = static_cast<IMidiMapping*>(object);
            if (mapping->getMidiControllerAssignment(0, 0, controllerNumber, id) != kResultOk)
                id = kNoParamId;
            mapping->release();
        }
        return id;
    }

    // One block of a DAW's track into left and right: a playing transport at `position` and `tempo`,
    // the given events and changes (or none), an input bus where given; the output bus's flags start
    // as `flags` (what a host left there) and are what the plug-in set after the call.
    struct TrackBlock {
        Steinberg::int32 frames = kBlockFrames;
        Steinberg::int64 position = 0;
        double tempo = 120.0;
        Steinberg::Vst::IEventList* events = nullptr;
        Steinberg::Vst::IParameterChanges* changes = nullptr;
        Steinberg::Vst::AudioBusBuffers* input = nullptr;
        Steinberg::uint64 flags = 0;
    };
    Steinberg::tresult Process(float* left, float* right, TrackBlock& block)
    {
        using namespace Steinberg::Vst;
        std::array<float*, 2> channels{left, right};
        AudioBusBuffers output{};
        output.numChannels = 2;
        output.channelBuffers32 = channels.data();
        output.silenceFlags = block.flags;
        ProcessContext context{};
        context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
        context.sampleRate = mSampleRate;
        context.tempo = block.tempo;
        context.projectTimeSamples = block.position;
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = block.frames;
        data.numOutputs = 1;
        data.outputs = &output;
        if (block.input != nullptr) {
            data.numInputs = 1;
            data.inputs = block.input;
        }
        data.inputEvents = block.events;
        data.inputParameterChanges = block.changes;
        data.processContext = &context;
        const Steinberg::tresult result = mProcessor->process(data);
        block.flags = output.silenceFlags;
        return result;
    }

    // One block of a playing track with these events and changes (or none), no input.
    void RenderBlock(Steinberg::Vst::IEventList* events, Steinberg::Vst::IParameterChanges* changes)
    {
        if (!mActive)
            return;
        TrackBlock block;
        block.position = mPosition;
        block.events = events;
        block.changes = changes;
        Process(mLeft.data(), mRight.data(), block);
        mPosition += kBlockFrames;
    }

    // One block of a silent track: no parameter changes, a playing transport, the given events (or
    // none). With `silentInput`, an instance with an audio input bus (the side-chain) gets a stereo
    // input of zeros with `inputFlags`: flagged silent (3) as most DAWs pass an empty side-chain, or
    // not (0) as JUCE-based hosts and Qtractor pass it.
    void RenderSilence(bool silentInput = false, Steinberg::uint64 inputFlags = 3,
                       Steinberg::Vst::IEventList* events = nullptr)
    {
        if (!mActive)
            return;
        std::array<float*, 2> inputChannels{mInputLeft.data(), mInputRight.data()};
        Steinberg::Vst::AudioBusBuffers input{};
        input.numChannels = 2;
        input.channelBuffers32 = inputChannels.data();
        input.silenceFlags = inputFlags;
        TrackBlock block;
        block.position = mPosition;
        block.events = events;
        block.input = silentInput && mHasInput ? &input : nullptr;
        Process(mLeft.data(), mRight.data(), block);
        mPosition += kBlockFrames;
    }

private:
    Steinberg::Vst::IEditController* EditController() const
    {
        void* object = nullptr;
        if (mComponent == nullptr ||
            mComponent->queryInterface(Steinberg::Vst::IEditController::iid, &object) != Steinberg::kResultOk)
            return nullptr;
        return static_cast<Steinberg::Vst::IEditController*>(object);
    }

    Steinberg::Vst::IComponent* mComponent = nullptr;
    Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
    bool mInitialised = false;
    bool mActive = false;
    bool mHasInput = false; // an audio input bus (the side-chain), left as the instance set it up
    double mSampleRate = kSampleRate;
    Steinberg::int64 mPosition = 0;
    std::array<float, kBlockFrames> mLeft{};
    std::array<float, kBlockFrames> mRight{};
    std::array<float, kBlockFrames> mInputLeft{};
    std::array<float, kBlockFrames> mInputRight{};
};
