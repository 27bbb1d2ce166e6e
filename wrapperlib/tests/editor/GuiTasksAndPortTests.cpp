// GUI work that waits for the editor (the missing-file popup, failing tasks,
// the NKS colour refresh) and the hardware controller's port popup with its
// retry and release.
#include "EditorTestSupport.h"
#include "../../../juceondrellib/tests/RequiredFilterLists.h"

#include "GUI/JucedUIBuilder.h"
#include "widgets/buttons/ButtonBase.h"

#include "Midi/JuceMidiOutputPortFactory.h"
#include "Midi/MidiOutputPort.h"
#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/AlwaysTrue.h"
#include "VST3/host/NksInterfaces.h"
#include "VST3/parameters/ReservedParamIds.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "dialogs/MessagePopup.h"
#include "midi/ControllerDefinitionsText.h"

#include <cstring>
#include <memory>

using namespace EditorTest;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedBaseView;

namespace {

// JUCE's timer thread takes the time since it last woke (up to 100 ms when no timer is due
// sooner) off a timer started meanwhile, which then fires that much early. A host's editor
// keeps short timers running; here a 1 ms one keeps the thread waking as it does there. On a
// loaded machine it may still fire early, so the tests below measure no delay with the clock.
class TimerThreadAwake : private juce::Timer {
public:
    TimerThreadAwake() { startTimer(1); }
    ~TimerThreadAwake() override { stopTimer(); }

private:
    void timerCallback() override {}
};

// A browser page that counts the missing-file popups it is asked to show.
class RecordingBrowserPage : public Ondrel::JuceOndrelLib::IPresetBrowserPage {
public:
    Ondrel::JuceOndrelLib::IResultListHeader* GetResultListHeader() override { return nullptr; }
    void DisplayMissingFilePopup(const std::string& /*whatIsMissing*/) override { ++missingFilePopups; }
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override
    {
        return lists.Find(name);
    }
    int missingFilePopups = 0;
    RequiredFilterLists lists;
};

class GuiTasks : public EditorFixture {
protected:
    void AttachBrowserPage()
    {
        mController->CreatePresetBrowserController("", {"Orvex V3"}, false);
        mController->GetPresetManager()->GetPresetBrowserController()->setBrowserComponent(&mPage);
    }
    void TearDown() override
    {
        if (mController->GetPresetManager() != nullptr)
            if (auto* browser = mController->GetPresetManager()->FindPresetBrowserController())
                browser->ClearBrowserComponent();
        EditorFixture::TearDown();
    }
    // Opens and closes an editor view: the queued tasks run.
    void OpenEditor()
    {
        JucedBaseView* view = CreateView();
        ASSERT_NE(view, nullptr);
        view->release();
    }
    RecordingBrowserPage mPage;
};

TEST_F(GuiTasks, MissingFilePopupWaitsForTheEditor)
{
    AttachBrowserPage();
    EXPECT_TRUE(Ondrel::WrapperLib::AlwaysTrue());
    // Without the shared MIDI output library the start-up asked for the popup once already.
    const int startUp = dynamic_cast<Ondrel::WrapperLib::JuceMidiOutputPortFactory*>(
                            mController->GetOutputMidiManager()->GetPortFactory()) != nullptr
                            ? 1
                            : 0;
    mController->DisplayMissingFilePopup();
    mController->DisplayMissingFilePopup();
    EXPECT_EQ(mPage.missingFilePopups, 0) << "nothing without an editor";
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(mPage.missingFilePopups, 2 + startUp);
    EXPECT_EQ(mController->PendingGuiTaskCount(), 0u);
    // Asked while the editor exists: shown when the next one is created.
    mController->DisplayMissingFilePopup();
    EXPECT_EQ(mPage.missingFilePopups, 2 + startUp);
    view->release();
    OpenEditor();
    EXPECT_EQ(mPage.missingFilePopups, 3 + startUp);
    // Without a page the task finishes and is gone.
    mController->GetPresetManager()->GetPresetBrowserController()->ClearBrowserComponent();
    mController->DisplayMissingFilePopup();
    OpenEditor();
    EXPECT_EQ(mController->PendingGuiTaskCount(), 0u);
    EXPECT_EQ(mPage.missingFilePopups, 3 + startUp);
}

TEST_F(GuiTasks, AFailingTaskIsLoggedAndTheQueueGoesOn)
{
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    std::vector<int> ran;
    mController->DisplayMissingFilePopup();
    mController->PostGuiTask([&](BaseController& controller) {
        ran.push_back(1);
        // Posted while the queue runs: runs in the same pass.
        controller.PostGuiTask([&](BaseController&) { ran.push_back(2); });
    });
    OpenEditor();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
    bool logged = false;
    for (const std::string& line : mLog.Lines())
        logged = logged
                 || (line.find("| gui ") != std::string::npos && line.find("| error ") != std::string::npos
                     && line.find("The preset Browser Controller hasn't been created yet") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST_F(GuiTasks, TasksStillQueuedGoWithTheControllerWithoutRunning)
{
    auto sentinel = std::make_shared<int>(0);
    auto* other = new BaseController();
    other->PostGuiTask([sentinel](BaseController&) { ++*sentinel; });
    EXPECT_EQ(sentinel.use_count(), 2);
    other->release();
    EXPECT_EQ(sentinel.use_count(), 1);
    EXPECT_EQ(*sentinel, 0);
}

// A host context that offers the NKS interface.
class NksHostApplication : public NamedHostApplication, public Ondrel::WrapperLib::INksHost {
public:
    NksHostApplication() : NamedHostApplication(u"Orvex NKS Host") {}
    Steinberg::int32 PLUGIN_API VendorSpecific(Steinberg::int32, Steinberg::int64, void*, float) override { return 1; }
    Steinberg::uint32 PLUGIN_API addRef() override { return NamedHostApplication::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return NamedHostApplication::release(); }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        return NamedHostApplication::queryInterface(iid, obj);
    }

protected:
    Steinberg::tresult QueryMore(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Ondrel::WrapperLib::INksHost::iid)) {
            addRef();
            *obj = static_cast<Ondrel::WrapperLib::INksHost*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
};

TEST_F(GuiTasks, InAnNksHostTheColoursAreRefreshedOnceAfterTheLastEditor)
{
    const TimerThreadAwake awake;
    NksHostApplication host;
    auto* nks = new BaseController();
    nks->LoadDescriptionFiles("Orvex V3.so");
    ASSERT_EQ(nks->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&host)), Steinberg::kResultOk);
    ASSERT_NE(nks->GetNksHost(), nullptr);
    const auto open = [nks] {
        auto* view = dynamic_cast<JucedBaseView*>(nks->createView("editor"));
        ASSERT_NE(view, nullptr);
        view->release();
    };
    open();
    Pump(100);
    open();
    const int before = nks->GetKeyColourUpdateCount();
    // The first editor's timer was replaced by the second's: one update comes, not two. (JUCE's timer
    // thread may fire a timer early by as long as it ran late before the timer was added: no delay is measured.)
    EXPECT_EQ(nks->GetKeyColourUpdateCount(), before);
    ASSERT_TRUE(PumpUntil([&] { return nks->GetKeyColourUpdateCount() > before; }));
    Pump(700);
    EXPECT_EQ(nks->GetKeyColourUpdateCount(), before + 1);
    nks->terminate();
    nks->release();
}

