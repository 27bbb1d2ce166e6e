#include "HostComponentHandler.h"

#include "MessageLoopTurn.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <utility>

namespace Ondrel::WrapperLib {

using Steinberg::Vst::IComponentHandler;

HostComponentHandler::HostComponentHandler() = default;

// The host's handler is released at terminate (SetHost(nullptr)), as the SDK's controller does: a
// controller destroyed without terminate may outlive its host's handler.
HostComponentHandler::~HostComponentHandler() = default;

void HostComponentHandler::SetHost(IComponentHandler* host)
{
    // Held as the SDK's controller holds its handler; the host's reference counting runs outside the
    // lock, as every call into the host.
    if (host != nullptr)
        host->addRef();
    IComponentHandler* previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (host != nullptr && host == mHost) {
            previous = host; // the extra reference
        } else {
            mEdits.clear();
            mDroppedBegins.clear();
            mResting.clear(); // the gestures the previous handler heard begin end with it
            mRestartFlags = 0;
            mValuesOwed = false;
            mDirtyTold.store(false);
            mPending.store(false, std::memory_order_release);
            mAttached = host != nullptr;
            previous = mHost;
            mHost = host;
            mGeneration.fetch_add(1, std::memory_order_acq_rel);
        }
        if (host != nullptr)
            mHostThread.store(std::this_thread::get_id());
    }
    if (previous != nullptr)
        previous->release();
}

bool HostComponentHandler::HasHost() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mAttached;
}

bool HostComponentHandler::OnHostsThread() const
{
    return std::this_thread::get_id() == mHostThread.load();
}

bool HostComponentHandler::IsHostsTurn() const
{
    return MessageLoopTurn::IsOwn() && (OnHostsThread() || mAnyThread.load());
}

void HostComponentHandler::TakeTurn()
{
    if (!MessageLoopTurn::IsOwn())
        return;
    EndRestingGestures(false);
    if (IsHostsTurn() && mPending.load(std::memory_order_acquire))
        Deliver();
    if (HasRestingGestures())
        ScheduleRestCheck();
}

bool HostComponentHandler::HasRestingGestures() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return !mResting.empty();
}

void HostComponentHandler::MoveInRestingGesture(Steinberg::Vst::ParamID id)
{
    bool begin = false;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (!mAttached)
            return;
        const auto now = std::chrono::steady_clock::now();
        const auto open = std::find_if(mResting.begin(), mResting.end(), [id](const auto& entry) { return entry.first == id; });
        if (open != mResting.end()) {
            open->second = now;
        } else {
            mResting.emplace_back(id, now);
            begin = true;
        }
    }
    if (begin)
        Queue({EditKind::kBegin, id, 0.0});
    ScheduleRestCheck();
}

void HostComponentHandler::EndRestingGestures(bool every)
{
    std::vector<Steinberg::Vst::ParamID> ending;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        const auto now = std::chrono::steady_clock::now();
        const auto rests = [&](const auto& entry) { return every || now - entry.second >= kRest; };
        for (const auto& entry : mResting)
            if (rests(entry))
                ending.push_back(entry.first);
        mResting.erase(std::remove_if(mResting.begin(), mResting.end(), rests), mResting.end());
    }
    for (const Steinberg::Vst::ParamID id : ending)
        Queue({EditKind::kEnd, id, 0.0});
}

void HostComponentHandler::ScheduleRestCheck()
{
    if (mRestCheckPosted.exchange(true))
        return;
    std::weak_ptr<HostComponentHandler> self = weak_from_this();
    // A timer of the message loop's: a turn once the controllers may rest.
    const bool posted = juce::MessageManager::callAsync([self] {
        juce::Timer::callAfterDelay(static_cast<int>(kRest.count()) + 20, [self] {
            if (const auto handler = self.lock()) {
                handler->mRestCheckPosted.store(false);
                handler->TakeTurn();
            }
        });
    });
    if (!posted)
        mRestCheckPosted.store(false);
}

