#pragma once

#include "HostEventList.h"
#include "RecordedHandler.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class PlainModule;
class HostParameterChanges;

// What a host does around each block on the thread that processes: beforeBlock readies the block (a
// host's processing asks the plug-in things there and adds the block's parameter changes), under
// blockLock (when given) with the block itself.
struct PlainBlockHooks {
    std::function<void(HostParameterChanges& changes)> beforeBlock;
    std::timed_mutex* blockLock = nullptr;
};

// One instance as a DAW sets it up: created, initialised, given its handler, its buses arranged and
// activated, processing set up and started (44.1 kHz, blocks of 512); played in real time; stopped
// and terminated; released.
class PlainInstance {
public:
    enum class Made { kMade, kRefusedAtCreate, kRefusedAtInitialize, kIncomplete };

    struct ParameterSeen {
        Steinberg::Vst::ParamID id;
        Steinberg::int32 flags;
        double advertisedDefault;
        std::string title;
    };

    PlainInstance(PlainModule& module, Steinberg::FUnknown& context);
    PlainInstance(const PlainInstance&) = delete;
    PlainInstance& operator=(const PlainInstance&) = delete;

    // beforeHandler runs after initialize, before the handler is set (the host's insertion).
    Made Make(const std::function<void(PlainInstance&)>& beforeHandler = nullptr);
    // Plays key 60 from the second block on an audio thread of the host's, paced in real time, while
    // the calling (host's) thread runs serve (when given) in short turns. Answers the output's peak.
    double Play(double seconds, const std::function<void(double)>& serve = nullptr, const PlainBlockHooks& hooks = PlainBlockHooks());
    // The same played offline on the calling thread, as a host's bounce of a track does.
    double Bounce(double seconds, const PlainBlockHooks& hooks);
    // Stops processing, deactivates, takes the handler back (unless told not to) and terminates.
    void StopAndTerminate(bool takeHandlerBack = true);
    // Releases the plug-in's objects (after a refusal, what was made).
    void Release();

    std::vector<ParameterSeen> Parameters();
    Steinberg::Vst::IEditController& Controller() const { return *mController; }
    RecordedHandler& Handler() { return mHandler; }

private:
    double RunBlocks(double seconds, bool paced, const PlainBlockHooks& hooks);

    PlainModule& mModule;
    Steinberg::FUnknown& mContext;
    Steinberg::Vst::IComponent* mComponent = nullptr;
    Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
    Steinberg::Vst::IEditController* mController = nullptr;
    RecordedHandler mHandler;
    std::vector<Steinberg::int32> mInputChannels;
    std::vector<Steinberg::int32> mOutputChannels;
};