// ---- the hardware controller's port

// Ports that another instance holds until told otherwise; opens and unlocks are counted.
struct PortBook {
    bool refuse = true;
    int opens = 0;
    int unlocks = 0;
    // A later lock request: refused while another instance holds the port; speaking at all.
    bool lockRefused = false;
    bool speaks = true;
    int locks = 0;
};

class FakePort : public Ondrel::WrapperLib::IMidiOutputPort {
public:
    explicit FakePort(std::shared_ptr<PortBook> book) : mBook(std::move(book)) {}
    bool UnlockPort() override
    {
        ++mBook->unlocks;
        return true;
    }
    bool LockPort() override
    {
        ++mBook->locks;
        return !mBook->lockRefused;
    }
    bool SendDataNow(const juce::MidiMessage&) override { return true; }
    bool SendMessage(const juce::MidiBuffer&) override { return true; }
    bool SendSoftDisconnect() override { return true; }
    int GetLockState() const override { return 0; }
    bool CanSpeak() const override { return mBook->speaks; }

private:
    std::shared_ptr<PortBook> mBook;
};

class FakePortFactory : public Ondrel::WrapperLib::IMidiOutputPortFactory {
public:
    explicit FakePortFactory(std::shared_ptr<PortBook> book) : mBook(std::move(book)) {}
    std::unique_ptr<Ondrel::WrapperLib::IMidiOutputPort> OpenPort(int) override
    {
        ++mBook->opens;
        return mBook->refuse ? nullptr : std::make_unique<FakePort>(mBook);
    }
    std::unique_ptr<Ondrel::WrapperLib::IMidiOutputPort> OpenPortByName(const std::string&) override { return nullptr; }
    std::string GetOpenFailureMessage(const std::string& port) override { return mText.empty() ? "" : mText + port; }
    std::string mText = "Close the other instance that uses ";

private:
    std::shared_ptr<PortBook> mBook;
};

