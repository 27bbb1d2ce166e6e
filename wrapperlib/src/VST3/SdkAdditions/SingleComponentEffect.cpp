/*
 * Supplies default behaviour for a plug-in whose processor and controller are one object. The add
 * methods fill four bus lists, and the host-facing bus calls find their bus through getBusList and
 * BusAt, which turn a wrong type or index into null. setupProcessing stores the host's setup for
 * later reading, and a connection to another object goes on to EditControllerEx1. Processing,
 * state and routing calls answer kNotImplemented, so a derived class overrides those it supports.
 */
#include "VST3/SdkAdditions/SingleComponentEffect.h"

namespace Steinberg::Vst {

SingleComponentEffect::SingleComponentEffect()
    : audioInputs(kAudio, kInput), audioOutputs(kAudio, kOutput), eventInputs(kEvent, kInput),
      eventOutputs(kEvent, kOutput)
{
    // These values hold until the host calls setupProcessing, so getProcessSetup has something to
    // return from the start.
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.processMode = kRealtime;
    processSetup.sampleRate = 44100.0;
    processSetup.symbolicSampleSize = kSample32;
}

SingleComponentEffect::~SingleComponentEffect() = default;

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arrangement, BusType type,
                                               int32 flags)
{
    auto* bus = new AudioBus(name, type, flags, arrangement);
    // The false makes the list take over the reference from new instead of adding one; with true
    // the bus would never be freed. The returned pointer is borrowed, as the list owns the bus.
    audioInputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arrangement, BusType type,
                                                int32 flags)
{
    auto* bus = new AudioBus(name, type, flags, arrangement);
    audioOutputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType type, int32 flags)
{
    auto* bus = new EventBus(name, type, flags, channels);
    eventInputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

EventBus* SingleComponentEffect::addEventOutput(const TChar* name, int32 channels, BusType type, int32 flags)
{
    auto* bus = new EventBus(name, type, flags, channels);
    eventOutputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

void SingleComponentEffect::removeAllBusses()
{
    audioInputs.clear();
    audioOutputs.clear();
    eventInputs.clear();
    eventOutputs.clear();
}

// Any direction other than kInput selects the output list. A media type other than audio or event
// gives null, which callers must check.
BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
    if (type == kAudio)
        return dir == kInput ? &audioInputs : &audioOutputs;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : &eventOutputs;
    return nullptr;
}

Bus* SingleComponentEffect::BusAt(MediaType type, BusDirection dir, int32 index)
{
    BusList* list = getBusList(type, dir);
    // Valid indexes run from 0 to size - 1; with two buses, 2 already gives null.
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size())
        return nullptr;
    return list->at(static_cast<size_t>(index));
}

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
    return EditControllerEx1::initialize(context);
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
    // Parameters and buses go before the base class shuts down. A later initialize starts with
    // empty bus lists, so the buses must be added again.
    parameters.removeAll();
    removeAllBusses();
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API SingleComponentEffect::connect(IConnectionPoint* other)
{
    // The base class would store the peer with a reference, and an object that holds itself would
    // not reach a count of zero.
    if (other == static_cast<IConnectionPoint*>(this))
        return kResultOk;
    return EditControllerEx1::connect(other);
}

tresult PLUGIN_API SingleComponentEffect::disconnect(IConnectionPoint* other)
{
    if (other == static_cast<IConnectionPoint*>(this))
        return kResultOk;
    return EditControllerEx1::disconnect(other);
}

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID /*classId*/)
{
    return kNotImplemented; // the controller is this object
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode /*mode*/)
{
    return kNotImplemented;
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    return list != nullptr ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info)
{
    Bus* bus = BusAt(type, dir, index);
    if (bus == nullptr)
        return kInvalidArgument;
    // The bus does not know its media type or direction, so they are set here; getInfo adds the
    // rest.
    info.mediaType = type;
    info.direction = dir;
    return bus->getInfo(info) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo& /*inInfo*/, RoutingInfo& /*outInfo*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
    Bus* bus = BusAt(type, dir, index);
    if (bus == nullptr)
        return kInvalidArgument;
    bus->setActive(state);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool /*state*/)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setState(IBStream* /*state*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::getState(IBStream* /*state*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setComponentState(IBStream* /*state*/)
{
    return kNotImplemented; // setState already carries the whole state
}

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                             SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0)
        return kInvalidArgument;
    // The host must offer exactly as many arrangements as there are buses; with one input and two
    // outputs, an offer of 1 and 1 returns kResultFalse before any bus is changed. A zero count
    // reads nothing from its array.
    if (static_cast<size_t>(numIns) != audioInputs.size() || static_cast<size_t>(numOuts) != audioOutputs.size())
        return kResultFalse;
    for (int32 i = 0; i < numIns; ++i)
        if (auto* bus = FCast<AudioBus>(audioInputs.at(static_cast<size_t>(i))))
            bus->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        if (auto* bus = FCast<AudioBus>(audioOutputs.at(static_cast<size_t>(i))))
            bus->setArrangement(outputs[i]);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    // FCast passes null through, so a bad index ends in the same branch as a bus of another class.
    auto* bus = FCast<AudioBus>(BusAt(kAudio, dir, index));
    if (bus == nullptr)
        return kInvalidArgument;
    arr = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API SingleComponentEffect::getLatencySamples()
{
    return 0;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    // The check is a virtual call, so a derived class that accepts another sample size widens this
    // too. A refused setup leaves the stored one unchanged.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool /*state*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::process(ProcessData& /*data*/)
{
    return kNotImplemented;
}

uint32 PLUGIN_API SingleComponentEffect::getTailSamples()
{
    return kNoTail;
}

uint32 PLUGIN_API SingleComponentEffect::getProcessContextRequirements()
{
    return processContextRequirements;
}

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
    // Each macro returns from the method on a match, after adding a reference; what none of them
    // matches goes to the base class.
    QUERY_INTERFACE(iid, obj, IComponent::iid, IComponent)
    QUERY_INTERFACE(iid, obj, IAudioProcessor::iid, IAudioProcessor)
    QUERY_INTERFACE(iid, obj, IProcessContextRequirements::iid, IProcessContextRequirements)
    return EditControllerEx1::queryInterface(iid, obj);
}

} // namespace Steinberg::Vst