void HostComponentHandler::HostCallEnded(bool hostsOwnChange, bool loadsPreset)
{
    if (!OnHostsThread() || MessageLoopTurn::InHostCall() || MessageLoopTurn::CallsHost())
        return;
    if (loadsPreset)
        mStateHandedOver.store(true);
    else if (hostsOwnChange)
        mStateHandedOver.store(false);
    if (!mPending.load(std::memory_order_acquire))
        return;
    Deliver(nullptr, nullptr, mStateHandedOver.load() ? Take::kEditsAndMarks : Take::kAll);
}

Steinberg::tresult HostComponentHandler::DeliverInTurn(const std::function<Steinberg::tresult(IComponentHandler&)>& call)
{
    Steinberg::tresult result = Steinberg::kResultFalse;
    Deliver(call, &result);
    return result;
}

void HostComponentHandler::HandOverEditsAtTerminate()
{
    // From inside terminate: only on the host's thread (the handler goes with this call). No controller
    // gesture stays open at the host either.
    if (!OnHostsThread())
        return;
    EndRestingGestures(true);
    Deliver(nullptr, nullptr, Take::kEditsAtTerminate);
}

void HostComponentHandler::HandOverEditsAsEditorLeaves()
{
    // An editor's removal is the host's UI-thread call, as endEdit is; the hosts end a gesture there
    // without a lock of theirs (Ardour's and JUCE's endEdit only tell the parameter, Qtractor's does
    // nothing). Another thread's removal leaves the edits to the host's next call.
    if (!OnHostsThread() || MessageLoopTurn::CallsHost() || !mPending.load(std::memory_order_acquire))
        return;
    Deliver(nullptr, nullptr, Take::kEditsAndMarks);
}

void HostComponentHandler::Deliver(const std::function<Steinberg::tresult(IComponentHandler&)>& then,
                                   Steinberg::tresult* result, Take take)
{
    const bool editsOnly = take != Take::kAll;
    const bool marks = take != Take::kEditsAtTerminate;
    if (take == Take::kAll)
        mStateHandedOver.store(false);
    IComponentHandler* host = nullptr;
    std::uint64_t generation = 0;
    std::vector<Edit> edits;
    Steinberg::int32 flags = 0;
    bool owed = false;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // A host that calls back in while it is handed something is no turn of ours (CallingHost): what
        // that makes wait goes in a later turn.
        if (mDelivering || mHost == nullptr)
            return;
        mDelivering = true;
        host = mHost;
        generation = mGeneration.load(std::memory_order_acquire);
        edits.swap(mEdits);
        flags = editsOnly ? 0 : mRestartFlags;
        mRestartFlags = editsOnly ? mRestartFlags : 0;
        owed = !editsOnly && std::exchange(mValuesOwed, false);
        mPending.store(editsOnly && mRestartFlags != 0, std::memory_order_release);
    }
    // Kept alive for the hand-over, whatever the host does with its handler meanwhile.
    host->addRef();
    {
        const MessageLoopTurn::CallingHost callingHost;
        // A handler taken back meanwhile (the host called back in) hears nothing more.
        const auto current = [&] { return mGeneration.load(std::memory_order_acquire) == generation; };
        for (const Edit& edit : edits) {
            if (!current())
                break;
            if (marks || edit.kind != EditKind::kDirty)
                Hand(*host, edit);
        }
        flags = NeededRestart(flags, owed);
        if (flags != 0 && current())
            host->restartComponent(flags);
        if (then && current()) {
            const Steinberg::tresult answer = then(*host);
            if (result != nullptr)
                *result = answer;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mDelivering = false;
    }
    host->release();
}