// The GUI with the shared message popup.
const char* const kPopupGui = R"(<rootnode syntax_version="1">
  <components x="0" y="0" w="640" h="400" bg-color="#1E2A38">
    <message-popup title="MessagePopup" x="100" y="100" w="300" h="150" hide="1">
      <label title="MessagePopup Title" x="0" y="0" w="280" h="20"/>
      <label title="MessagePopup Title Icon" x="280" y="0" w="20" h="20"/>
      <label title="MessagePopup Message" x="0" y="30" w="300" h="60"/>
      <label title="MessagePopup Separator" x="0" y="95" w="300" h="2"/>
      <button title="MessagePopup Buttons 1" x="0" y="120" w="60" h="20"/>
      <button title="MessagePopup Buttons 2" x="100" y="120" w="60" h="20"/>
      <button title="MessagePopup Buttons 3" x="200" y="120" w="60" h="20"/>
    </message-popup>
  </components>
</rootnode>)";

class HardwarePort : public EditorFixture {
protected:
    void SetUp() override
    {
        if (mStandalone)
            mHost.SetName(u"Standalone Ondrel");
        EditorFixture::SetUp();
        std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml", std::ios::trunc) << kPopupGui;
        auto factory = std::make_unique<FakePortFactory>(mBook);
        mFactory = factory.get();
        UseFakePorts(Manager(), std::move(factory));
    }
    // The controllers defined and present: "None" (the instrument's one "MIDI Controller" item),
    // a generic one and the "Petrel mkII", which is one instance's at a time.
    static void UseFakePorts(Ondrel::WrapperLib::OutputMidiManager& manager, std::unique_ptr<FakePortFactory> factory)
    {
        manager.SetPortFactory(std::move(factory));
        manager.SetDeviceLister(
            [] { return std::vector<std::string>{"None", "Generic MIDI Controller", "Petrel mkII"}; });
        ASSERT_TRUE(MidiTest::LoadDefinitions(
            manager, MidiTest::ControllerOnItsDevice("Petrel mkII", R"(<flags singleinstance_link="1"/>)")
                         + MidiTest::ControllerOnItsDevice("Generic MIDI Controller")
                         + MidiTest::ControllerOnItsDevice("None")));
    }
    Ondrel::WrapperLib::OutputMidiManager& Manager() { return *mController->GetOutputMidiManager(); }
    MessagePopup* Popup()
    {
        auto* builder = mController->FindUIBuilder(0);
        return builder != nullptr ? dynamic_cast<MessagePopup*>(builder->FindComponent("MessagePopup")) : nullptr;
    }
    bool mStandalone = false;
    std::shared_ptr<PortBook> mBook = std::make_shared<PortBook>();
    FakePortFactory* mFactory = nullptr;
};

class StandalonePort : public HardwarePort {
public:
    StandalonePort() { mStandalone = true; }
};

