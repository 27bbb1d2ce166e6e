#pragma once

#include "ControllerSetterTestSupport.h"

#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GUI/JucedBaseView.h"
#include "GUI/JucedViewComp.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/gui/iplugview.h"
#include <gtest/gtest.h>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
// Xlib's event names would hide JUCE's classes.
#undef KeyPress
#undef KeyRelease

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace EditorTest {

// A small GUI description: the root's size comes from its components node.
inline const char* const kGui = R"(<rootnode syntax_version="1">
  <components x="0" y="0" w="640" h="400" bg-color="#1E2A38">
    <smartcomponent title="Header" x="0" y="0" w="640" h="64" bg-color="#C8782A"/>
  </components>
</rootnode>)";

// An X window as the parent handle a host hands to IPlugView::attached.
inline void* Handle(Window window)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}

// Parameters added to the internal ones of a copy of the instrument's contents file.
inline void AddInternalParameters(const std::string& contentsFile, const std::string& added)
{
    std::ifstream in(contentsFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string anchor = "<internal>";
    const size_t at = text.find(anchor);
    if (at == std::string::npos)
        return;
    text.insert(at + anchor.size(), added);
    std::ofstream(contentsFile, std::ios::trunc) << text;
}

// The reserved parameters the editor writes, added to a copy of the instrument's
// contents file (the instrument itself declares only "GUI Size", replaced here by
// two sizes of the tests' own unless testSizes is false, and the keyboard's note
// run, added here when the file lacks it).
inline void AddEditorParameters(const std::string& contentsFile, bool testSizes = true)
{
    if (testSizes) {
        std::ifstream in(contentsFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t at = text.find("<param name=\"GUI Size\"");
        const size_t end = at == std::string::npos ? at : text.find("</param>", at);
        if (end != std::string::npos) {
            text.erase(at, end + std::string("</param>").size() - at);
            std::ofstream(contentsFile, std::ios::trunc) << text;
        }
    }
    std::string added = testSizes ? "\n    <param name=\"GUI Size\" notsetmodified=\"1\" default_item=\"1\"><item text=\"50%\"/><item text=\"100%\"/></param>" : "";
    added += "\n    <param name=\"MIDI Assign\" notsetmodified=\"1\" defaultvalnorm=\"0\"/>"
                        "\n    <param name=\"MIDI Channel\" notsetmodified=\"1\" default_item=\"0\"><item text=\"Omni\"/><item text=\"1\"/><item text=\"2\"/><item text=\"3\"/></param>"
                        "\n    <param name=\"LatencyUpdated\" notsetmodified=\"1\" defaultvalnorm=\"0\"/>"
                        "\n    <param name=\"MultiCore\" notsetmodified=\"1\" defaultvalnorm=\"0\"/>"
                        "\n    <param name=\"FrameLimiter\" notsetmodified=\"1\" default_item=\"0\"><item text=\"1\"/><item text=\"2\"/><item text=\"3\"/></param>"
                        "\n    <param name=\"Mono\" notsetmodified=\"1\" default_item=\"0\"><item text=\"Off\"/><item text=\"On\"/></param>"
                        "\n    <param name=\"MonoInput\" notsetmodified=\"1\" default_item=\"0\"><item text=\"Off\"/><item text=\"On\"/></param>"
                        "\n    <param name=\"MonoOutput\" notsetmodified=\"1\" default_item=\"0\"><item text=\"Off\"/><item text=\"On\"/></param>";
    // The instrument's own file declares the keyboard's note run; a test file may not.
    std::ifstream declared(contentsFile);
    const std::string text((std::istreambuf_iterator<char>(declared)), std::istreambuf_iterator<char>());
    if (text.find("<param name=\"KeyboardNote1\"") == std::string::npos)
        for (int note = 1; note <= 128; ++note)
            added += "\n    <param name=\"KeyboardNote" + std::to_string(note) + "\" notsetmodified=\"1\" defaultvalnorm=\"0\"/>";
    AddInternalParameters(contentsFile, added);
}

// X errors counted instead of Xlib's default exit.
inline int& XErrors()
{
    static int count = 0;
    return count;
}

inline int CountXError(Display*, XErrorEvent*)
{
    ++XErrors();
    return 0;
}

// The host side of X: a connection, the window-manager atoms a bare server
// lacks, and the parent window a host would give the editor.
class HostDisplay {
public:
    HostDisplay()
    {
        mDisplay = XOpenDisplay(nullptr);
        if (mDisplay == nullptr)
            return;
        XSetErrorHandler(CountXError);
        for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                 "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                 "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                 "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                                 "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                 "_NET_WM_ALLOWED_ACTIONS"})
            XInternAtom(mDisplay, name, False);
        XSync(mDisplay, False);
    }
    ~HostDisplay()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    Display* Get() const { return mDisplay; }

    Window CreateParent(int width, int height)
    {
        const Window window = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0,
                                                  static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
        XMapWindow(mDisplay, window);
        XSync(mDisplay, False);
        return window;
    }
    void Destroy(Window window)
    {
        XDestroyWindow(mDisplay, window);
        XSync(mDisplay, False);
    }

private:
    Display* mDisplay = nullptr;
};

