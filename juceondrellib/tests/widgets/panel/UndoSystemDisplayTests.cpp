// The undo and redo buttons: enabled by the history, the step names in their
// tooltips (shortened past the maximum), clicks, the refresh on pointer
// entry, and a build without history or buttons.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "UndoTestSupport.h"

#include "Preset/manager/StubPresetManager.h"
#include "Undo/IUndoSystemGetter.h"
#include "widgets/buttons/Button.h"
#include "widgets/panel/UndoSystemDisplay.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::IUndoSystem;
using Ondrel::JuceOndrelLib::UndoSystemDisplay;

// A linear history of named transactions with a current position.
class History : public NullUndoSystem, public Ondrel::JuceOndrelLib::IUndoSystemGetter {
public:
    // The resize cuts the list back to the current position before the append, so steps that could
    // still be redone are lost. After two records and one undo mCurrent is 1: the first name
    // stays, the new one becomes the second and mCurrent is 2 again.
    void Record(const std::string& name)
    {
        mNames.resize(static_cast<std::size_t>(mCurrent));
        mNames.push_back(name);
        ++mCurrent;
        // Listeners are told last, so that they read the new name and the new position together.
        NotifyListeners();
    }
    int32_t GetCurrentIndex() const override { return mCurrent; }
    int32_t GetTransactionCount() const override { return static_cast<int32_t>(mNames.size()); }
    // Index 0 is the state before the first transaction, so transaction n has its name at mNames[n
    // - 1], and the current index also names the step that an undo takes back.
    std::string GetTransactionName(uint32_t index) const override
    {
        return index == 0 ? "Initial State" : index <= mNames.size() ? mNames[index - 1] : "";
    }
    bool CanUndo() const override { return mCurrent > 0; }
    bool CanRedo() const override { return mCurrent < static_cast<int32_t>(mNames.size()); }
    void Undo() override { Move(-1); }
    void Redo() override { Move(1); }
    void AddUndoSystemListener(Listener* listener) override { AddListener(listener); }
    void RemoveUndoSystemListener(Listener* listener) override { RemoveListener(listener); }
    IUndoSystem& GetUndoSystem() override { return *this; }

private:
    // The clamp keeps mCurrent between 0 and the number of names, which the resize in Record
    // relies on. A step at either end changes nothing but still notifies.
    void Move(int step)
    {
        mCurrent = std::clamp(mCurrent + step, 0, static_cast<int32_t>(mNames.size()));
        NotifyListeners();
    }
    std::vector<std::string> mNames;
    int32_t mCurrent = 0;
};

// Leads the display to the history through the preset manager. The pointer is not owned, so the
// History must outlive this object.
class HistoryPresets : public Ondrel::StubPresetManager {
public:
    explicit HistoryPresets(History* history) : mHistory(history) {}
    Ondrel::JuceOndrelLib::IUndoSystemGetter* GetUndoSystemGetter() override { return mHistory; }

private:
    History* mHistory;
};

const std::string kButtons = "<button title='Undo' x='0' y='0' w='20' h='20'/>"
                             "<button title='Redo' x='20' y='0' w='20' h='20'/>"
                             "<button title='ShowHistory' x='40' y='0' w='20' h='20'/>";