void HostComponentHandler::Hand(IComponentHandler& host, const Edit& edit)
{
    switch (edit.kind) {
    case EditKind::kBegin:
        host.beginEdit(edit.id);
        break;
    case EditKind::kPerform:
        Perform(host, edit.id, mHostValue ? mHostValue(edit.id) : edit.value);
        break;
    case EditKind::kEnd:
        host.endEdit(edit.id);
        break;
    case EditKind::kPerformCurrent:
        PerformCurrent(host, edit.id);
        break;
    case EditKind::kDirty:
        TellDirty(host);
        break;
    case EditKind::kPerformTold:
        Perform(host, edit.id, edit.value);
        break;
    }
}

void HostComponentHandler::MarkDirty()
{
    if (mDirtyTold.exchange(true))
        return;
    Queue({EditKind::kDirty, Steinberg::Vst::kNoParamId, 0.0});
}

void HostComponentHandler::TellDirty(IComponentHandler& host)
{
    Steinberg::Vst::IComponentHandler2* second = nullptr;
    if (host.queryInterface(Steinberg::Vst::IComponentHandler2::iid, reinterpret_cast<void**>(&second))
            == Steinberg::kResultOk
        && second != nullptr) {
        second->setDirty(true);
        second->release();
        return;
    }
    // A host without the second handler records an edit as a change of its session: one that moves
    // nothing. With no parameter for it, a values-changed restart (some hosts take that for a change):
    // a mark of its own, sent whatever the host's copy holds.
    if (mDirtyMarkId != Steinberg::Vst::kNoParamId && mCurrentValue) {
        host.beginEdit(mDirtyMarkId);
        PerformCurrent(host, mDirtyMarkId);
        host.endEdit(mDirtyMarkId);
        return;
    }
    host.restartComponent(Steinberg::Vst::kParamValuesChanged);
}

void HostComponentHandler::Queue(const Edit& edit)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (!mAttached)
            return;
        // A run of values of one parameter: the host needs the last.
        if (edit.kind == EditKind::kPerform && !mEdits.empty() && mEdits.back().kind == EditKind::kPerform
            && mEdits.back().id == edit.id) {
            mEdits.back().value = edit.value;
            return;
        }
        // Inside a gesture whose begin was dropped: its edits and its end go too (the values restart
        // asked for then tells the host the values).
        const auto dropped = std::find(mDroppedBegins.begin(), mDroppedBegins.end(), edit.id);
        if (dropped != mDroppedBegins.end() && edit.kind != EditKind::kDirty) {
            if (edit.kind == EditKind::kEnd)
                mDroppedBegins.erase(dropped);
            else if (edit.kind == EditKind::kBegin)
                mDroppedBegins.push_back(edit.id); // a nested begin: one more end to drop
            return;
        }
        // An end always follows its queued begin; beyond the bound the host re-reads the values instead.
        if (mEdits.size() >= kMaxWaitingEdits && edit.kind != EditKind::kEnd) {
            if (edit.kind == EditKind::kBegin)
                mDroppedBegins.push_back(edit.id);
            mRestartFlags |= Steinberg::Vst::kParamValuesChanged;
        } else {
            mEdits.push_back(edit);
        }
        RequestDeliveryLocked();
    }
    // In the host's turn it goes at once, after what waited.
    if (IsHostsTurn())
        Deliver();
}

void HostComponentHandler::QueueRestart(Steinberg::int32 flags)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mAttached)
        return;
    mRestartFlags |= flags;
    RequestDeliveryLocked();
}

void HostComponentHandler::RequestDeliveryLocked()
{
    mPending.store(true, std::memory_order_release);
    if (mPosted.exchange(true))
        return;
    std::weak_ptr<HostComponentHandler> self = weak_from_this();
    // No loop to post to (JUCE is not up): the next request asks again.
    const bool posted = juce::MessageManager::callAsync([self] {
        if (const auto handler = self.lock()) {
            handler->mPosted.store(false);
            // The host's run loop: its turn. The plug-in's own thread calls a host only where the host
            // takes calls from any thread: else what waits stays for the host's thread (HostCallEnded,
            // or its loop once an editor lends it).
            handler->TakeTurn();
        }
    });
    if (!posted)
        mPosted.store(false);
}