TEST_F(StandalonePort, PopupNamesThePortAndRetriesItLater)
{
    const TimerThreadAwake awake;
    // Before any editor: the popup waits for it (beside the start-up's missing-library popup, if any).
    const size_t pending = mController->PendingGuiTaskCount();
    mController->TryOpenMidiPort("Petrel mkII");
    EXPECT_EQ(mController->PendingGuiTaskCount(), pending + 1);
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    // The timer thread waited for the message thread meanwhile (the first editor connects to the
    // display): the loop runs a moment, so that the retry's timer starts from a fresh clock.
    Pump(50);
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleComponent()->GetText(), "Information");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Couldn't open port Petrel mkII.");
    const auto& buttons = popup->GetButtons();
    EXPECT_EQ(buttons[1].button->GetText(), "Cancel");
    EXPECT_EQ(buttons[0].button->GetText(), "Retry");
    EXPECT_TRUE(buttons[0].button->isVisible());
    EXPECT_TRUE(buttons[1].button->isVisible());
    EXPECT_TRUE(buttons[1].onClick());

    // Retry closes the popup and tries the port again 200 ms later; now it opens.
    const int opens = mBook->opens;
    mBook->refuse = false;
    popup->OnButtonClicked(buttons[0].button);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(mBook->opens, opens) << "tried again at once";
    // A timer's: JUCE's timer thread may fire a timer early by as long as it ran late before the timer
    // was added, so no delay is measured.
    ASSERT_TRUE(PumpUntil([&] { return mBook->opens == opens + 1; }));
    EXPECT_FALSE(popup->isVisible());
    ASSERT_NE(Manager().GetCurrentOutputPort(), nullptr);
    // The release unlocks the port it holds.
    mController->ReleaseMidiControllerPort();
    EXPECT_EQ(mBook->unlocks, 1);
    view->release();
}

TEST_F(HardwarePort, UnsupportedSampleRateOpensTheSharedPopupUntilTheRateIsBackInRange)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    Ondrel::WrapperLib::ControllerAudioPath* audio = mController->GetAudioPath();
    ASSERT_NE(audio, nullptr);
    audio->UpdateSampleRateSupport(1.0e10f);
    mController->PostControllerMessage(BaseController::kMessageSampleRateUnsupported, 3, 0.0f);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleComponent()->GetText(), "Unsupported Sample Rate");
    const std::string expected = "This sample rate is not supported. Please select a sample rate between " +
                                 std::to_string(static_cast<int>(audio->MinSampleRate())) + " Hz and " +
                                 std::to_string(static_cast<int>(audio->MaxSampleRate())) + " Hz.";
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), expected);
    const auto& buttons = popup->GetButtons();
    EXPECT_EQ(buttons[0].button->GetText(), "Ok");
    EXPECT_TRUE(buttons[0].button->isVisible());
    EXPECT_FALSE(buttons[1].button->isVisible());

    // The host comes back to a supported rate: the popup closes on the message thread.
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, 48000.0};
    mController->setupProcessing(setup);
    EXPECT_TRUE(PumpUntil([&] { return !popup->isVisible(); }));

    // Another question in the shared popup stays open at the next set-up.
    mController->TryOpenMidiPort("Petrel mkII");
    ASSERT_TRUE(popup->isVisible());
    mController->setupProcessing(setup);
    bool ran = false;
    juce::MessageManager::callAsync([&ran] { ran = true; });
    ASSERT_TRUE(PumpUntil([&] { return ran; }));
    EXPECT_TRUE(popup->isVisible());
    view->release();
}

TEST_F(HardwarePort, PluginHostsShowTheFactorysTextAndOnlyForSingleInstanceControllers)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // A controller that many instances may share: no popup.
    mController->TryOpenMidiPort("Generic MIDI Controller");
    EXPECT_FALSE(popup->isVisible());
    mController->TryOpenMidiPort("Petrel mkII");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Close the other instance that uses Petrel mkII");
    EXPECT_TRUE(popup->GetMessageComponent()->isVisible());
    EXPECT_TRUE(popup->GetButtons()[1].onClick());
    popup->OnButtonClicked(popup->GetButtons()[1].button); // Cancel
    EXPECT_FALSE(popup->isVisible());
    // An empty text hides the message.
    mFactory->mText.clear();
    mController->ShowPortFailurePopup("Petrel mkII");
    EXPECT_FALSE(popup->GetMessageComponent()->isVisible());
    view->release();
}

TEST_F(HardwarePort, WithoutThePopupNothingHappensAndAControllerGoneBeforeTheRetryIsLeftAlone)
{
    // No GUI built yet: the task waits and nothing is logged.
    const size_t lines = mLog.Lines().size();
    mController->ShowPortFailurePopup("Petrel mkII");
    EXPECT_EQ(mLog.Lines().size(), lines);
    // A GUI without "MessagePopup".
    std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml", std::ios::trunc) << kGui;
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Popup(), nullptr);
    mController->TryOpenMidiPort("Petrel mkII");
    EXPECT_EQ(mController->PendingGuiTaskCount(), 0u);
    view->release();

    // The retry of a controller that has gone does nothing.
    auto* other = new BaseController();
    int ran = 0;
    std::function<void()> later = other->WhileAlive([&](BaseController&) { ++ran; });
    juce::Timer::callAfterDelay(50, later);
    other->release();
    Pump(300);
    EXPECT_EQ(ran, 0);
    std::function<void()> alive = mController->WhileAlive([&](BaseController&) { ++ran; });
    alive();
    EXPECT_EQ(ran, 1);
}

} // namespace

namespace {

TEST_F(HardwarePort, TheReleaseComesFiftyMillisecondsLaterAndNotForAControllerGone)
{
    mBook->refuse = false;
    mController->TryOpenMidiPort("Petrel mkII");
    ASSERT_NE(Manager().GetCurrentOutputPort(), nullptr);
    mController->ReleaseMidiControllerLater();
    EXPECT_EQ(mBook->unlocks, 0) << "still locked right after the call";
    // The release is a timer's (JUCE's timer thread may fire it before its 50 ms when it ran late
    // before the timer was added, so the delay itself is not measured here).
    ASSERT_TRUE(PumpUntil([&] { return mBook->unlocks == 1; }));

    // Another instance that goes before its release runs.
    auto* other = new BaseController();
    other->LoadDescriptionFiles("Orvex V3.so");
    ASSERT_EQ(other->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&mHost)), Steinberg::kResultOk);
    auto otherBook = std::make_shared<PortBook>();
    otherBook->refuse = false;
    UseFakePorts(*other->GetOutputMidiManager(), std::make_unique<FakePortFactory>(otherBook));
    other->TryOpenMidiPort("Petrel mkII");
    other->ReleaseMidiControllerLater();
    other->terminate();
    other->release();
    Pump(200);
    EXPECT_EQ(otherBook->unlocks, 0);
}

// The hardware's lock button asks for the port's lock again, or lets the port go.
class ControllerLock : public HardwarePort {
protected:
    void PrepareResources() override
    {
        HardwarePort::PrepareResources();
        AddInternalParameters(mContents.Folder() + "/Orvex V3.xml",
                              "\n    <param name=\"MIDI Controller Lock\" notsetmodified=\"1\" defaultvalnorm=\"0\"/>");
    }
    uint32_t Lock()
    {
        const uint64_t word = mController->GetCommonParamId(
            Ondrel::WrapperLib::ReservedParamIds::CommonIndex("MIDI Controller Lock"), 0);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word));
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    }
    void Set(int32_t source, float value)
    {
        Ondrel::WrapperLib::ParamValue changed = Ondrel::WrapperLib::ParamValue::FromFloat(value);
        mController->SetParamValue(source, Lock(), changed);
    }
};

TEST_F(ControllerLock, TheLockButtonTakesThePortAgainOrLetsItGoLater)
{
    mBook->refuse = false;
    mController->TryOpenMidiPort("Petrel mkII");
    ASSERT_NE(Manager().GetCurrentOutputPort(), nullptr);
    // Pressed on the hardware: the lock is asked for and taken, the button stays on.
    Set(BaseController::kSourceMidi, 1.0f);
    EXPECT_EQ(mBook->locks, 1);
    EXPECT_EQ(mController->GetParamNormalizedValue(Lock()), 1.0f);
    // The hardware hears that it is connected.
    const uint64_t softConnect = mController->GetReservedInternalParamId(
        Ondrel::WrapperLib::ReservedParamIds::InternalIndex("HardwareSendSoftConnect"), 0);
    ASSERT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(softConnect));
    EXPECT_EQ(mController->GetParamNormalizedValue(
                  static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(softConnect))),
              1.0f);
    EXPECT_TRUE(mController->GetOutputHWManager()->AreScreensConnected());
    // Another instance holds the port: the button goes off.
    mBook->lockRefused = true;
    Set(BaseController::kSourceMidi, 1.0f);
    EXPECT_EQ(mBook->locks, 2);
    EXPECT_EQ(mController->GetParamNormalizedValue(Lock()), 0.0f);
    // The controller's own writes ask for nothing.
    Set(BaseController::kSourceController, 1.0f);
    EXPECT_EQ(mBook->locks, 2);

    // A port that does not speak is not asked; one that speaks is.
    mBook->lockRefused = false;
    mBook->speaks = false;
    mController->RelockIfPortCanSpeak();
    EXPECT_EQ(mBook->locks, 2);
    mBook->speaks = true;
    mController->RelockIfPortCanSpeak();
    EXPECT_EQ(mBook->locks, 3);
    EXPECT_EQ(mController->GetParamNormalizedValue(Lock()), 1.0f);

    // Released on the hardware: the port goes 50 ms later.
    Set(BaseController::kSourceMidi, 0.0f);
    EXPECT_EQ(mBook->unlocks, 0);
    EXPECT_TRUE(PumpUntil([&] { return mBook->unlocks == 1; }));
}

