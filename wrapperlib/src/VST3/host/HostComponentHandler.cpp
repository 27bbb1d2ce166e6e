#include "HostComponentHandler.h"

#include "GUI/HostRunLoop.h"

#include <juce_events/juce_events.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace Ondrel::WrapperLib {

// A descriptor of ours in the host's run loop: readable when calls wait, handled on the host's thread.
class HostComponentHandler::Waker : public Steinberg::Linux::IEventHandler {
public:
    explicit Waker(HostComponentHandler& owner) : mOwner(owner), mFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Waker()
    {
        if (mFd >= 0)
            close(mFd);
    }
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

    int Fd() const { return mFd; }
    void Wake()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(mFd, &one, sizeof(one));
    }

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) override
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(mFd, &count, sizeof(count));
        mOwner.DeliverPending();
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IEventHandler::iid)
            || Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid)) {
            *obj = static_cast<Steinberg::Linux::IEventHandler*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    HostComponentHandler& mOwner;
    int mFd;
};

HostComponentHandler::HostComponentHandler() = default;

// The host's handler is released at terminate (SetHost(nullptr)), as the SDK's controller does: a
// controller destroyed without terminate may outlive its host's handler.
HostComponentHandler::~HostComponentHandler()
{
    DetachRunLoop();
}

bool HostComponentHandler::OnHostThread() const
{
    return std::this_thread::get_id() == mHostThread.load(std::memory_order_acquire);
}

void HostComponentHandler::SetHost(Steinberg::Vst::IComponentHandler* host, Steinberg::FUnknown* hostContext)
{
    if (host == mHost && host != nullptr && OnHostThread())
        return;
    DetachRunLoop();
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mEdits.clear();
        mDroppedBegins.clear();
        mRestartFlags.store(0);
        mDirty.store(false);
        mDirtyTold.store(false);
        mPending.store(false, std::memory_order_release);
        mAttached = host != nullptr;
    }
    // Held as the SDK's controller holds its handler.
    if (host != nullptr)
        host->addRef();
    if (mHost != nullptr)
        mHost->release();
    mHost = host;
    mHostContext = host != nullptr ? hostContext : nullptr;
    mHostThread.store(host != nullptr ? std::this_thread::get_id() : std::thread::id{}, std::memory_order_release);
    if (host != nullptr)
        AttachRunLoop();
}

bool HostComponentHandler::HasHost() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mAttached;
}

bool HostComponentHandler::UsesHostRunLoop() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mRunLoop != nullptr;
}

void HostComponentHandler::AttachRunLoop()
{
    // Ardour's handler answers for its run loop, VST 3's host context may; JUCE's and Qtractor's
    // offer theirs to an editor's frame only.
    Steinberg::Linux::IRunLoop* loop = nullptr;
    for (Steinberg::FUnknown* offerer : {static_cast<Steinberg::FUnknown*>(mHost), mHostContext}) {
        if (offerer != nullptr
            && offerer->queryInterface(Steinberg::Linux::IRunLoop::iid, reinterpret_cast<void**>(&loop))
                   == Steinberg::kResultOk
            && loop != nullptr)
            break;
        loop = nullptr;
    }
    if (loop == nullptr)
        return;
    auto waker = std::make_unique<Waker>(*this);
    if (waker->Fd() < 0 || loop->registerEventHandler(waker.get(), waker->Fd()) != Steinberg::kResultOk) {
        loop->release();
        return;
    }
    const std::lock_guard<std::mutex> lock(mMutex);
    mWaker = std::move(waker);
    mRunLoop = loop;
}

void HostComponentHandler::DetachRunLoop()
{
    std::unique_ptr<Waker> waker;
    Steinberg::Linux::IRunLoop* loop = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        waker = std::move(mWaker);
        loop = mRunLoop;
        mRunLoop = nullptr;
    }
    if (loop == nullptr)
        return;
    loop->unregisterEventHandler(waker.get());
    loop->release();
}

void HostComponentHandler::DeliverPending()
{
    if (!mPending.load(std::memory_order_acquire) || mDelivering || mHost == nullptr || !OnHostThread())
        return;
    mDelivering = true;
    // Ardour offers its run loop once its first editor was open: asked again until one comes.
    if (!UsesHostRunLoop())
        AttachRunLoop();
    // What the host does in its handling may make more wait (a later round takes it), within bounds.
    for (int round = 0; round < 4 && mPending.load(std::memory_order_acquire); ++round) {
        std::vector<Edit> edits;
        Steinberg::int32 flags = 0;
        bool dirty = false;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            edits.swap(mEdits);
            mDroppedBegins.clear();
            flags = mRestartFlags.exchange(0);
            dirty = mDirty.exchange(false);
            mPending.store(false, std::memory_order_release);
            mPosted.store(false);
        }
        for (const Edit& edit : edits) {
            switch (edit.kind) {
            case EditKind::kBegin:
                mHost->beginEdit(edit.id);
                break;
            case EditKind::kPerform:
                mHost->performEdit(edit.id, edit.value);
                break;
            case EditKind::kEnd:
                mHost->endEdit(edit.id);
                break;
            case EditKind::kPerformCurrent:
                PerformCurrent(edit.id);
                break;
            }
        }
        if (flags != 0)
            mHost->restartComponent(flags);
        if (dirty)
            TellDirty();
    }
    mDelivering = false;
}

