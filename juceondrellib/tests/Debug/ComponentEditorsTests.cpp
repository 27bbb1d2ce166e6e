// The debug window's editors of a selected component: rows, the mover, the
// parameter editor and the log level editor, over small component trees.
#include "../LogLines.h"
#include "../UIBuilderTestSupport.h"

#include "log/CException.h"
#include "Debug/ComponentAttributeEditor.h"
#include "Debug/LogLevelEditor.h"
#include "Debug/SmartComponentMover.h"
#include "Debug/SmartComponentParamEditor.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::Debug;
using DeclarativeUI::SmartComponent;

// A plain editor with rows of the test's choice.
class RowsEditor : public DebugComponentEditor {
public:
    RowsEditor() : DebugComponentEditor("Rows") {}
    void Refresh() override { ++refreshes; }
    using DebugComponentEditor::AddRow;
    int refreshes = 0;
};

juce::MouseEvent EventOn(juce::Component& component, juce::ModifierKeys mods, juce::Point<float> down,
                         juce::Point<float> now)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), now, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time(), down, juce::Time(), 1, false);
}

TEST(DebugComponentEditorRows, ValuesAreArithmeticTruncatedTowardZero)
{
    RowsEditor editor;
    editor.AddRow("a", false);
    editor.AddRow("a", false); // a second row of the name is never found
    editor.AddRow("b", false);
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"10+5", 15}, {"12.9", 12}, {"-12.9", -12}, {"", 0}, {"(2+3)*4", 20}, {"7/2", 3}};
    for (const Case& c : cases) {
        editor.SetRowText("a", c.text);
        EXPECT_EQ(editor.GetRowInt("a"), c.value) << c.text;
    }
    EXPECT_EQ(editor.FindRow("a"), editor.Rows()[0].get());
    EXPECT_EQ(editor.Rows()[1]->Field().getText(), "") << "only the first row of a name is written";
    EXPECT_EQ(editor.FindRow("A"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(editor.GetRowInt("none"), 0);
    editor.SetRowText("none", "5"); // no row: nothing
    editor.SetRowText("b", "x+");
    EXPECT_THROW(editor.GetRowInt("b"), Ondrel::CException);
}

TEST(DebugComponentEditorRows, ARowKeepsItsLabelAndFieldWhereverItIsPlaced)
{
    ComponentAttributeEditor row("x");
    row.setBounds(0, 0, 600, 40);
    EXPECT_EQ(row.Label().getBounds(), juce::Rectangle<int>(0, 0, 100, 40));
    EXPECT_EQ(row.Field().getBounds(), juce::Rectangle<int>(100, 10, 250, 20));
    EXPECT_EQ(row.Label().getName(), "x_label");
    EXPECT_EQ(row.Label().GetText(), "x");
    EXPECT_EQ(row.Field().getName(), "");
}

// A 300 x 200 parent holding a 100 x 40 component at (50, 50), the mover attached.
class MoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mParent.setBounds(0, 0, 300, 200);
        mParent.addAndMakeVisible(mChild);
        mChild.setBounds(50, 50, 100, 40);
        mMover.setBounds(0, 0, 500, 250);
        mMover.LayoutChildren();
        mMover.AttachTarget(&mChild);
    }
    void ShiftDrag(float dx, float dy)
    {
        const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
        mMover.onSmartComponentMouseDown(&mChild, EventOn(mChild, shift, {10, 10}, {10, 10}));
        mMover.onSmartComponentMouseDrag(&mChild, EventOn(mChild, shift, {10, 10}, {10 + dx, 10 + dy}));
    }
    std::string Row(const char* name) { return mMover.FindRow(name)->Field().getText().toStdString(); }

    SmartComponent mParent{"Panel"};
    SmartComponent mChild{"Knob"};
    SmartComponentMover mMover{"Component Mover"};
};

TEST_F(MoverTest, ShiftDragsStayInsideTheParent)
{
    ShiftDrag(500, 500);
    EXPECT_EQ(mChild.getBounds(), juce::Rectangle<int>(200, 160, 100, 40));
    EXPECT_EQ(Row("x"), "200");
    EXPECT_EQ(Row("y"), "160");
    ShiftDrag(-500, -500);
    EXPECT_EQ(mChild.getBounds(), juce::Rectangle<int>(0, 0, 100, 40));
    ShiftDrag(10.5f, 3.4f); // rounded, ties to even
    EXPECT_EQ(mChild.getPosition(), juce::Point<int>(10, 3));
    // Without Shift a drag moves nothing.
    mMover.onSmartComponentMouseDrag(&mChild, EventOn(mChild, {}, {0, 0}, {50, 50}));
    EXPECT_EQ(mChild.getPosition(), juce::Point<int>(10, 3));
}

