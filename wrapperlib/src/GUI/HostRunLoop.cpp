#include "GUI/HostRunLoop.h"

#include "VST3/host/MessageLoopTurn.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/gui/iplugview.h"

#include "GUI/XQueuedEvents.h"

#include "basics/JuceLinuxEventLoopInternal.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Ondrel::WrapperLib {
namespace {

using Steinberg::Linux::IEventHandler;
using Steinberg::Linux::IRunLoop;

// Registered with one host run loop at a time; every fd JUCE watches is handed to it.
class RunLoopHandler : public IEventHandler, private juce::LinuxEventLoopInternal::Listener {
public:
    bool Attach(Steinberg::IPlugFrame* frame)
    {
        IRunLoop* offered = nullptr;
        if (frame == nullptr || frame->queryInterface(IRunLoop::iid, reinterpret_cast<void**>(&offered))
                                        != Steinberg::kResultOk
            || offered == nullptr)
            return false;
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        // The reference the query gave is kept until the frame's editor leaves.
        mAttached.push_back(Attachment{frame, offered});
        if (mAttached.size() == 1) {
            PluginMessageThread::AttachHostLoop();
            juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
            UseLoop(offered);
        }
        return true;
    }

    void Detach(Steinberg::IPlugFrame* frame)
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        const auto found = std::find_if(mAttached.begin(), mAttached.end(),
                                        [frame](const Attachment& attached) { return attached.mFrame == frame; });
        if (found == mAttached.end())
            return;
        IRunLoop* leaving = found->mLoop;
        mAttached.erase(found);
        // The descriptors leave a loop that may go with its frame, for the next editor's.
        if (leaving == mLoop)
            UseLoop(mAttached.empty() ? nullptr : mAttached.front().mLoop);
        leaving->release();
        if (mAttached.empty()) {
            juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this);
            PluginMessageThread::DetachHostLoop();
        }
    }

    void DetachAll()
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        while (!mAttached.empty())
            Detach(mAttached.back().mFrame);
    }

    int Users()
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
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
            std::lock_guard<std::recursive_mutex> lock(mMutex);
            connections = mXConnections;
        }
        XQueuedEvents::Handle(connections, handled);
    }

    // JUCE opened or closed a descriptor (its X connection opens with the first window).
    void fdCallbacksChanged() override
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        if (mLoop == nullptr)
            return;
        mLoop->unregisterEventHandler(this);
        RegisterFds();
    }

    // The descriptors registered with loop only (none for null).
    void UseLoop(IRunLoop* loop)
    {
        if (mLoop != nullptr)
            mLoop->unregisterEventHandler(this);
        mLoop = loop;
        if (mLoop != nullptr)
            RegisterFds();
    }

    void RegisterFds()
    {
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            mLoop->registerEventHandler(this, fd);
        mXConnections = XQueuedEvents::Connections();
    }

    std::recursive_mutex mMutex;
    IRunLoop* mLoop = nullptr; // the loop the descriptors are registered with
    std::vector<Attachment> mAttached;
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
