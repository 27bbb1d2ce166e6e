// The sound-design window closed while a batch task of its tools runs on a
// pack of 50 presets: by a click on its close button, by opening it again
// from the settings menu, and by the editor (the preset toolbar) going. Each
// close ends the task at once, and every preset file reads back whole. The
// task waits for the message thread at its look-ups: once this thread stops
// dispatching, the task is held where it is, so the close finds it running,
// and a close that waited for it to finish instead of ending it would never
// end (CTest's time-out).
#include "opengl/XPointer.h"
#include "window/SoundDesignWindowFixture.h"

#include "SoundDesignManager/BatchPresetEdits.h"
#include "SoundDesignManager/HostPresetEdits.h"
#include "SoundDesignManager/MacroEdits.h"
#include "SoundDesignManager/ParameterFilter.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace SoundDesignWindowTesting;
using Clock = std::chrono::steady_clock;

constexpr int kPresets = 50;
// Messages dispatched while the task runs, before the close: a few of its look-ups.
constexpr int kLookUpsBeforeTheClose = 6;

// When the window began to go (its own destructor comes first), and how the task ended.
struct CloseTimes {
    std::atomic<Clock::rep> closeStarted{0};
    std::atomic<Clock::rep> taskEnded{0};
    std::atomic<bool> cancelledAtEnd{false};
};

class TimedWindow : public SD::SoundDesignerWindow {
public:
    TimedWindow(Ondrel::IPresetManager& manager, float width, float height, CloseTimes& times)
        : SD::SoundDesignerWindow(manager, false, width, height), mTimes(times)
    {
    }
    ~TimedWindow() override { mTimes.closeStarted = Clock::now().time_since_epoch().count(); }

private:
    CloseTimes& mTimes;
};

class TimedToolbar : public OJ::BrowserToolbarPreset {
public:
    TimedToolbar(Ondrel::IPresetManager& manager, CloseTimes& times)
        : OJ::BrowserToolbarPreset("toolbar", manager, "", false, 0, 0), mManager(manager), mTimes(times)
    {
    }
    std::unique_ptr<SD::SoundDesignerWindow> CreateSoundDesignerWindow(float width, float height) override
    {
        return std::make_unique<TimedWindow>(mManager, width, height, mTimes);
    }

private:
    Ondrel::IPresetManager& mManager;
    CloseTimes& mTimes;
};

using TaskBody = std::function<void(SD::SoundDesignerModeController&)>;

struct TaskKind {
    const char* name;
    TaskBody body;
};

const std::vector<TaskKind>& TaskKinds()
{
    using C = SD::SoundDesignerModeController;
    static const std::vector<TaskKind> kinds = {
        {"Validation", [](C& c) { c.ValidatePack(); }},
        {"NameAffix", [](C& c) { SD::BatchPresetEdits::ChangeNameAffix(c, "X ", true, true); }},
        {"FormatNames", [](C& c) { SD::BatchPresetEdits::FormatPresetNames(c); }},
        {"SetParameter", [](C& c) { SD::BatchPresetEdits::SetParameterForAllPresets(c, "CUTOFF", "0.25", false); }},
        {"RenameMacros", [](C& c) { SD::MacroEdits::RenamePresetMacros(c, 0, false); }},
        {"ReformatMacros", [](C& c) { SD::MacroEdits::ReformatPresetMacroNames(c); }},
        {"ConvertToMulti", [](C& c) { SD::HostPresetEdits::ConvertPresetsToMulti(c); }},
        {"DuplicateFx", [](C& c) { SD::HostPresetEdits::DuplicateFxFromBasePreset(c, "Preset 0"); }},
        {"ParameterFilter", [](C& c) { SD::ParameterFilter::FilterPresetsByParameter(c, "CUTOFF", 0, 0.5F); }},
    };
    return kinds;
}

enum class Closer { CloseButton, Reopen, EditorGoes };

struct CloseCase {
    std::size_t kind;
    Closer closer;
};

std::string CaseName(const ::testing::TestParamInfo<CloseCase>& info)
{
    static const char* const closers[] = {"CloseButton", "Reopen", "EditorGoes"};
    return std::string(TaskKinds()[info.param.kind].name) + "_" + closers[static_cast<int>(info.param.closer)];
}

std::vector<CloseCase> AllCases()
{
    std::vector<CloseCase> cases;
    for (std::size_t kind = 0; kind < TaskKinds().size(); ++kind)
        for (const Closer closer : {Closer::CloseButton, Closer::Reopen, Closer::EditorGoes})
            cases.push_back({kind, closer});
    return cases;
}

