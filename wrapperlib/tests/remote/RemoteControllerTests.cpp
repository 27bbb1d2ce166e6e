// The console as a client reaches it: through its socket, with the message-thread hop, the
// closing-first destruction and the standalone link of its MIDI commands.
#include "Remote/RemoteController.h"

#include "GUI/IStandaloneHostListener.h"
#include "Preset/manager/IPresetManager.h"
#include "files/Resources.h"
#include "GUI/StandaloneHostNotifier.h"
#include "SocketClient.h"
#include "SocketServer.h"
#include "VST3/controller/BaseController.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Ondrel::IPC::SocketClient;
using Ondrel::IPC::SocketServer;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::RemoteController;

// Every wait ends as soon as its condition holds: the bound only stops a broken run, and leaves a
// machine under a full parallel test run the time it takes to schedule the console's threads.
constexpr auto kBound = 60s;
const std::string kName = "Orvex V3.control";

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The standalone application's receiver: the MIDI bytes of every notification 3.
class MidiRecorder : public Ondrel::JuceOndrelLib::IStandaloneNotificationListener {
public:
    void OnNotification(uint32_t id, const void* payload, uint32_t /*length*/) override
    {
        if (id != 3)
            return;
        const auto* message = static_cast<const Ondrel::JuceOndrelLib::StandaloneHostNotifier::PointerAndValue*>(payload);
        const auto* bytes = static_cast<const uint8_t*>(message->pointer);
        messages.emplace_back(bytes, bytes + message->value);
    }
    std::vector<std::vector<uint8_t>> messages;
};

