// The sound-design window closed while a batch task of its tools runs on a
// pack of 50 presets: by a click on its close button, by opening it again
// from the settings menu, and by the editor (the preset toolbar) going. Each
// close ends the task at once, and every preset file reads back whole. The
// task is held at the first status it shows until the window begins to go,
// so the close finds it running with its presets ahead of it; a close that
// waited for it to finish instead of ending it would take it through them all.
#include "window/SoundDesignWindowFixture.h"

#include "SoundDesignManager/exports/BatchPresetEdits.h"
#include "SoundDesignManager/exports/HostPresetEdits.h"
#include "SoundDesignManager/exports/MacroEdits.h"
#include "SoundDesignManager/window/ParameterFilter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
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

// When the window began to go (its own destructor comes first, and opens the
// gate the task waits at), and how the task ended.
struct CloseTimes {
    std::atomic<Clock::rep> closeStarted{0};
    std::atomic<Clock::rep> taskEnded{0};
    std::atomic<bool> cancelledAtEnd{false};
    std::atomic<bool> held{false};
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void Open()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    void WaitUntilOpen()
    {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
};

class TimedWindow : public SD::SoundDesignerWindow {
public:
    TimedWindow(Ondrel::IPresetManager& manager, float width, float height, CloseTimes& times)
        : SD::SoundDesignerWindow(manager, false, width, height), mTimes(times)
    {
    }
    ~TimedWindow() override
    {
        mTimes.closeStarted = Clock::now().time_since_epoch().count();
        mTimes.Open();
    }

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

    // Runs the message loop until the predicate holds (60 s: a hang bound only).
    static bool PumpUntil(const std::function<bool()>& done)
    {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (!done() && Clock::now() < end)
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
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

    // The task's first status, on its own thread, waits for the close (the window's own statuses,
    // on this thread, go on).
    const std::thread::id messageThread = std::this_thread::get_id();
    controller.SetStatusTrace([this, messageThread](const std::string&, int) {
        if (std::this_thread::get_id() != messageThread && !mTimes.held.exchange(true))
            mTimes.WaitUntilOpen();
    });
    controller.RunTask(
        [this, &controller, body = kind.body] {
            body(controller);
            mTimes.cancelledAtEnd = controller.IsCancelRequested();
            mTimes.taskEnded = Clock::now().time_since_epoch().count();
        },
        true);
    ASSERT_TRUE(PumpUntil([this] { return mTimes.held.load(); })) << "the task showed no status";
    ASSERT_EQ(controller.GetTaskState(), SD::Running) << "the task is caught while it runs";

    switch (GetParam().closer) {
    case Closer::CloseButton:
        ASSERT_TRUE(CloseByItsButton(*window)) << "a click on the close button left the window open";
        break;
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
    // The close ended the task: it was held until the close began, and stopped at its cancel.
    EXPECT_TRUE(mTimes.cancelledAtEnd.load()) << "the task ran to its end";
    EXPECT_GE(mTimes.taskEnded.load(), mTimes.closeStarted.load()) << "the task ended before the close began";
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