class SoundDesignWindowCloseTest : public SoundDesignWindowTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    SoundDesignWindowCloseTest()
    {
        mToolbar = std::make_unique<TimedToolbar>(mManager, mTimes);
        for (int index = 0; index < kPresets; ++index) {
            Ondrel::PresetData record;
            record.id.name = "Preset " + std::to_string(index);
            record.id.bank = "Night";
            record.id.instrumentId = 5;
            record.id.type = "Lead";
            record.id.subtype = "Sub";
            record.id.soundDesigner = "Designer";
            record.id.comment = "A comment that is long enough.";
            record.parameters = {{"CUTOFF", 0.5F}, {"FXBus_Delay", 0.3F}};
            EXPECT_TRUE(mManager.SavePresetFileAndUpdatePresetList(record, 0, true, true).second);
        }
    }

    // The toolbar's windows tell the times kept here: they go first.
    ~SoundDesignWindowCloseTest() override { mToolbar.reset(); }

    // Every file of the preset folder but the database's.
    std::vector<fs::path> PresetFiles() const
    {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Presets()))
            if (entry.is_regular_file() && entry.path().filename().string().rfind("db.db3", 0) != 0)
                files.push_back(entry.path());
        return files;
    }

    // Dispatches this many messages, one at a time: each grants the task at most one look-up, of the
    // one or more it makes per preset. Then nothing more is dispatched, which holds the task at its
    // next look-up, in its stride.
    static bool DispatchMessages(int count)
    {
        const auto end = Clock::now() + std::chrono::seconds(60); // a hang bound only
        while (count > 0 && Clock::now() < end) {
            if (juce::dispatchNextMessageOnSystemQueue(true))
                --count;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return count == 0;
    }

    CloseTimes mTimes;
};

TEST_P(SoundDesignWindowCloseTest, EndsTheRunningTaskAtOnceAndLeavesEveryFileWhole)
{
    const TaskKind& kind = TaskKinds()[GetParam().kind];
    SD::SoundDesignerWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ChoosePack(*window, "Night"));
    SD::SoundDesignerModeController& controller = *window->GetController();
    ASSERT_TRUE(WaitForIdle(controller)) << "the validation the choice starts";

    controller.RunTask(
        [this, &controller, body = kind.body] {
            body(controller);
            mTimes.cancelledAtEnd = controller.IsCancelRequested();
            mTimes.taskEnded = Clock::now().time_since_epoch().count();
        },
        true);
    ASSERT_TRUE(DispatchMessages(kLookUpsBeforeTheClose));
    ASSERT_EQ(controller.GetTaskState(), SD::Running) << "the task is caught while it runs";

    switch (GetParam().closer) {
    case Closer::CloseButton: {
        juce::Button* close = window->getCloseButton();
        ASSERT_NE(close, nullptr);
        XPointer pointer;
        ASSERT_TRUE(pointer.IsOpen());
        ASSERT_TRUE(pointer.MoveTo(*close, close->getLocalBounds().getCentre()));
        ASSERT_TRUE(pointer.Button(true));
        ASSERT_TRUE(pointer.Button(false));
        ASSERT_TRUE(PumpMessagesUntil([this] { return mToolbar->GetSoundDesignWindow() == nullptr; }, 5000));
        break;
    }
    case Closer::Reopen:
        mToolbar->OpenSoundDesignWindow();
        ASSERT_NE(mToolbar->GetSoundDesignWindow(), nullptr);
        break;
    case Closer::EditorGoes:
        mToolbar.reset();
        break;
    }
    ASSERT_NE(mTimes.closeStarted.load(), 0) << "the window went";
    ASSERT_NE(mTimes.taskEnded.load(), 0) << "the task ended before the window was gone";
    // The close ended the task: the other closes dispatch nothing, so the task could not have run
    // on to its end; the click is a message of its own, and the task may finish meanwhile.
    if (GetParam().closer != Closer::CloseButton) {
        EXPECT_TRUE(mTimes.cancelledAtEnd.load()) << "the task ran to its end";
        EXPECT_GE(mTimes.taskEnded.load(), mTimes.closeStarted.load()) << "the task ended before the close began";
    }
    mToolbar.reset();

    // Nothing lost, nothing doubled, nothing half written.
    const std::vector<fs::path> files = PresetFiles();
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kPresets));
    for (const fs::path& file : files) {
        Ondrel::PresetData record;
        EXPECT_TRUE(Ondrel::PresetData::ReadPresetFile(file.string(), record, Ondrel::kReadPlain)) << file;
        EXPECT_FALSE(record.id.name.empty()) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(EachTaskAndEachClose, SoundDesignWindowCloseTest, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace
