#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Ondrel::WrapperLib {

// The host's component handler as the plug-in's code calls it. The plug-in calls its host only on
// the host's own thread (the one that set the handler, which VST 3 hosts call the controller on) and
// only where the host expects to hear from it: in a turn of the host's run loop (lent while an editor
// is attached), or as a light call of the host's ends there (HostCallEnded: setParamNormalized); the
// waiting edits also as the host lets an editor or the instance go (removed, terminate). Never
// inside a host call that may hold the host's locks (setState, initialize ...), never on
// the plug-in's own threads (its message thread, workers; but for a host whose handler takes calls
// from any thread and hands them to its own itself: there in the message thread's turns), never on a
// thread the host processes on.
// A call made anywhere else waits here, edits in order and restart flags merged into one request,
// holding nothing, until the host's thread comes by. No lock is held while the host is called, and
// nothing the host calls waits for a hand-over under way. Never called from the audio thread (what
// arises there reaches the host through the block's output parameter changes and, for the host's
// recording, as an edit queued here).
class HostComponentHandler : public Steinberg::Vst::IComponentHandler,
                             public std::enable_shared_from_this<HostComponentHandler> {
public:
    HostComponentHandler();
    ~HostComponentHandler();
    HostComponentHandler(const HostComponentHandler&) = delete;
    HostComponentHandler& operator=(const HostComponentHandler&) = delete;

    // From the host (setComponentHandler, terminate). What waited for the previous handler is dropped;
    // null detaches. The calling thread becomes the host's thread. Never waits: a hand-over under way
    // on another thread holds its own reference to the previous handler and stops at its next call.
    void SetHost(Steinberg::Vst::IComponentHandler* host);
    bool HasHost() const;
    // A light call of the host's (setParamNormalized) is ending on the calling thread: when that is
    // the host's thread and the call was its outermost one, what waits goes to the host now. A set
    // that only hands back the plug-in's own value (hostsOwnChange false) right after a state the
    // host handed over is the host re-reading the state, maybe under its own lock (Ardour re-reads a
    // preset it loads so, and its restartComponent takes that lock): edits and marks go, restarts
    // wait for a set of the host's own or its loop's turn. A set that selects a program (loadsPreset)
    // may come inside the host's own preset load under that lock (Ardour's preset menu sets the
    // program parameter so): it is taken as a state handed over.
    void HostCallEnded(bool hostsOwnChange, bool loadsPreset = false);
    // The host handed the plug-in a state (setState, setComponentState).
    void StateHandedOver() { mStateHandedOver.store(true); }
    // Whether the calling thread may call the host now: in a turn of a loop, the host's thread (its
    // loop lent), or the plug-in's own for a host whose handler takes calls from any thread.
    bool IsHostsTurn() const;
    // The host's handler takes calls from any thread and queues them for its own (Qtractor's, which
    // lends its loop only to an open editor): the plug-in's own turns may call it. Set before the
    // handler.
    void AcceptCallsFromAnyThread(bool any) { mAnyThread.store(any); }
    // A turn of a loop on the calling thread (a MessageLoopTurn held): controller gestures at rest end,
    // and what waits goes to the host when it may be called from here.
    void TakeTurn();
    // Hands the waiting edits and gestures to the host at once, from inside the host's call: only
    // terminate does, so that no gesture of the instance stays open at the host. Restarts and the
    // dirty mark are no news to a host letting the plug-in go: they are dropped with the handler.
    void HandOverEditsAtTerminate();
    // Hands the waiting edits and marks to the host at once, from inside its IPlugView::removed on its
    // own thread: hosts take the frame (and any loop it lent) away right after, with no turn between,
    // so a gesture the closing editor cut short would otherwise stay open until the host's next call.
    // Restarts wait for a later turn.
    void HandOverEditsAsEditorLeaves();

    // Tells the host that the plug-in's state changed (from any thread; it goes out as every call here
    // does): IComponentHandler2::setDirty where the host
    // offers it; else an edit of the dirty mark's parameter with the value it holds (CurrentValue),
    // which a host records as a change of its session and which changes no sound (a host without
    // setDirty may take no values-changed restart for a change: Qtractor); a values-changed restart
    // without such a parameter. Once until the host next takes the state (StateSaved).
    void MarkDirty();
    void StateSaved() { mDirtyTold.store(false); }
    // The value an edit of CurrentValueEdit carries, read as the edit reaches the host.
    using CurrentValue = std::function<Steinberg::Vst::ParamValue(Steinberg::Vst::ParamID)>;
    void SetCurrentValueSource(CurrentValue source) { mCurrentValue = std::move(source); }
    // The value the host should hold of a parameter now: an edit that waited goes out with it, not
    // with the value it was made with (a host takes an edit's value as the plug-in's and may hand it
    // back: an older one would undo what came since). Set before the handler.
    void SetHostValueSource(CurrentValue source) { mHostValue = std::move(source); }
    // What the host holds of the values: told of each value an edit hands it, and asked at each
    // values-changed restart whether any value differs from what it holds. A restart that would tell
    // the host nothing goes without that flag (a host re-reading every value at it copies the plug-in's
    // over a set of its own still under way: JUCE 7's). Set before the handler.
    using ValueHeld = std::function<void(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue)>;
    void SetHostCopy(ValueHeld held, std::function<bool()> stale)
    {
        mValueHeld = std::move(held);
        mHostCopyStale = std::move(stale);
    }
    // The plug-in moved values by itself (a preset it loads): a values-changed restart goes out whatever
    // the host reads before it does. The host could not know when the values were in: what it read
    // meanwhile was for a use of its own (a display, a check), not its copy. After a call of the host's
    // own (a state it hands over) it may read back instead: restartComponent. Other restart flags
    // (also) go with it.
    void TellOwnValueChanges(Steinberg::int32 also = 0);
    // The parameter whose edit marks a host's session changed (MarkDirty); set before the handler.
    void SetDirtyMarkParameter(Steinberg::Vst::ParamID id) { mDirtyMarkId = id; }
    // Tells the host of a parameter the plug-in moved by itself: one edit with the value the parameter
    // holds when the host takes it. One waits per parameter: a later move only makes the waiting edit
    // carry a newer value. withGesture (no gesture of the user's is open on it): the edit joins the
    // parameter's controller gesture, begun with its first move and ended once it rests (kRest), as a
    // hand moves a controller: a Touch lane holds the whole move and returns only after it.
    void CurrentValueEdit(Steinberg::Vst::ParamID id, bool withGesture);
    // Tells the host of a value the audio path applied, as the host hands it to the controller on its
    // own thread (the block's output parameter change come back): one edit with that value, in the
    // parameter's controller gesture as above. Hosts record edits, not output changes. Only on the
    // host's thread; it goes out as the host's call ends.
    void ToldValueEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value, bool withGesture);
    // How long a controller rests before its gesture ends.
    static constexpr std::chrono::milliseconds kRest{300};
    // Controller gestures begun at the host and not ended yet.
    bool HasRestingGestures() const;
    bool OnHostsThread() const;

    //---IComponentHandler
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    //---FUnknown: lives as long as its controller; the references the SDK base takes do not own it.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Edits that wait at most; beyond, edits are dropped and the host re-reads every value instead.
    static constexpr std::size_t kMaxWaitingEdits = 4096;