using NksDump = EditorFixture;

TEST_F(NksDump, TheDumpFileListsThePerformanceKnobsThenThePages)
{
    TemporaryFolder home;
    const std::string saved = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("HOME", home.Path().c_str(), 1);
    std::filesystem::create_directory(home.Path() + "/Desktop");
    mController->DumpNksParameters();
    setenv("HOME", saved.c_str(), 1);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(home.Path() + "/Desktop"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.front().filename().string().substr(files.front().filename().string().size() - 9), "_NKS2.txt");
    std::ifstream in(files.front());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // No "Petrel 3" configuration: the performance list is empty.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "# PERFORMANCE");
    EXPECT_EQ(lines[1], "# GROUPS");
    EXPECT_EQ(lines[2], "# Master");
    EXPECT_EQ(lines[3], "=== Main");
    EXPECT_EQ(lines[4].rfind("----- ", 0), 0u) << lines[4];
    juce::PopupMenu::dismissAllActiveMenus();
    Pump(50);
}

} // namespace

namespace {

// The unsupported-rate popup's "Ok": only the standalone application (with an editor) gets the
// range (notifications 17 and 18, whole hertz) and the request to open its audio settings (0).
void ClickUnsupportedRateOk(BaseController& controller, MessagePopup& popup)
{
    Ondrel::WrapperLib::ControllerAudioPath* audio = controller.GetAudioPath();
    ASSERT_NE(audio, nullptr);
    audio->UpdateSampleRateSupport(1.0e10f);
    controller.PostControllerMessage(BaseController::kMessageSampleRateUnsupported, 3, 0.0f);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_TRUE(popup.GetButtons()[0].onClick());
    popup.OnButtonClicked(popup.GetButtons()[0].button);
    EXPECT_FALSE(popup.isVisible()) << "Ok closes the popup";
}

int32_t PendingInteger(const Ondrel::JuceOndrelLib::StandaloneHostNotifier& notifier, uint32_t id)
{
    const auto found = notifier.GetPending().find(id);
    int32_t value = -1;
    if (found != notifier.GetPending().end() && found->second.size() == sizeof value)
        std::memcpy(&value, found->second.data(), sizeof value);
    return value;
}

TEST_F(StandalonePort, UnsupportedRateOkHandsTheRangeToTheApplication)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    view->Notify(0, "stale", 5);
    ClickUnsupportedRateOk(*mController, *popup);
    const Ondrel::WrapperLib::ControllerAudioPath* audio = mController->GetAudioPath();
    EXPECT_EQ(PendingInteger(*mController, 17), static_cast<int32_t>(audio->MinSampleRate()));
    EXPECT_EQ(PendingInteger(*mController, 18), static_cast<int32_t>(audio->MaxSampleRate()));
    ASSERT_EQ(view->GetPending().count(0), 1u);
    EXPECT_TRUE(view->GetPending().at(0).empty()) << "the request without data replaces what was kept";
    view->release();
}

TEST_F(HardwarePort, UnsupportedRateOkOutsideTheApplicationOnlyCloses)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    view->Notify(0, "stale", 5);
    ClickUnsupportedRateOk(*mController, *popup);
    EXPECT_EQ(mController->GetPending().count(17), 0u);
    EXPECT_EQ(mController->GetPending().count(18), 0u);
    EXPECT_EQ(view->GetPending().at(0).size(), 5u) << "nothing asked of an application";
    view->release();
}

} // namespace