// A controller as the factory makes it (its message thread runs) and its console.
class RemoteControllerTest : public ::testing::Test {
protected:
    RemoteControllerTest()
        : mUnknown(BaseController::CreateInstance(nullptr))
        , mController(static_cast<BaseController*>(static_cast<Steinberg::Vst::IEditController*>(mUnknown)))
        , mConsole(std::make_unique<RemoteController>(mController, kName))
    {
    }
    ~RemoteControllerTest() override
    {
        mConsole.reset();
        mUnknown->release();
    }
    std::string SocketPath() const { return SocketServer::SocketPathFor(kName); }
    // The text of a reply body.
    static std::string TextOf(const std::string& body) { return body.substr(body.find("\nmessage:") + 9); }
    // Runs on the message thread and waits for it.
    static void OnMessageThread(std::function<void()> work)
    {
        std::atomic<bool> done{false};
        juce::MessageManager::callAsync([&] {
            work();
            done = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    }

    Steinberg::FUnknown* mUnknown;
    BaseController* mController;
    std::unique_ptr<RemoteController> mConsole;
};

TEST_F(RemoteControllerTest, AClientGetsTheHelpFrameAndNothingForAMessageWithoutReply)
{
    ASSERT_TRUE(WaitUntil([&] { return mConsole->IsListening(); }));
    SocketClient client(SocketPath());
    ASSERT_TRUE(client.IsConnected());
    const std::string request = "source:cli\nreply:1\nmessage:help";
    ASSERT_EQ(request.size(), 31u);
    // Without a reply request the command runs and nothing comes back: the first frame is the
    // answer to the second message.
    ASSERT_TRUE(client.Send("source:cli\nmessage:help next"));
    ASSERT_TRUE(client.Send(request));
    const auto body = client.ReadFrame(kBound);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, "source:Orvex V3.control\nmessage:" + mConsole->ExecuteCommand("help"));
    EXPECT_EQ(TextOf(*body).rfind("Available commands: (type 'help <command>' for more info)\n    cc channel", 0), 0u);
    // A handler's exception becomes the reply.
    mConsole->Commands().Bind("save", [](const auto&) -> std::string { throw std::runtime_error("disk full"); });
    ASSERT_TRUE(client.Send(SocketClient::RequestBody("cli", "save", true)));
    const auto failed = client.ReadFrame(kBound);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(TextOf(*failed), "Error: disk full");
}

// Destroying the console on the message thread while a client's command waits for that thread
// would wait for itself: the console closes first, the client gets an empty reply and the queued
// command never runs (AddressSanitizer sees no use of the destroyed console).
TEST_F(RemoteControllerTest, DestroyingTheConsoleWhileACommandWaitsForTheMessageThreadEndsAtOnce)
{
    ASSERT_TRUE(WaitUntil([&] { return mConsole->IsListening(); }));
    std::atomic<bool> ran{false};
    mConsole->Commands().Bind("save", [&](const auto&) {
        ran = true;
        return std::string("saved");
    });
    SocketClient client(SocketPath());
    ASSERT_TRUE(client.IsConnected());
    std::atomic<bool> destroyed{false};
    std::atomic<long long> destroyMs{-1};
    juce::MessageManager::callAsync([&] {
        // The message thread is busy here until the client's command has been queued behind it.
        if (!WaitUntil([&] { return mConsole->IsWaitingForMessageThread(); }))
            return;
        const auto start = std::chrono::steady_clock::now();
        mConsole.reset();
        destroyMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        destroyed = true;
    });
    ASSERT_TRUE(client.Send(SocketClient::RequestBody("cli", "save", true)));
    const auto body = client.ReadFrame(kBound);
    ASSERT_TRUE(WaitUntil([&] { return destroyed.load(); }));
    // No wait for the queued command (it never runs, below), which would never end: a hang bound only.
    EXPECT_LT(destroyMs.load(), 30000);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(TextOf(*body), "");
    // Whatever was queued has run by now: the abandoned command did nothing.
    OnMessageThread([] {});
    EXPECT_FALSE(ran.load());
}

TEST_F(RemoteControllerTest, DestroyingTheConsoleFromAnotherThreadWaitsForTheRunningCommand)
{
    ASSERT_TRUE(WaitUntil([&] { return mConsole->IsListening(); }));
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    mConsole->Commands().Bind("save", [&](const auto&) {
        started = true;
        WaitUntil([&] { return release.load(); });
        finished = true;
        return std::string("saved");
    });
    SocketClient client(SocketPath());
    ASSERT_TRUE(client.Send(SocketClient::RequestBody("cli", "save", true)));
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        release = true;
    });
    mConsole.reset();
    EXPECT_TRUE(finished.load()) << "the running command ends before the console goes";
    releaser.join();
    // It ran to its end: its reply goes out.
    const auto body = client.ReadFrame(kBound);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(TextOf(*body), "saved");
}

TEST_F(RemoteControllerTest, MidiCommandsNeedTheStandaloneLinkAndNotesPlayedFollowsTheController)
{
    EXPECT_EQ(mConsole->ExecuteCommand("cc 0 64 127"), "Error: midi commands only available in standalone.");
    EXPECT_EQ(mConsole->SendMidiBytes({0x90, 0x3C, 0x40}), "") << "dropped without a word";
    MidiRecorder recorder;
    mController->SetListener(&recorder);
    recorder.messages.clear(); // what a new listener gets on arrival
    EXPECT_EQ(mConsole->ExecuteCommand("note on 0 C3 100"), "");
    EXPECT_EQ(mConsole->ExecuteCommand("cc 1 74 64 71 0"), "");
    EXPECT_EQ(mConsole->SendMidiBytes({0xF8, 0xFA}), "");
    EXPECT_EQ(recorder.messages, (std::vector<std::vector<uint8_t>>{
                                     {0x90, 0x3C, 0x64}, {0xB1, 74, 64}, {0xB1, 71, 0}, {0xF8}, {0xFA}}));
    mController->SetListener(nullptr);
    mConsole->NotesPlayed().set(60).set(64);
    EXPECT_EQ(mConsole->ExecuteCommand("noteplayed"), "[60,64]");
}

