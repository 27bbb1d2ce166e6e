/*
 * Declares a base class for a plug-in that is one object to the host, so both sides share members
 * directly instead of sending messages. A derived class adds its buses and overrides the calls it
 * supports; the host then reads the buses by index and passes a ProcessSetup before processing
 * starts. The bus lists and the setup are plain members without a lock.
 */
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/vst/vstbus.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg::Vst {

// Edit controller, component and audio processor in one object: one reference
// count, one host context, one state for both the component and the controller
// side, and the bus lists. The SDK subset we build on lacks it.
class SingleComponentEffect : public EditControllerEx1,
                              public IComponent,
                              public IAudioProcessor,
                              public IProcessContextRequirements {
public:
    SingleComponentEffect();
    ~SingleComponentEffect() override;

    // The order of calls fixes the index the host uses: the first bus added to a list is 0. The
    // list owns the bus, so the returned pointer must not be released or kept past
    // removeAllBusses.
    AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arrangement, BusType type = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arrangement, BusType type = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType type = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventOutput(const TChar* name, int32 channels = 16, BusType type = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    void removeAllBusses();
    // Null for a media type other than audio or event; otherwise the list itself, so changes
    // through the pointer change what the host sees.
    BusList* getBusList(MediaType type, BusDirection dir);

    const ProcessSetup& getProcessSetup() const { return processSetup; }
    // The flags are only stored, for getProcessContextRequirements to return, so set them before
    // the host asks. Zero, the initial value, asks for nothing.
    void setProcessContextRequirements(uint32 flags) { processContextRequirements = flags; }

    //---IPluginBase
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    //---IConnectionPoint: a connection to itself (a host that sees the single
    // object on both sides) is accepted and ignored.
    tresult PLUGIN_API connect(IConnectionPoint* other) override;
    tresult PLUGIN_API disconnect(IConnectionPoint* other) override;

    //---IComponent
    tresult PLUGIN_API getControllerClassId(TUID classId) override;
    tresult PLUGIN_API setIoMode(IoMode mode) override;
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult PLUGIN_API setActive(TBool state) override;
    // One state serves both the component and the controller side.
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    tresult PLUGIN_API setComponentState(IBStream* state) override;

    //---IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                          int32 numOuts) override;
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    // setupProcessing asks this method, so an override changes both answers.
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 PLUGIN_API getLatencySamples() override;
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(TBool state) override;
    tresult PLUGIN_API process(ProcessData& data) override;
    uint32 PLUGIN_API getTailSamples() override;

    //---IProcessContextRequirements
    uint32 PLUGIN_API getProcessContextRequirements() override;

    // Gives the class its own identity for isA and FCast, with EditControllerEx1 as its parent.
    OBJ_METHODS(SingleComponentEffect, EditControllerEx1)
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    // Several bases declare addRef and release; this sends them all to the one count in
    // EditControllerEx1. Without it the class would stay abstract.
    REFCOUNT_METHODS(EditControllerEx1)

protected:
    BusList audioInputs;
    BusList audioOutputs;
    BusList eventInputs;
    BusList eventOutputs;
    ProcessSetup processSetup;
    uint32 processContextRequirements = 0;

private:
    // Borrowed pointer, or null for an unknown media type or an index out of range.
    Bus* BusAt(MediaType type, BusDirection dir, int32 index);
};

} // namespace Steinberg::Vst