private:
    enum class EditKind { kBegin, kPerform, kEnd, kPerformCurrent, kDirty, kPerformTold };
    struct Edit {
        EditKind kind;
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
    };

    void Queue(const Edit& edit);
    // The controller gesture of id is open (begun now unless it was) and moved now.
    void MoveInRestingGesture(Steinberg::Vst::ParamID id);
    // Queues the ends of the controller gestures at rest (of all of them with every).
    void EndRestingGestures(bool every);
    // Asks the message loop for a turn once the controllers may rest.
    void ScheduleRestCheck();
    void QueueRestart(Steinberg::int32 flags);
    // With the queue's mutex held: asks the loop for a turn that hands over what waits.
    void RequestDeliveryLocked();
    // In the plug-in's turn: hands over what waits, then (when given) one call of the caller's.
    // What a hand-over takes: everything; the edits and marks (restarts stay); the edits alone
    // (terminate: restarts and marks are no news to a host letting the plug-in go).
    enum class Take { kAll, kEditsAndMarks, kEditsAtTerminate };
    void Deliver(const std::function<Steinberg::tresult(Steinberg::Vst::IComponentHandler&)>& then = nullptr,
                 Steinberg::tresult* result = nullptr, Take take = Take::kAll);
    void Hand(Steinberg::Vst::IComponentHandler& host, const Edit& edit);
    // In the plug-in's turn: what waited goes first, then the call; answers the host's result.
    Steinberg::tresult DeliverInTurn(const std::function<Steinberg::tresult(Steinberg::Vst::IComponentHandler&)>& call);
    void TellDirty(Steinberg::Vst::IComponentHandler& host);
    Steinberg::tresult PerformCurrent(Steinberg::Vst::IComponentHandler& host, Steinberg::Vst::ParamID id);
    Steinberg::tresult Perform(Steinberg::Vst::IComponentHandler& host, Steinberg::Vst::ParamID id,
                               Steinberg::Vst::ParamValue value);
    // flags without the values flag when the host's copy holds every value already, unless an own
    // change of the plug-in's owes it (TellOwnValueChanges).
    Steinberg::int32 NeededRestart(Steinberg::int32 flags, bool owed = false) const;

    mutable std::mutex mMutex; // the queue and the handler (never held while the host is called)
    Steinberg::Vst::IComponentHandler* mHost = nullptr;
    std::atomic<std::uint64_t> mGeneration{0}; // counts SetHost: a hand-over of an older handler stops
    std::atomic<std::thread::id> mHostThread{};
    bool mDelivering = false; // a hand-over runs (on the host's thread; the host may call back in)
    std::vector<Edit> mEdits;
    // Gestures whose begin the bound dropped: their edits and end are dropped too, until SetHost.
    std::vector<Steinberg::Vst::ParamID> mDroppedBegins;
    Steinberg::int32 mRestartFlags = 0;
    bool mValuesOwed = false; // an own change of the values: the values flag goes out
    bool mAttached = false; // a host handler is set
    std::atomic<bool> mPending{false};
    std::atomic<bool> mPosted{false};
    std::atomic<bool> mRestCheckPosted{false};
    std::atomic<bool> mAnyThread{false};
    // Controller gestures begun at the host, each with the moment its parameter last moved.
    std::vector<std::pair<Steinberg::Vst::ParamID, std::chrono::steady_clock::time_point>> mResting;
    std::atomic<bool> mDirtyTold{false};
    std::atomic<bool> mStateHandedOver{false}; // until a set of the host's own or a turn of its loop

    CurrentValue mCurrentValue; // set before the host's handler
    CurrentValue mHostValue;    // likewise
    ValueHeld mValueHeld;       // likewise
    std::function<bool()> mHostCopyStale; // likewise
    Steinberg::Vst::ParamID mDirtyMarkId = Steinberg::Vst::kNoParamId; // likewise
};

} // namespace Ondrel::WrapperLib
