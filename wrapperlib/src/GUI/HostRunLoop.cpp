#include "GUI/HostRunLoop.h"

#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/gui/iplugview.h"

#include "GUI/XQueuedEvents.h"

#include "basics/JuceLinuxEventLoopInternal.h"

#include <vector>

#include <mutex>

namespace Ondrel::WrapperLib {
namespace {

using Steinberg::Linux::IEventHandler;
using Steinberg::Linux::IRunLoop;

// Registered once with the first host run loop; every fd JUCE watches is handed to it.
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
        if (mUsers++ == 0) {
            mLoop = offered; // the reference the query gave is kept
            PluginMessageThread::AttachHostLoop();
            juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
            RegisterFds();
        } else {
            offered->release(); // the first loop keeps serving every editor
        }
        return true;
    }

    void Detach()
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        if (mUsers == 0 || --mUsers > 0)
            return;
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this);
        mLoop->unregisterEventHandler(this);
        mLoop->release();
        mLoop = nullptr;
        PluginMessageThread::DetachHostLoop();
    }

    int Users()
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        return mUsers;
    }

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override
    {
        auto* messageManager = juce::MessageManager::getInstance();
        if (!messageManager->isThisTheMessageThread())
            messageManager->setCurrentThreadAsMessageThread();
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

    void RegisterFds()
    {
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            mLoop->registerEventHandler(this, fd);
        mXConnections = XQueuedEvents::Connections();
    }

    std::recursive_mutex mMutex;
    IRunLoop* mLoop = nullptr;
    int mUsers = 0;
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

void HostRunLoop::Detach()
{
    Handler().Detach();
}

int HostRunLoop::AttachedCount()
{
    return Handler().Users();
}

} // namespace Ondrel::WrapperLib