TEST_F(MoverTest, ArrowKeysMoveOnePixelWithinTheParent)
{
    mChild.setTopLeftPosition(0, 0);
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(mChild.getY(), 0);
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_EQ(mChild.getX(), 0);
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_EQ(mChild.getPosition(), juce::Point<int>(1, 1));
    mChild.setTopLeftPosition(200, 160);
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mChild.getY(), 160) << "already at the bottom";
    mChild.setTopLeftPosition(250, 190); // beyond the parent: back inside
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(mChild.getY(), 160);
    EXPECT_FALSE(mMover.keyPressed(juce::KeyPress('a')));
    mMover.AttachTarget(nullptr);
    EXPECT_FALSE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(Row("title"), "") << "no target: empty rows";
}

TEST_F(MoverTest, AComponentWiderThanItsParentSitsAtTheLeft)
{
    mChild.setBounds(20, 0, 400, 40);
    EXPECT_TRUE(mMover.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_EQ(mChild.getX(), 0);
    mChild.setBounds(20, 0, 400, 40);
    ShiftDrag(30, 0);
    EXPECT_EQ(mChild.getX(), 0);
}

TEST_F(MoverTest, TypedBoundsApplyOnReturnAndABadTextKeepsThem)
{
    EXPECT_EQ(Row("title"), "Knob");
    mMover.FindRow("x")->Field().setText("10");
    mMover.textEditorReturnKeyPressed(mMover.FindRow("x")->Field());
    EXPECT_EQ(mChild.getBounds(), juce::Rectangle<int>(10, 50, 100, 40));
    mMover.FindRow("w")->Field().setText("60+60");
    mMover.textEditorReturnKeyPressed(mMover.FindRow("w")->Field());
    EXPECT_EQ(mChild.getWidth(), 120);

    LogLines log;
    mMover.FindRow("y")->Field().setText("abc");
    mMover.textEditorReturnKeyPressed(mMover.FindRow("y")->Field());
    EXPECT_EQ(mChild.getBounds(), juce::Rectangle<int>(10, 50, 120, 40)) << "kept";
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().category, "gui");
    EXPECT_EQ(log.Lines().back().level, "error");
}

TEST_F(MoverTest, APlainClickAfterAShiftClickStopsTheKeys)
{
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    mMover.onSmartComponentMouseDown(&mChild, EventOn(mChild, shift, {}, {}));
    EXPECT_TRUE(mMover.getWantsKeyboardFocus());
    mMover.onSmartComponentMouseDown(&mChild, EventOn(mChild, {}, {}, {}));
    EXPECT_FALSE(mMover.getWantsKeyboardFocus());
    EXPECT_FALSE(mMover.hasKeyboardFocus(false));
}

