// The undo history list over the plug-in's own undo system: one row per
// step with the current one selected, jumping to a chosen step, the view
// scrolled to the current step, the text gradient of older steps, and a
// build without any history.
#include "FileWidgetTestSupport.h"
#include "LogLines.h"
#include "PaintProbe.h"
#include "ResultListTestSupport.h"

#include "Preset/manager/StubPresetManager.h"
#include "Undo/IUndoSystemGetter.h"
#include "Undo/UndoSystem.h"
#include "widgets/panel/UndoSystemDisplayList.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::UndoSystemDisplayList;
using Ondrel::WrapperLib::UndoSystem;

// The plug-in's undo system on a clock that leaves a second between steps,
// so that every recorded step is a transaction of its own.
class History : public Ondrel::JuceOndrelLib::IUndoSystemGetter {
public:
    History() : mUndo([this] { return mNowNs; }, [](std::function<void()> task) { task(); }) {}
    void Record(const std::string& name)
    {
        mNowNs += 1'000'000'000;
        mUndo.BeginTransaction(name, false);
        mUndo.AddChange([] { return true; }, [] { return true; }, name);
        mUndo.EndTransaction(false);
    }
    void AddUndoSystemListener(Ondrel::JuceOndrelLib::IUndoSystem::Listener* listener) override
    {
        mUndo.AddListener(listener);
    }
    void RemoveUndoSystemListener(Ondrel::JuceOndrelLib::IUndoSystem::Listener* listener) override
    {
        mUndo.RemoveListener(listener);
    }
    Ondrel::JuceOndrelLib::IUndoSystem& GetUndoSystem() override { return mUndo; }

private:
    int64_t mNowNs = 0;
    UndoSystem mUndo;
};

// The preset manager that offers the history.
class HistoryPresets : public Ondrel::StubPresetManager {
public:
    explicit HistoryPresets(History& history) : mHistory(history) {}
    Ondrel::JuceOndrelLib::IUndoSystemGetter* GetUndoSystemGetter() override { return &mHistory; }

private:
    History& mHistory;
};

const std::string kStyle = kListStyle + " text-color='FFFFFFFF'";

class UndoHistoryListTest : public ::testing::Test {
protected:
    UndoHistoryListTest() : mPresets(mHistory), mBench(&mPresets) {}
    UndoSystemDisplayList& Build(const std::string& attributes = {}, int viewHeight = 200)
    {
        if (!mBench.Build("<zoomablecomponent title='View' x='0' y='0' w='300' h='" + std::to_string(viewHeight) +
                          "' attached_comp='History' zooming='false'><undosystemdisplaylist title='History' x='0' "
                          "y='0' w='300' h='100' check-bounds='false'" + kStyle + " " + attributes + "/></zoomablecomponent>"))
            throw std::runtime_error(mBench.Error());
        UndoSystemDisplayList& list = mBench.Get<UndoSystemDisplayList>("History");
        list.mResultListeners.insert(&mJournal);
        return list;
    }
    std::vector<std::string> Names(const UndoSystemDisplayList& list) const
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.GetRowCount(); ++row)
            names.push_back(list.GetCellText(row, 0));
        return names;
    }
    Ondrel::JuceOndrelLib::IUndoSystem& Undo() { return mHistory.GetUndoSystem(); }

    History mHistory;
    HistoryPresets mPresets;
    FileBench mBench;
    ListJournal mJournal;
};

TEST_F(UndoHistoryListTest, RowsFollowTheHistoryAndAChosenRowMovesIt)
{
    UndoSystemDisplayList& list = Build();
    EXPECT_EQ(Names(list), std::vector<std::string>{"Initial State"});
    EXPECT_EQ(list.GetSelection(), std::vector<int>{0});
    SignalJournal signals;
    signals.Watch<>(list, "ListChanged");

    for (const char* name : {"Cutoff", "Resonance", "Drive"})
        mHistory.Record(name);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Initial State", "Cutoff", "Resonance", "Drive"}));
    EXPECT_EQ(list.GetSelection(), std::vector<int>{3});
    EXPECT_EQ(signals.Take().size(), 3u);
    EXPECT_TRUE(mJournal.Take().empty()); // refreshing selects without telling
    EXPECT_EQ(list.getHeight(), 4 * list.GetRowHeight()); // no extra row

    list.SetSelection({1}, false);
    EXPECT_EQ(Undo().GetCurrentIndex(), 1);
    EXPECT_EQ(list.GetSelection(), std::vector<int>{1});
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"selection [1]"});
    list.SetSelection({0, 2}, false); // two rows: the history stays
    EXPECT_EQ(Undo().GetCurrentIndex(), 1);
    Undo().Redo();
    EXPECT_EQ(list.GetSelection(), std::vector<int>{2});
}