// The window-manager atoms exist before any test starts JUCE, as on a desktop: JUCE looks them
// up once, and a test that started it on the bare server would leave them unknown (None) to
// the tests after it.
class WindowManagerAtoms : public ::testing::Environment {
public:
    void SetUp() override { const HostDisplay atoms; }
};
inline ::testing::Environment* const kWindowManagerAtoms =
    ::testing::AddGlobalTestEnvironment(new WindowManagerAtoms);

// A host run loop that only records the descriptors handed to it.
class FakeRunLoop : public Steinberg::Linux::IRunLoop {
public:
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override
    {
        mHandler = handler;
        mFds.insert(fd);
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler*) override
    {
        mFds.clear();
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval) override
    {
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler*) override
    {
        return Steinberg::kResultTrue;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
    Steinberg::uint32 PLUGIN_API release() override { return 1000; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Serves every recorded descriptor once (the host's loop would, when ready).
    void ServeAll()
    {
        for (const int fd : std::set<int>(mFds))
            mHandler->onFDIsSet(fd);
    }

    std::set<int> mFds;
    Steinberg::Linux::IEventHandler* mHandler = nullptr;
};

// The frame a host gives the view: offers the run loop and records resize requests.
class FakeFrame : public Steinberg::IPlugFrame {
public:
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* rect) override
    {
        mResizes.push_back(*rect);
        view->onSize(rect);
        return Steinberg::kResultTrue;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
    Steinberg::uint32 PLUGIN_API release() override { return 1000; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IRunLoop::iid)) {
            *obj = &mRunLoop;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    FakeRunLoop mRunLoop;
    std::vector<Steinberg::ViewRect> mResizes;
};

// A frame whose host offers no run loop: the plug-in's private thread keeps serving the editor.
class FrameWithoutRunLoop : public FakeFrame {
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
};

// A started controller whose resources hold the GUI description above.
template <typename Controller = Ondrel::WrapperLib::BaseController>
class EditorFixtureT : public StartedControllerT<Controller> {
protected:
    void SetUp() override
    {
        ASSERT_NE(mX.Get(), nullptr) << "no X display: run under xvfb-run";
        XErrors() = 0;
        PrepareResources();
        StartedControllerT<Controller>::SetUp();
    }
    // The GUI description and the contents file the controller starts with.
    virtual void PrepareResources()
    {
        std::ofstream(this->mContents.Folder() + "/Orvex V3_gui.xml") << kGui;
        AddEditorParameters(this->mContents.Folder() + "/Orvex V3.xml");
    }
    void TearDown() override
    {
        StartedControllerT<Controller>::TearDown();
        EXPECT_EQ(XErrors(), 0);
    }

    // Runs JUCE's loop on this (the message) thread for a while.
    static void Pump(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            StartedControllerT<Controller>::DrainMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The bound is generous: a loaded machine only delays what the loop brings,
    // and the wait ends as soon as it is there.
    template <typename Done>
    static bool PumpUntil(Done done, int milliseconds = 15000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            StartedControllerT<Controller>::DrainMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    Ondrel::WrapperLib::JucedBaseView* CreateView()
    {
        Steinberg::IPlugView* plugView = this->mController->createView("editor");
        return dynamic_cast<Ondrel::WrapperLib::JucedBaseView*>(plugView);
    }

    HostDisplay mX;
    FakeFrame mFrame;
};

using EditorFixture = EditorFixtureT<>;

// A named signal of a component, connected to a recording function.
template <typename Sig>
boost::signals2::connection Listen(Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& owner, const std::string& name,
                                   std::function<Sig> listener)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    if (!owner.GetSignal(name, info))
        return {};
    auto* const* signal = info.value.Get<boost::signals2::signal<Sig>*>();
    return signal != nullptr ? (*signal)->connect(listener) : boost::signals2::connection();
}

} // namespace EditorTest