TEST_F(RemoteControllerTest, OnlyThePreActionSignalIsMadeOnRequest)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    EXPECT_TRUE(mConsole->GetSignal(RemoteController::kPreActionSignalName, info));
    EXPECT_TRUE(mConsole->GetSignal(RemoteController::kPreActionSignalName, info)) << "asked again: the same signal";
    EXPECT_FALSE(mConsole->GetSignal("__Internal_PreAction", info));
}

TEST_F(RemoteControllerTest, AConsoleWithoutControllerOnlyCompletesCommandNames)
{
    mConsole.reset();
    RemoteController console(nullptr, kName);
    EXPECT_EQ(console.ExecuteCommand("help"), "Error: no access to controller.");
    EXPECT_EQ(console.ExecuteCommand("he --complete 0"), "help");
    EXPECT_EQ(console.ExecuteCommand("cc 1 --complete 1"), "");
}

// The usage events a preset manager records.
class RecordingPresetManager : public Ondrel::IPresetManager {
public:
    RecordingPresetManager() : IPresetManager(nullptr) {}
    void AddStatisticsEvent(const std::string& category, const std::string& event, int revision) override
    {
        events.push_back(category + "/" + event + "/" + std::to_string(revision));
    }
    std::vector<std::string> events;
};

TEST(RemoteControllerInstall, TheMarkersBesideTheResourcesBecomeInstallEventsOnce)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "orvex-console-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "Resources");
    fs::create_directories(root / "Install");
    for (const char* marker : {"postdbc_ko.info", "predbc_ko.info"})
        std::ofstream(root / "Install" / marker) << "ko";
    auto& resources = *CSingleton<Ondrel::Resources>::GetInstance();
    const std::string previous = resources.GetResourcesFolder();
    resources.SetResourcesFolder((root / "Resources").string());
    RecordingPresetManager presets;
    RemoteController::SendInstallStatistics(&presets);
    RemoteController::SendInstallStatistics(nullptr);
    EXPECT_EQ(presets.events, (std::vector<std::string>{"Install/predbc_ko.info/1", "Install/postdbc_ko.info/1"}));
    EXPECT_FALSE(fs::exists(root / "Install" / "predbc_ko.info"));
    EXPECT_FALSE(fs::exists(root / "Install" / "postdbc_ko.info"));
    RemoteController::SendInstallStatistics(&presets);
    EXPECT_EQ(presets.events.size(), 2u) << "reported once";
    resources.SetResourcesFolder(previous);
    fs::remove_all(root);
}

// A component that records the mouse events handed to it.
class ClickedComponent : public juce::Component {
public:
    void mouseDown(const juce::MouseEvent& event) override { events.push_back("down " + Describe(event)); }
    void mouseUp(const juce::MouseEvent& event) override { events.push_back("up " + Describe(event)); }
    std::string Describe(const juce::MouseEvent& event) const
    {
        return std::to_string(event.x) + "," + std::to_string(event.y) + (event.eventComponent == this ? " self" : "") +
               (event.originalComponent == this ? " self" : "") + " clicks " + std::to_string(event.getNumberOfClicks()) +
               (event.mods.isAnyModifierKeyDown() ? " mods" : "");
    }
    std::vector<std::string> events;
};

TEST_F(RemoteControllerTest, AClickIsAPressAndAReleaseOnTheComponentAndListsNeedTheBrowser)
{
    OnMessageThread([] {
        ClickedComponent knob;
        knob.setName("Cutoff Knob");
        knob.setBounds(10, 10, 40, 40);
        EXPECT_EQ(RemoteController::ClickComponent(&knob), "MouseClick Cutoff Knob");
        EXPECT_EQ(knob.events, (std::vector<std::string>{"down 0,0 self self clicks 0", "up 0,0 self self clicks 0"}));
        EXPECT_EQ(RemoteController::ClickComponent(nullptr), "Error: Component doesn't exists ");
    });
    try {
        mConsole->ListPresets(2, "", 0);
        ADD_FAILURE() << "a list without the preset browser";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
}

} // namespace