Steinberg::tresult PLUGIN_API HostComponentHandler::beginEdit(Steinberg::Vst::ParamID id)
{
    if (!IsHostsTurn()) {
        Queue({EditKind::kBegin, id, 0.0});
        return Steinberg::kResultOk;
    }
    return DeliverInTurn([id](IComponentHandler& host) { return host.beginEdit(id); });
}

Steinberg::tresult PLUGIN_API HostComponentHandler::performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)
{
    if (!IsHostsTurn()) {
        Queue({EditKind::kPerform, id, value});
        return Steinberg::kResultOk;
    }
    return DeliverInTurn([this, id, value](IComponentHandler& host) { return Perform(host, id, value); });
}

Steinberg::tresult HostComponentHandler::PerformCurrent(IComponentHandler& host, Steinberg::Vst::ParamID id)
{
    if (!mCurrentValue)
        return Steinberg::kResultFalse;
    return Perform(host, id, mCurrentValue(id));
}

Steinberg::tresult HostComponentHandler::Perform(IComponentHandler& host, Steinberg::Vst::ParamID id,
                                                 Steinberg::Vst::ParamValue value)
{
    if (mValueHeld)
        mValueHeld(id, value);
    return host.performEdit(id, value);
}

void HostComponentHandler::TellOwnValueChanges(Steinberg::int32 also)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (!mAttached)
            return;
        mRestartFlags |= Steinberg::Vst::kParamValuesChanged | also;
        mValuesOwed = true;
        RequestDeliveryLocked();
    }
    if (IsHostsTurn())
        Deliver();
}

Steinberg::int32 HostComponentHandler::NeededRestart(Steinberg::int32 flags, bool owed) const
{
    if ((flags & Steinberg::Vst::kParamValuesChanged) != 0 && !owed && mHostCopyStale && !mHostCopyStale())
        flags &= ~Steinberg::Vst::kParamValuesChanged;
    return flags;
}

void HostComponentHandler::CurrentValueEdit(Steinberg::Vst::ParamID id, bool withGesture)
{
    if (withGesture)
        MoveInRestingGesture(id);
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // An edit of this gesture's that waits carries the newer value as it goes.
        for (auto edit = mEdits.rbegin(); edit != mEdits.rend(); ++edit) {
            if (edit->id != id)
                continue;
            if (edit->kind == EditKind::kPerformCurrent)
                return;
            if (edit->kind == EditKind::kBegin || edit->kind == EditKind::kEnd)
                break;
        }
    }
    Queue({EditKind::kPerformCurrent, id, 0.0});
}

void HostComponentHandler::ToldValueEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value, bool withGesture)
{
    if (!OnHostsThread())
        return;
    if (withGesture)
        MoveInRestingGesture(id);
    Queue({EditKind::kPerformTold, id, value});
}

Steinberg::tresult PLUGIN_API HostComponentHandler::endEdit(Steinberg::Vst::ParamID id)
{
    if (!IsHostsTurn()) {
        Queue({EditKind::kEnd, id, 0.0});
        return Steinberg::kResultOk;
    }
    return DeliverInTurn([id](IComponentHandler& host) { return host.endEdit(id); });
}

Steinberg::tresult PLUGIN_API HostComponentHandler::restartComponent(Steinberg::int32 flags)
{
    if (!IsHostsTurn()) {
        QueueRestart(flags);
        return Steinberg::kResultOk;
    }
    return DeliverInTurn([this, flags](IComponentHandler& host) {
        const Steinberg::int32 needed = NeededRestart(flags);
        return needed != 0 ? host.restartComponent(needed) : Steinberg::kResultOk;
    });
}

Steinberg::tresult PLUGIN_API HostComponentHandler::queryInterface(const Steinberg::TUID iid, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IComponentHandler::iid)
        || Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid)) {
        *obj = static_cast<Steinberg::Vst::IComponentHandler*>(this);
        return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
}

} // namespace Ondrel::WrapperLib