void HostComponentHandler::MarkDirty()
{
    if (mDirtyTold.exchange(true))
        return;
    if (!OnHostThread()) {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (!mAttached)
            return;
        mDirty.store(true);
        RequestDeliveryLocked();
        return;
    }
    DeliverPending();
    if (mHost != nullptr)
        TellDirty();
}

void HostComponentHandler::TellDirty()
{
    Steinberg::Vst::IComponentHandler2* second = nullptr;
    if (mHost->queryInterface(Steinberg::Vst::IComponentHandler2::iid, reinterpret_cast<void**>(&second))
            == Steinberg::kResultOk
        && second != nullptr) {
        second->setDirty(true);
        second->release();
        return;
    }
    // A host without the second handler records an edit as a change of its session: one that moves
    // nothing. With no parameter for it, a values-changed restart (some hosts take that for a change).
    if (mDirtyMarkId != Steinberg::Vst::kNoParamId && mCurrentValue) {
        mHost->beginEdit(mDirtyMarkId);
        PerformCurrent(mDirtyMarkId);
        mHost->endEdit(mDirtyMarkId);
        return;
    }
    mHost->restartComponent(Steinberg::Vst::kParamValuesChanged);
}

void HostComponentHandler::Queue(const Edit& edit)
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
    const auto dropped = std::find(mDroppedBegins.begin(), mDroppedBegins.end(), edit.id);
    if (edit.kind == EditKind::kEnd && dropped != mDroppedBegins.end()) {
        mDroppedBegins.erase(dropped);
        return;
    }
    // An end always follows its queued begin; beyond the bound the host re-reads the values instead.
    if (mEdits.size() >= kMaxWaitingEdits && edit.kind != EditKind::kEnd) {
        if (edit.kind == EditKind::kBegin)
            mDroppedBegins.push_back(edit.id);
        mRestartFlags.fetch_or(Steinberg::Vst::kParamValuesChanged);
    } else {
        mEdits.push_back(edit);
    }
    RequestDeliveryLocked();
}

void HostComponentHandler::QueueRestart(Steinberg::int32 flags)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mAttached)
        return;
    mRestartFlags.fetch_or(flags);
    RequestDeliveryLocked();
}

void HostComponentHandler::RequestDeliveryLocked()
{
    mPending.store(true, std::memory_order_release);
    if (mWaker != nullptr) {
        mWaker->Wake();
        return;
    }
    // An editor's frame has the host's thread run JUCE's loop: a message reaches that thread.
    if (HostRunLoop::AttachedCount() > 0 && !mPosted.exchange(true)) {
        std::weak_ptr<HostComponentHandler> self = weak_from_this();
        juce::MessageManager::callAsync([self] {
            if (const auto handler = self.lock()) {
                handler->mPosted.store(false);
                handler->DeliverPending();
            }
        });
    }
}

Steinberg::tresult PLUGIN_API HostComponentHandler::beginEdit(Steinberg::Vst::ParamID id)
{
    if (!OnHostThread()) {
        Queue({EditKind::kBegin, id, 0.0});
        return Steinberg::kResultOk;
    }
    DeliverPending();
    return mHost != nullptr ? mHost->beginEdit(id) : Steinberg::kResultFalse;
}

Steinberg::tresult PLUGIN_API HostComponentHandler::performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)
{
    if (!OnHostThread()) {
        Queue({EditKind::kPerform, id, value});
        return Steinberg::kResultOk;
    }
    DeliverPending();
    return mHost != nullptr ? mHost->performEdit(id, value) : Steinberg::kResultFalse;
}

Steinberg::tresult HostComponentHandler::PerformCurrent(Steinberg::Vst::ParamID id)
{
    if (mHost == nullptr || !mCurrentValue)
        return Steinberg::kResultFalse;
    return mHost->performEdit(id, mCurrentValue(id));
}

void HostComponentHandler::CurrentValueEdit(Steinberg::Vst::ParamID id, bool withGesture)
{
    if (OnHostThread()) {
        DeliverPending();
        if (mHost == nullptr)
            return;
        if (withGesture)
            mHost->beginEdit(id);
        PerformCurrent(id);
        if (withGesture)
            mHost->endEdit(id);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        const auto waiting = std::find_if(mEdits.begin(), mEdits.end(), [id](const Edit& edit) {
            return edit.kind == EditKind::kPerformCurrent && edit.id == id;
        });
        if (waiting != mEdits.end())
            return;
    }
    if (withGesture)
        Queue({EditKind::kBegin, id, 0.0});
    Queue({EditKind::kPerformCurrent, id, 0.0});
    if (withGesture)
        Queue({EditKind::kEnd, id, 0.0});
}

Steinberg::tresult PLUGIN_API HostComponentHandler::endEdit(Steinberg::Vst::ParamID id)
{
    if (!OnHostThread()) {
        Queue({EditKind::kEnd, id, 0.0});
        return Steinberg::kResultOk;
    }
    DeliverPending();
    return mHost != nullptr ? mHost->endEdit(id) : Steinberg::kResultFalse;
}

Steinberg::tresult PLUGIN_API HostComponentHandler::restartComponent(Steinberg::int32 flags)
{
    if (!OnHostThread()) {
        QueueRestart(flags);
        return Steinberg::kResultOk;
    }
    DeliverPending();
    return mHost != nullptr ? mHost->restartComponent(flags) : Steinberg::kResultFalse;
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