class UndoSystemDisplayTest : public ::testing::Test {
protected:
    UndoSystemDisplayTest() : mPresets(&mHistory), mBench(&mPresets) {}
    // A failed build throws because gtest's ASSERT macros need a function returning void, and this
    // one returns a reference.
    UndoSystemDisplay& Display(const std::string& attributes = "", const std::string& children = kButtons)
    {
        if (!mBench.Build("<undosystemdisplay title='u' x='0' y='0' w='60' h='20' " + attributes + ">" + children +
                          "</undosystemdisplay>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<UndoSystemDisplay>("u");
    }
    Button& Child(const std::string& name) { return mBench.Get<Button>(name); }

    // The order matters: each member holds a pointer to the one before it, so the history is built
    // first and destroyed last.
    History mHistory;
    HistoryPresets mPresets;
    ButtonBench mBench;
};

TEST_F(UndoSystemDisplayTest, ButtonsFollowTheHistory)
{
    Display();
    EXPECT_FALSE(Child("Undo").isEnabled());
    EXPECT_EQ(Child("Undo").mTooltip, "Undo");
    EXPECT_FALSE(Child("Redo").isEnabled());
    EXPECT_EQ(Child("Redo").mTooltip, "Redo");

    // The display already exists here, so its buttons change through the history's notification,
    // without a rebuild.
    mHistory.Record("Cutoff");
    mHistory.Record("Resonance");
    EXPECT_TRUE(Child("Undo").isEnabled());
    EXPECT_EQ(Child("Undo").mTooltip, "Undo \"Resonance\"");

    Click(Child("Undo"));
    EXPECT_EQ(mHistory.GetCurrentIndex(), 1);
    EXPECT_EQ(Child("Undo").mTooltip, "Undo \"Cutoff\"");
    EXPECT_EQ(Child("Redo").mTooltip, "Redo \"Resonance\"");
    EXPECT_FALSE(Child("Undo").GetToggleState());
    Click(Child("Redo"));
    EXPECT_EQ(mHistory.GetCurrentIndex(), 2);
    EXPECT_FALSE(Child("Redo").GetToggleState());
    EXPECT_FALSE(Child("Redo").isEnabled());

    // The plain text for a button that shows only the name; refreshed when the pointer enters a button.
    Child("Undo").mTooltipDisplayOnlyParamName = true;
    // A wrong text set by hand makes the refresh visible. The pointer enters ShowHistory, yet
    // Undo's tooltip is rewritten too. The history is at "Resonance", so without the flag above
    // the text would carry that name.
    Child("Undo").mTooltip = "stale";
    auto& display = mBench.Get<UndoSystemDisplay>("u");
    display.onSmartComponentMouseEnter(&Child("ShowHistory"), MouseAt(Child("ShowHistory")));
    EXPECT_EQ(Child("Undo").mTooltip, "Undo");
}

// A tooltip that reaches the maximum is already cut: 142 + 7 = 149 bytes stay whole, while 143 + 7
// = 150 end in dots at the same length. A maximum of 0 or less still leaves three characters and
// the dots, so "Redo" grows from 4 bytes to 6.
TEST(UndoSystemDisplayTooltips, LongTooltipsAreShortened)
{
    struct Case {
        std::string attributes;
        std::size_t nameLength;
        std::size_t undoLength; // the tooltip's bytes
        bool shortened;
        std::string redo;
    };
    // "Undo \"" + name + "\"" is name + 7 bytes.
    const std::vector<Case> cases{
        {"", 142, 149, false, "Redo"},
        {"", 143, 150, true, "Redo"},
        {"", 400, 150, true, "Redo"},
        {"tooltip-max-length='0'", 1, 6, true, "Red..."},
        {"tooltip-max-length='-5'", 1, 6, true, "Red..."},
    };
    for (const Case& c : cases) {
        History history;
        HistoryPresets presets(&history);
        ButtonBench bench(&presets);
        // Recorded before the build, so the tooltip must be right from the start and not just
        // after a notification.
        history.Record(std::string(c.nameLength, 'x'));
        ASSERT_TRUE(bench.Build("<undosystemdisplay title='u' x='0' y='0' w='60' h='20' " + c.attributes + ">" +
                                kButtons + "</undosystemdisplay>"));
        const std::string& undo = bench.Get<Button>("Undo").mTooltip;
        EXPECT_EQ(undo.size(), c.undoLength) << c.attributes << " " << c.nameLength;
        // The size is tested first because substr throws when its start lies past the end.
        EXPECT_EQ(undo.size() >= 3 && undo.substr(undo.size() - 3) == "...", c.shortened) << undo;
        EXPECT_EQ(undo.substr(0, 3), "Und");
        EXPECT_EQ(bench.Get<Button>("Redo").mTooltip, c.redo) << c.attributes;
    }
}

TEST(UndoSystemDisplay, WithoutHistoryOrButtonsNothingHappens)
{
    ButtonBench bench;
    // Opened before the first build, so that the count at the end covers both displays.
    LogLines log({"gui"});
    ASSERT_TRUE(bench.Build("<undosystemdisplay title='u' x='0' y='0' w='60' h='20'>" + kButtons +
                            "</undosystemdisplay>"));
    Click(bench.Get<Button>("Undo"));
    EXPECT_TRUE(bench.Get<Button>("Undo").isEnabled());

    History history;
    HistoryPresets presets(&history);
    ButtonBench empty(&presets);
    ASSERT_TRUE(empty.Build("<undosystemdisplay title='u' x='0' y='0' w='60' h='20'/>"));
    history.Record("x");
    const auto errors = std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLines::Line& line) {
        return line.level == "error" && line.message.find("UndoSystemDisplay") != std::string::npos;
    });
    EXPECT_EQ(errors, 2);
}

} // namespace
