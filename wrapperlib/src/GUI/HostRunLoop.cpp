#include "GUI/HostRunLoop.h"

#include "VST3/host/MessageLoopTurn.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/gui/iplugview.h"

#include "GUI/XQueuedEvents.h"

#include "basics/JuceLinuxEventLoopInternal.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Ondrel::WrapperLib {
namespace {

using Steinberg::Linux::IEventHandler;
using Steinberg::Linux::IRunLoop;

// Registered with one host run loop at a time; every fd JUCE watches is handed to it.
// The host is called with no lock of the plug-in held: its loop may hand our call to a thread
// of its own that calls the plug-in meanwhile. One thread at a time brings the registrations in
// line with the attached editors; a change made from inside one of its calls is taken up by it.
class RunLoopHandler : public IEventHandler, private juce::LinuxEventLoopInternal::Listener {
public:
    bool Attach(Steinberg::IPlugFrame* frame)
    {
        IRunLoop* offered = nullptr;
        if (frame == nullptr || frame->queryInterface(IRunLoop::iid, reinterpret_cast<void**>(&offered))
                                        != Steinberg::kResultOk
            || offered == nullptr)
            return false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // The reference the query gave is kept until the frame's editor leaves.
            mAttached.push_back(Attachment{frame, offered});
        }
        Reconcile(Turn::TakenUpByAPassUnderWay);
        return true;
    }

    void Detach(Steinberg::IPlugFrame* frame)
    {
        IRunLoop* leaving = nullptr;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            const auto found = std::find_if(mAttached.begin(), mAttached.end(),
                                            [frame](const Attachment& attached) { return attached.mFrame == frame; });
            if (found == mAttached.end())
                return;
            leaving = found->mLoop;
            mAttached.erase(found);
        }
        // The descriptors leave a loop that may go with its frame, for the next editor's.
        Reconcile(Turn::AwaitedFromAnotherThread);
        leaving->release();
    }

    void DetachAll()
    {
        for (;;) {
            Steinberg::IPlugFrame* frame = nullptr;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (mAttached.empty())
                    return;
                frame = mAttached.back().mFrame;
            }
            Detach(frame);
        }
    }

    int Users()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return static_cast<int>(mAttached.size());
    }

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override
    {
        // A JUCE already shut down has nothing to read (and is not started again from here).
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager == nullptr)
            return;
        if (!messageManager->isThisTheMessageThread())
            messageManager->setCurrentThreadAsMessageThread();
        // The host lends its loop: what JUCE's loop runs now is the plug-in's own turn.
        const MessageLoopTurn turn;
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
        HandleQueuedXEvents(fd);
    }

    // Lives as long as the module: the host's references do not own it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
    Steinberg::uint32 PLUGIN_API release() override { return 1000; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, IEventHandler::iid)
            || Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid)) {
            *obj = static_cast<IEventHandler*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

private:
    struct Attachment {
        Steinberg::IPlugFrame* mFrame;
        IRunLoop* mLoop;
    };

    void HandleQueuedXEvents(Steinberg::Linux::FileDescriptor handled)
    {
        std::vector<int> connections;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            connections = mXConnections;
        }
        XQueuedEvents::Handle(connections, handled);
    }

    // JUCE opened or closed a descriptor (its X connection opens with the first window).
    void fdCallbacksChanged() override
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mFdsVersion;
        }
        Reconcile(Turn::TakenUpByAPassUnderWay);
    }

    IRunLoop* WantedLoop() const { return mAttached.empty() ? nullptr : mAttached.front().mLoop; }

    enum class Turn {
        TakenUpByAPassUnderWay, // a pass running on another thread takes the change up
        AwaitedFromAnotherThread, // returns once the change is made (a loop may go with its frame)
    };

    // Brings JUCE's descriptors to the earliest attached editor's loop only, one host call at a
    // time and each outside the lock. A pass running on this thread (the change came from inside
    // one of its calls) always takes the change up.
    void Reconcile(Turn turn)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        const auto self = std::this_thread::get_id();
        if (mReconciler == self || (mReconciler != std::thread::id() && turn == Turn::TakenUpByAPassUnderWay))
            return;
        mIdle.wait(lock, [this] { return mReconciler == std::thread::id(); });
        mReconciler = self;
        for (;;) {
            const bool wanted = !mAttached.empty();
            if (wanted && !mListening) {
                // The private thread stops before a host's loop can call us.
                lock.unlock();
                PluginMessageThread::AttachHostLoop();
                juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
                lock.lock();
                mListening = true;
            } else if (mRegistered != nullptr && (mRegistered != WantedLoop() || mRegisteredVersion != mFdsVersion)) {
                IRunLoop* loop = mRegistered;
                lock.unlock();
                loop->unregisterEventHandler(this);
                loop->release();
                lock.lock();
                mRegistered = nullptr;
                mXConnections.clear();
            } else if (mRegistered == nullptr && WantedLoop() != nullptr) {
                IRunLoop* loop = WantedLoop();
                const int version = mFdsVersion;
                lock.unlock();
                loop->addRef();
                for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                    loop->registerEventHandler(this, fd);
                auto connections = XQueuedEvents::Connections();
                lock.lock();
                mRegistered = loop;
                mRegisteredVersion = version;
                mXConnections = std::move(connections);
            } else if (!wanted && mListening) {
                // The private thread takes the loop back once no host loop can call us.
                lock.unlock();
                juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this);
                PluginMessageThread::DetachHostLoop();
                lock.lock();
                mListening = false;
            } else {
                break;
            }
        }
        mReconciler = std::thread::id();
        lock.unlock();
        mIdle.notify_all();
    }

    std::mutex mMutex;
    std::condition_variable mIdle;
    std::thread::id mReconciler; // the thread calling the host's loop now
    std::vector<Attachment> mAttached;
    bool mListening = false; // JUCE's descriptors are watched for a host loop
    int mFdsVersion = 0; // counts JUCE's changes to its descriptors
    IRunLoop* mRegistered = nullptr; // the loop the descriptors are registered with (one reference held)
    int mRegisteredVersion = 0;
    // The registered descriptors that connect JUCE to the X server.
    std::vector<int> mXConnections;
};

RunLoopHandler& Handler()
{
    static RunLoopHandler handler;
    return handler;
}

} // namespace

bool HostRunLoop::Attach(Steinberg::IPlugFrame* frame)
{
    return Handler().Attach(frame);
}

void HostRunLoop::Detach(Steinberg::IPlugFrame* frame)
{
    Handler().Detach(frame);
}

void HostRunLoop::DetachAll()
{
    Handler().DetachAll();
}

int HostRunLoop::AttachedCount()
{
    return Handler().Users();
}

} // namespace Ondrel::WrapperLib