TEST_F(UndoHistoryListTest, TheCurrentStepShowsAsTheThirdVisibleRow)
{
    UndoSystemDisplayList& list = Build({}, 60);
    for (int i = 0; i < 8; ++i)
        mHistory.Record("Step " + std::to_string(i));
    auto& viewport = mBench.Get<ZoomableComponent>("View").GetViewport();
    Undo().GoToTransaction(5);
    EXPECT_EQ(list.GetSelection(), std::vector<int>{5});
    EXPECT_EQ(viewport.getViewPositionY(), 3 * list.GetRowHeight());
    Undo().GoToTransaction(1);
    EXPECT_EQ(viewport.getViewPositionY(), 0);
}

TEST_F(UndoHistoryListTest, OlderStepsAreDarkerWithTheTextGradient)
{
    const auto brightness = [](const UndoSystemDisplayList& list, juce::Colour colour, int row) {
        juce::Colour secondary = juce::Colours::red;
        list.GetRowColours(colour, secondary, row);
        EXPECT_EQ(secondary, juce::Colours::red);
        return colour.getBrightness();
    };
    UndoSystemDisplayList& list = Build();
    EXPECT_FLOAT_EQ(brightness(list, juce::Colour(0xFF404040u), 0), 1.0f); // a single row: full brightness
    mHistory.Record("Cutoff");
    mHistory.Record("Drive");
    Undo().Undo(); // row 1 current (selected), rows 0 and 2 drawn plain
    const juce::Colour grey(0xFF808080u);
    EXPECT_NEAR(brightness(list, grey, 0), 0.6f * grey.getBrightness(), 0.01f);
    EXPECT_NEAR(brightness(list, grey, 1), 0.8f * grey.getBrightness(), 0.01f);
    EXPECT_NEAR(brightness(list, grey, 2), grey.getBrightness(), 0.01f);
    EXPECT_FLOAT_EQ(brightness(list, juce::Colours::white, 2), 1.0f);

    PaintProbe probe(300, 3 * list.GetRowHeight(), juce::Colours::black, "gradient");
    probe.PaintComponent(list);
    probe.Save();
    const auto brightest = [&](int row) {
        int best = 0;
        for (int y = row * list.GetRowHeight(); y < (row + 1) * list.GetRowHeight(); ++y)
            for (int x = 0; x < 300; ++x)
                best = std::max(best, static_cast<int>(probe.At(x, y).getBrightness() * 255.0f));
        return best;
    };
    EXPECT_NEAR(brightest(0), 153, 6);
    EXPECT_GE(brightest(2), 250);

    UndoSystemDisplayList& plain = Build("text-gradient='false'");
    EXPECT_FLOAT_EQ(brightness(plain, grey, 0), grey.getBrightness());
}

TEST(UndoHistoryList, WithoutHistoryItShowsNothing)
{
    ButtonBench bench;
    LogLines log({"gui"});
    ASSERT_TRUE(bench.Build("<zoomablecomponent title='View' x='0' y='0' w='300' h='200' attached_comp='History' "
                            "zooming='false'><undosystemdisplaylist title='History' x='0' y='0' w='300' h='100'" +
                            kStyle + "/></zoomablecomponent>"))
        << bench.Error();
    auto& list = bench.Get<UndoSystemDisplayList>("History");
    EXPECT_EQ(list.GetRowCount(), 0);
    list.SetSelection({0}, false); // nothing to move
    const auto errors = std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLines::Line& line) {
        return line.level == "error" && line.message.find("UndoSystemDisplayList") != std::string::npos &&
               line.message.find("History") != std::string::npos;
    });
    EXPECT_EQ(errors, 1);
}

} // namespace
