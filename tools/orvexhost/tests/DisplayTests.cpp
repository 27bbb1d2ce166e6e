// The X display as a host without a screen meets it: an instance that never opens
// its editor never connects to the display (a render server, a DAW rendering in the
// background), an editor is refused rather than put on a display nobody named, and
// an X server that goes away takes neither the instance nor the host with it.
//
// Each case runs in a process of its own (this program again, with one child test
// and its environment): Xlib's state and the module's are the process's.
#include "../../../wrapperlib/tests/HostProcessDataFakes.h"
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "../../../basictools/tests/StopChild.h"
#include "HostRun.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"

using namespace Steinberg;

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

// A stand-in for an X server on display :number: it takes each connection and closes it at
// once (to Xlib a display that cannot be opened) and counts those of this process (the socket
// is the machine's: other programs may try the display too). It listens where Xlib looks first
// on Linux, the abstract socket, so that it leaves no file behind.
class RefusingDisplay {
public:
    explicit RefusingDisplay(int number)
    {
        mSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size()); // leading 0: abstract
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        mListening = mSocket >= 0 && ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                     ::listen(mSocket, 16) == 0;
        if (mListening)
            mThread = std::thread([this] { Serve(); });
    }
    ~RefusingDisplay()
    {
        mStop.store(true);
        if (mThread.joinable())
            mThread.join();
        if (mSocket >= 0)
            ::close(mSocket);
    }
    RefusingDisplay(const RefusingDisplay&) = delete;
    RefusingDisplay& operator=(const RefusingDisplay&) = delete;

    bool Listening() const { return mListening; }
    int Connections() const { return mConnections.load(); }

private:
    void Serve()
    {
        while (!mStop.load()) {
            pollfd waiting{mSocket, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int client = ::accept4(mSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ucred peer{};
            socklen_t size = sizeof(peer);
            if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == ::getpid())
                ++mConnections;
            ::close(client);
        }
    }

    int mSocket = -1;
    bool mListening = false;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::thread mThread;
};

// The module loaded as a host loads it, and one initialised instance of the instrument.
class HostedInstrument {
public:
    HostedInstrument()
    {
        mHandle = dlopen(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH), RTLD_NOW | RTLD_LOCAL);
        if (mHandle == nullptr)
            return;
        auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(mHandle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(mHandle, "GetPluginFactory"));
        if (entry == nullptr || getFactory == nullptr || !entry(mHandle))
            return;
        mFactory = getFactory();
        void* object = nullptr;
        if (mFactory == nullptr ||
            mFactory->createInstance("QvrlAVISORV3Proc", Vst::IComponent::iid, &object) != kResultOk)
            return;
        component = static_cast<Vst::IComponent*>(object);
        component->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
        component->queryInterface(Vst::IEditController::iid, reinterpret_cast<void**>(&controller));
        initialised = processor != nullptr && controller != nullptr && component->initialize(&mHost) == kResultOk;
    }
    ~HostedInstrument()
    {
        if (initialised)
            component->terminate();
        for (FUnknown* reference : {static_cast<FUnknown*>(controller), static_cast<FUnknown*>(processor),
                                    static_cast<FUnknown*>(component), static_cast<FUnknown*>(mFactory)})
            if (reference != nullptr)
                reference->release();
        if (mHandle != nullptr) {
            if (auto exit = reinterpret_cast<bool (*)()>(dlsym(mHandle, "ModuleExit")))
                exit();
            dlclose(mHandle);
        }
    }
    HostedInstrument(const HostedInstrument&) = delete;
    HostedInstrument& operator=(const HostedInstrument&) = delete;

    bool Start()
    {
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kBlock, kRate};
        return processor->setupProcessing(setup) == kResultOk &&
               component->activateBus(Vst::kAudio, Vst::kOutput, 0, true) == kResultOk &&
               component->setActive(true) == kResultOk;
    }
    // One block, C4 starting in the first; its left channel is added to the samples.
    bool Play(int index, std::vector<float>& samples)
    {
        FakeHostBlock block(kBlock);
        if (index == 0)
            block.events.AddNoteOn(0, 60, 0.8f);
        if (processor->process(block.data) != kResultOk)
            return false;
        samples.insert(samples.end(), block.left.begin(), block.left.end());
        return true;
    }
    void Stop() { component->setActive(false); }

    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;
    bool initialised = false;

private:
    void* mHandle = nullptr;
    IPluginFactory* mFactory = nullptr;
    NamedHostApplication mHost{u"Display Probe"};
};

bool IsChild()
{
    return std::getenv("ORVEX_DISPLAY_CHILD") != nullptr;
}

// This program again, running one child test with the given environment.
CommandRun RunChild(const std::string& test, const std::string& environment)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return Execute("env ORVEX_DISPLAY_CHILD=1 " + environment + " " + ShellWord(self) +
                       " --gtest_also_run_disabled_tests --gtest_filter=" + test,
                   kHostRunLimitSeconds);
}

// A display number nothing else in this process's tests uses.
int FreeDisplayNumber()
{
    return 4200 + static_cast<int>(::getpid() % 1000);
}

// ---- children ----

TEST(DisplayChild, DISABLED_AnInstanceWithoutEditorNeverConnects)
{
    ASSERT_TRUE(IsChild());
    const RefusingDisplay display(std::atoi(std::getenv("ORVEX_REFUSING_DISPLAY")));
    ASSERT_TRUE(display.Listening());
    HostedInstrument instrument;
    ASSERT_TRUE(instrument.initialised);
    ASSERT_TRUE(instrument.Start());
    std::vector<float> samples;
    for (int index = 0; index < 100; ++index)
        ASSERT_TRUE(instrument.Play(index, samples)) << index;
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.01f);

    // A state round trip, as a host saves and reloads a project.
    MemoryStream saved;
    ASSERT_EQ(instrument.component->getState(&saved), kResultOk);
    ASSERT_GT(saved.getSize(), 0);
    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(instrument.component->setState(&saved), kResultOk);
    MemoryStream again;
    ASSERT_EQ(instrument.component->getState(&again), kResultOk);
    EXPECT_EQ(again.getSize(), saved.getSize());
    for (int32 index = 0; index < instrument.controller->getParameterCount(); index += 97) {
        Vst::ParameterInfo info{};
        ASSERT_EQ(instrument.controller->getParameterInfo(index, info), kResultOk);
        instrument.controller->setParamNormalized(info.id, 0.5);
    }
    instrument.Stop();
    EXPECT_EQ(display.Connections(), 0) << "an instance without editor connected to the X display";
}

TEST(DisplayChild, DISABLED_NoEditorOnADisplayNobodyNamed)
{
    ASSERT_TRUE(IsChild());
    // Where JUCE would go without a name: display 0, watched when nothing else holds it.
    const RefusingDisplay zero(0);
    HostedInstrument instrument;
    ASSERT_TRUE(instrument.initialised);
    IPlugView* view = instrument.controller->createView(Vst::ViewType::kEditor);
    EXPECT_EQ(view, nullptr);
    if (view != nullptr)
        view->release();
    if (zero.Listening()) {
        EXPECT_EQ(zero.Connections(), 0) << "the editor went to display 0, which nobody named";
    }
}

// A private X server, started for the test and ended by it.
class PrivateXServer {
public:
    PrivateXServer()
    {
        int numbers[2] = {-1, -1};
        if (::pipe2(numbers, O_CLOEXEC) != 0)
            return;
        mPid = ::fork();
        if (mPid == 0) {
            ::dup2(numbers[1], 3); // -displayfd 3: Xvfb writes the display it took there
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 2);
            ::execl(ORVEX_XVFB_PATH, "Xvfb", "-displayfd", "3", "-noreset", "-r", "-nolisten", "tcp", "-screen", "0",
                    "1920x1280x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(numbers[1]);
        std::string number;
        char character = 0;
        pollfd waiting{numbers[0], POLLIN, 0};
        while (::poll(&waiting, 1, 20000) > 0 && ::read(numbers[0], &character, 1) == 1 && character != '\n')
            number += character;
        ::close(numbers[0]);
        if (!number.empty())
            mName = ":" + number;
    }
    ~PrivateXServer() { Kill(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& Name() const { return mName; }
    void Kill()
    {
        if (mPid <= 0)
            return;
        ::kill(mPid, SIGKILL);
        OrvexTest::ReapWithin(mPid, OrvexTest::kKilledReapBound);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    std::string mName;
};

// The plug-in's message thread draws and reads the display meanwhile.
void PlayFor(HostedInstrument& instrument, int first, int count, std::vector<float>& samples)
{
    for (int index = first; index < first + count; ++index) {
        ASSERT_TRUE(instrument.Play(index, samples)) << index;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// 40 blocks, the X server's end, 100 blocks more; with ORVEX_WITH_EDITOR the editor is open
// on a private server throughout. The samples go to ORVEX_SAMPLES_FILE.
TEST(DisplayChild, DISABLED_PlaysOnThroughTheLossOfTheDisplay)
{
    ASSERT_TRUE(IsChild());
    const bool withEditor = std::getenv("ORVEX_WITH_EDITOR") != nullptr;
    PrivateXServer server;
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", server.Name().c_str(), 1);
    Window root = 0;
    {
        // The host's window: the screen's root, so that the host holds no connection of its own.
        Display* display = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        XCloseDisplay(display);
    }
    HostedInstrument instrument;
    ASSERT_TRUE(instrument.initialised);
    ASSERT_TRUE(instrument.Start());
    std::vector<float> samples;
    PlayFor(instrument, 0, 20, samples);
    IPlugView* view = nullptr;
    if (withEditor) {
        view = instrument.controller->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(root), kPlatformTypeX11EmbedWindowID), kResultOk);
    }
    PlayFor(instrument, 20, 20, samples);
    server.Kill();
    PlayFor(instrument, 40, 100, samples);
    if (view != nullptr) {
        EXPECT_EQ(view->removed(), kResultOk);
        view->release();
    }
    instrument.Stop();
    std::ofstream(std::getenv("ORVEX_SAMPLES_FILE"), std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
}

// ---- the checks ----

TEST(Display, AnInstanceWithoutEditorNeverConnectsToTheDisplay)
{
    const int number = FreeDisplayNumber();
    const CommandRun run = RunChild("DisplayChild.DISABLED_AnInstanceWithoutEditorNeverConnects",
                                    "DISPLAY=:" + std::to_string(number) + " ORVEX_REFUSING_DISPLAY=" +
                                        std::to_string(number));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

TEST(Display, WithoutADisplayNameThereIsNoEditorAndNoDefaultDisplay)
{
    const CommandRun run = RunChild("DisplayChild.DISABLED_NoEditorOnADisplayNobodyNamed", "DISPLAY=");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

std::vector<char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(Display, TheLossOfTheXServerLeavesTheInstancePlayingAsWithoutEditor)
{
    if (std::string(ORVEX_XVFB_PATH).empty())
        GTEST_SKIP() << "no Xvfb";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvex-display-loss-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string test = "DisplayChild.DISABLED_PlaysOnThroughTheLossOfTheDisplay";
    const CommandRun plain = RunChild(test, "ORVEX_SAMPLES_FILE=" + ShellWord((folder / "plain.raw").string()));
    ASSERT_EQ(plain.status, 0) << plain.output;
    const CommandRun edited =
        RunChild(test, "ORVEX_WITH_EDITOR=1 ORVEX_SAMPLES_FILE=" + ShellWord((folder / "editor.raw").string()));
    EXPECT_EQ(edited.status, 0) << edited.output;
    EXPECT_NE(edited.output.find("[  PASSED  ] 1 test"), std::string::npos) << edited.output;
    const std::vector<char> expected = ReadBytes(folder / "plain.raw");
    EXPECT_EQ(expected.size(), 140u * kBlock * sizeof(float));
    EXPECT_TRUE(ReadBytes(folder / "editor.raw") == expected) << "the output differs from the run without editor";
    std::filesystem::remove_all(folder);
}

} // namespace