TEST_F(MoverTest, LayoutPlacesTheTitleAndTheFiveRows)
{
    const int tops[] = {50, 90, 130, 170, 210};
    ASSERT_EQ(mMover.Rows().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(mMover.Rows()[i]->getBounds(), juce::Rectangle<int>(50, tops[i], 350, 40)) << i;
    mMover.Rows()[0]->setSize(420, 40);
    mMover.LayoutChildren();
    EXPECT_EQ(mMover.Rows()[0]->getWidth(), 420) << "a wider row keeps its width";
}

TEST(MoverRelativePosition, MovesAreKeptByTheParentsLaterLayouts)
{
    SmartComponent parent("Panel");
    parent.setBounds(0, 0, 300, 200);
    SmartComponent* child = parent.AddSmartChild(std::make_unique<SmartComponent>("Knob"));
    parent.addAndMakeVisible(child);
    child->setBounds(50, 50, 100, 40);
    child->StoreRelativeBoundsInParent();
    SmartComponentMover mover("Component Mover");
    mover.AttachTarget(child);
    ASSERT_TRUE(mover.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    parent.LayoutChildren();
    EXPECT_EQ(child->getPosition(), juce::Point<int>(51, 50));
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    mover.onSmartComponentMouseDown(child, EventOn(*child, shift, {5, 5}, {5, 5}));
    mover.onSmartComponentMouseDrag(child, EventOn(*child, shift, {5, 5}, {35, 25}));
    EXPECT_EQ(child->getPosition(), juce::Point<int>(81, 70));
    parent.setSize(300, 200); // a later layout of the parent
    parent.LayoutChildren();
    EXPECT_EQ(child->getPosition(), juce::Point<int>(81, 70)) << "the dragged place is kept";
}

// A knob bound to the builder's parameters.
class Knob : public SmartComponent, public DeclarativeUI::IViewControlled {
public:
    Knob(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId id)
        : SmartComponent(name), IViewControlled(generator, {id}, this)
    {
    }
    void UpdateViewFromModel(DeclarativeUI::ParamId) override {}
};

class ParamEditorTest : public ::testing::Test {
protected:
    ParamEditorTest()
    {
        OrvexTest::FakeParameter cutoff{"Cutoff"};
        cutoff.value = 0.5f;
        OrvexTest::FakeParameter resonance{"Resonance"};
        resonance.value = 0.125f;
        mTable.mParameters = {cutoff, resonance};
        mCutoffKnob = std::make_unique<Knob>("CutoffKnob", &mTable, 0);
        mResonanceKnob = std::make_unique<Knob>("ResoKnob", &mTable, 1);
    }
    std::string Row(const char* name) { return mEditor.FindRow(name)->Field().getText().toStdString(); }
    void Type(const std::string& text)
    {
        mEditor.FindRow("display_name")->Field().setText(text);
        mEditor.textEditorReturnKeyPressed(mEditor.FindRow("display_name")->Field());
    }

    OrvexTest::FakeParameterTable mTable;
    std::unique_ptr<Knob> mCutoffKnob;
    std::unique_ptr<Knob> mResonanceKnob;
    SmartComponent mImage{"Logo"};
    SmartComponentParamEditor mEditor{"Component Param Editor"};
};

TEST_F(ParamEditorTest, ShowsTheParameterAndKeepsTheFirstTypedName)
{
    mEditor.AttachTarget(mCutoffKnob.get());
    EXPECT_EQ(Row("param"), mCutoffKnob->GetParamName(DeclarativeUI::kNoParamId));
    EXPECT_EQ(Row("val"), "0.5000");
    EXPECT_EQ(Row("display_name"), mCutoffKnob->GetParamDisplayName(DeclarativeUI::kNoParamId));
    Type("Brightness");
    mEditor.AttachTarget(mResonanceKnob.get());
    EXPECT_EQ(Row("val"), "0.1250");
    EXPECT_NE(Row("display_name"), "Brightness");
    mEditor.AttachTarget(mCutoffKnob.get());
    EXPECT_EQ(Row("display_name"), "Brightness") << "the typed name comes back";
    Type("Tone");
    mEditor.Refresh();
    EXPECT_EQ(Row("display_name"), "Brightness") << "the first typed name stays";
    mEditor.AttachTarget(&mImage);
    EXPECT_EQ(Row("param"), "");
    EXPECT_EQ(Row("val"), "");
    EXPECT_EQ(Row("display_name"), "");
    mEditor.AttachTarget(nullptr);
    Type("Nobody"); // no target: not kept
    mEditor.AttachTarget(mResonanceKnob.get());
    EXPECT_NE(Row("display_name"), "Nobody");
}

// The log level editor, its button pressed through its listener.
class LogLevelEditorTest : public ::testing::Test {
protected:
    void SetUp() override { mEditor.setBounds(0, 0, 500, 180); }
    void Press(const std::string& category, const std::string& level)
    {
        mEditor.CategoryRow().Field().setText(category);
        mEditor.LevelRow().Field().setText(level);
        mEditor.UpdateButton().SetForcedHover(true);
        mEditor.UpdateButton().mouseDown(EventOn(mEditor.UpdateButton(), {}, {}, {}));
        mEditor.UpdateButton().SetForcedHover(false);
    }
    LogLevelEditor mEditor{"Log Level Editor"};
};

TEST_F(LogLevelEditorTest, APressSetsTheTypedLevel)
{
    LogLines log(std::vector<std::string>{});
    CLog& logger = *CSingleton<CLog>::GetInstance();
    logger.SetCategoryLevel("gui", CLog::kError);
    EXPECT_FALSE(logger.IsEnabled("gui", CLog::kDebug));
    Press("gui", "debug");
    EXPECT_TRUE(logger.IsEnabled("gui", CLog::kDebug)) << "the press alone applies";
    logger.LogArgs("gui", CLog::kDebug, "after");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().message, "after");

    std::ostringstream out;
    std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
    Press("gui", "Debug");
    Press("gui", "warn");
    std::cout.rdbuf(previous);
    EXPECT_NE(out.str().find("Log level Debug not existing."), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Log level warn not existing."), std::string::npos);
    EXPECT_EQ(logger.Categories().at("gui"), CLog::kError);

    Press("gui ", "info");
    EXPECT_EQ(logger.Categories().at("gui "), CLog::kInfo);
    EXPECT_EQ(logger.Categories().at("gui"), CLog::kError) << "a trailing blank names another category";
    Press("", "debug");
    Press("gui", "");
    EXPECT_EQ(logger.Categories().at("gui"), CLog::kError) << "an empty text applies nothing";
}

TEST_F(LogLevelEditorTest, Layout)
{
    mEditor.LayoutChildren();
    EXPECT_EQ(mEditor.CategoryRow().getBounds(), juce::Rectangle<int>(50, 50, 500, 40));
    EXPECT_EQ(mEditor.LevelRow().getBounds(), juce::Rectangle<int>(50, 90, 500, 40));
    EXPECT_EQ(mEditor.UpdateButton().getBounds(), juce::Rectangle<int>(150, 130, 250, 40));
    bool titleFound = false;
    for (juce::Component* child : mEditor.getChildren())
        if (child->getName() == "Log Level Editor_inTitle") {
            titleFound = true;
            EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(25, 0, 500, 50));
        }
    EXPECT_TRUE(titleFound);
}

} // namespace
