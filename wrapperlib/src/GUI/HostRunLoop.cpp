#include "GUI/HostRunLoop.h"

#include "VST3/PluginMessageThread.h"

#include "pluginterfaces/gui/iplugview.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <string_view>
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
    // A round trip to the X server made meanwhile (a timer asking where the pointer is, for one)
    // reads the events that came in the meantime into Xlib's own queue, and no descriptor wakes the
    // host's loop for them: a drag's last moves and its release would wait for the next input.
    // JUCE's handler of its X connection takes what Xlib holds and returns at once when nothing waits.
    void HandleQueuedXEvents(Steinberg::Linux::FileDescriptor handled)
    {
        std::vector<int> connections;
        {
            std::lock_guard<std::recursive_mutex> lock(mMutex);
            connections = mXConnections;
        }
        for (const int connection : connections)
            if (connection != handled)
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
    }

    // Whether the descriptor is a connection to an X server: a local socket under ".X11-unix" (named
    // or abstract) or a network one (a remote display).
    static bool IsXServerConnection(int fd)
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        if (address.ss_family == AF_INET || address.ss_family == AF_INET6)
            return true;
        if (address.ss_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
            return false;
        const auto* local = reinterpret_cast<const sockaddr_un*>(&address);
        const std::string_view path(local->sun_path, length - offsetof(sockaddr_un, sun_path));
        return path.find(".X11-unix") != std::string_view::npos;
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
        mXConnections.clear();
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds()) {
            mLoop->registerEventHandler(this, fd);
            if (IsXServerConnection(fd))
                mXConnections.push_back(fd);
        }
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
