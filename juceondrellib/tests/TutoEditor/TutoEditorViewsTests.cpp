// The editor's own widgets: the flat button look, the step-list rows, the
// step editor and the content window, over the controller on a small panel.
#include "PaintProbe.h"
#include "Preset/manager/StubPresetManager.h"
#include "TutoEditor/ContentWindow.h"
#include "TutoEditor/SubstepComponent.h"
#include "TutoEditor/TELookAndFeel.h"
#include "TutoEditor/TutoEditorTestSupport.h"
#include "TutoEditor/TutoStepEditor.h"
#include "TutoEditor/TutoStepItem.h"

#include <filesystem>
#include <map>

namespace {

using namespace TutoEditorTesting;
using OJ::TutoEditor::ContentWindow;
using OJ::TutoEditor::TELookAndFeel;
using OJ::TutoEditor::TutoStepEditor;
using OJ::TutoEditor::TutoStepItem;
using OrvexTest::NearColour;
using OrvexTest::PaintProbe;

// --- look and feel ------------------------------------------------------------------------------

class ButtonPainting : public ::testing::Test {
protected:
    // The button sits in a parent so that a disabled ancestor can be tested as well. The pure red
    // outline stands apart from the bluish fill used in Paint.
    ButtonPainting()
    {
        parent.setSize(100, 40);
        parent.addAndMakeVisible(button);
        button.setBounds(0, 0, 60, 30);
        button.setColour(juce::ComboBox::outlineColourId, juce::Colour(0xFFFF0000));
    }
    // Calls the drawing method directly, neither highlighted nor pressed, on a fresh transparent
    // image. An alpha above 0 therefore means the look and feel painted that pixel. The image
    // takes the button's current size, so a test resizes the button first.
    std::unique_ptr<PaintProbe> Paint(const char* label)
    {
        auto probe = std::make_unique<PaintProbe>(button.getWidth(), button.getHeight(),
                                                  juce::Colours::transparentBlack, label);
        probe->Paint([this](juce::Graphics& g) {
            look.drawButtonBackground(g, button, juce::Colour(0xFF2050A0), false, false);
        });
        return probe;
    }
    TELookAndFeel look;
    juce::Component parent;
    // Declared after parent and so destroyed before it. A JUCE parent does not own children added
    // this way.
    juce::TextButton button{"B"};
};

TEST_F(ButtonPainting, FlatFillThinOutlineAndHalfAlphaWhenDisabledAnywhere)
{
    // The expected fill is the colour passed in with its saturation reduced to nine tenths.
    const juce::Colour base = juce::Colour(0xFF2050A0).withSaturation(juce::Colour(0xFF2050A0).getSaturation() * 0.9f);
    {
        const auto probe = Paint("enabled");
        EXPECT_TRUE(NearColour(probe->At(30, 15), base)) << probe->At(30, 15).toDisplayString(true);
        // The fill has more blue (A0) than red (20), so a pixel with more red than blue must come
        // from the outline.
        EXPECT_GT(probe->At(0, 15).getRed(), probe->At(0, 15).getBlue()) << "the red outline";
        EXPECT_GT(probe->At(0, 0).getAlpha(), 0) << "square corners";
        EXPECT_GT(probe->At(59, 0).getAlpha(), 0) << "square corners";
    }
    button.setEnabled(false);
    // Half of 255 is 127.5, which rounds to 128.
    EXPECT_EQ(Paint("disabled")->At(30, 15).getAlpha(), 128);
    button.setEnabled(true);
    // The button's own flag is on again here. JUCE reports a component as disabled when its parent
    // is, and the drawing has to follow that.
    parent.setEnabled(false);
    EXPECT_EQ(Paint("parent-disabled")->At(30, 15).getAlpha(), 128);
    parent.setEnabled(true);

    // With no connected edges the four corners are square, as checked above. Connecting one side
    // keeps that side square and rounds the opposite one.
    button.setConnectedEdges(juce::Button::ConnectedOnLeft);
    const auto connected = Paint("connected-left");
    EXPECT_EQ(connected->At(59, 0).getAlpha(), 0) << "rounded right corners";
    EXPECT_EQ(connected->At(59, 29).getAlpha(), 0) << "rounded right corners";
    EXPECT_GT(connected->At(0, 0).getAlpha(), 0) << "square left corners";
    EXPECT_GT(connected->At(0, 29).getAlpha(), 0) << "square left corners";

    button.setConnectedEdges(0);
    // Insetting a one-pixel button by half a pixel on each side leaves a width and height of 0, so
    // nothing may be painted.
    button.setSize(1, 1);
    EXPECT_EQ(Paint("one-pixel")->CountPainted(), 0) << "an empty area at (0.5, 0.5)";
}

// --- step list rows -----------------------------------------------------------------------------

TEST(TutoStepItem, TitlesShowTheirFirstFiftyCodePointsWithoutLineFeeds)
{
    const std::string accented = "\xc3\xa9"; // one code point, two bytes
    std::string sixty;
    // Sixty characters take 120 bytes. The cut falls after 50 characters, which is byte 100, so
    // counting bytes would give a different result.
    for (int i = 0; i < 60; ++i)
        sixty += accented;
    EXPECT_EQ(TutoStepItem::ShownTitle(sixty).length(), 50);
    EXPECT_EQ(TutoStepItem::ShownTitle(sixty).toStdString(), sixty.substr(0, 100));
    EXPECT_EQ(TutoStepItem::ShownTitle("\n\n\n").toStdString(), "");
    // The cut comes before the line feeds are dropped. Of these 60 characters the first 50 are
    // "ab", a line feed, "cd", a carriage return and 44 times x. Removing the line feed leaves 49,
    // and the carriage return stays. Dropping line feeds first would have let a 45th x in.
    std::string withFeeds = "ab\ncd\r" + std::string(54, 'x');
    EXPECT_EQ(TutoStepItem::ShownTitle(withFeeds).toStdString(), "abcd\r" + std::string(44, 'x'));
    EXPECT_EQ(TutoStepItem::ShownTitle("Short").toStdString(), "Short");
}

TEST(TutoStepItem, SelectedRowUnderTheMouseIsLitAndOutlined)
{
    // The row gets no controller, which is enough for layout, hover and painting as long as it is
    // not clicked.
    TutoStepItem item("Step 1", nullptr, 0, "Step 1: ", "Title", true);
    item.setBounds(0, 0, 300, 35);
    EXPECT_EQ(item.getName(), "Step 1");
    EXPECT_EQ(item.GetRemoveButton().findColour(juce::TextButton::buttonColourId), juce::Colour(0xFF8B0000));
    EXPECT_EQ(item.GetNumberLabel().getBounds(), juce::Rectangle<int>(20, 7, 50, 20));
    EXPECT_EQ(item.GetTitleLabel().getBounds(), juce::Rectangle<int>(90, 7, 150, 20));
    EXPECT_EQ(item.GetRemoveButton().getBounds(), juce::Rectangle<int>(230, 7, 50, 20));
    // Hover state is set through the mouse handlers, since no real pointer is involved. paint()
    // then reads it.
    item.mouseEnter(OrvexTest::MouseAt(item));
    PaintProbe probe(300, 35, juce::Colours::transparentBlack, "selected-hovered");
    probe.Paint([&item](juce::Graphics& g) { item.paint(g); });
    EXPECT_EQ(probe.At(10, 17), juce::Colour(TutoStepItem::kHover));
    EXPECT_EQ(probe.At(0, 0), juce::Colour(TutoStepItem::kSelected));
    EXPECT_EQ(probe.At(299, 34), juce::Colour(TutoStepItem::kSelected));
    item.mouseExit(OrvexTest::MouseAt(item));
    // Painted on a new image so that no hovered pixels remain. The row is still selected, yet its
    // inside has the plain background: selection shows in the outline, not in the fill.
    PaintProbe plain(300, 35);
    plain.Paint([&item](juce::Graphics& g) { item.paint(g); });
    EXPECT_EQ(plain.At(10, 17), juce::Colour(TutoStepItem::kBackground));
}

// --- step editor and content window ---------------------------------------------------------------

// Checks words against a fixed list; suggests two words for the rest.
struct WordList {
    // "why?" counts as a correct word here although it ends in punctuation. That is how the test
    // can tell whether one character or the whole run of punctuation was removed.
    bool IsCorrect(const std::string& word) const { return word == "Hello" || word == "world" || word == "why?"; }
    std::vector<std::string> Suggest(const std::string& word) const
    {
        // An unknown word other than "Helo" gets no suggestions, which covers the line with
        // nothing after the arrow.
        return word == "Helo" ? std::vector<std::string>{"Hello", "Help"} : std::vector<std::string>{};
    }
};

TEST(TutoStepEditorSpelling, TrailingPunctuationLosesOneCharacter)
{
    EXPECT_EQ(TutoStepEditor::SpellLines(WordList{}, "Hello, world! why?? Helo? Zzz"),
              (Strings{"Helo -> Hello Help ", "Zzz -> "}));
    EXPECT_EQ(TutoStepEditor::SpellLines(WordList{}, "why???"), Strings{"why?? -> "});
    EXPECT_TRUE(TutoStepEditor::SpellLines(WordList{}, "  \n\t ").empty());
}

// Writes the plug-in state as a small temporary preset file.
class CapturingPresets : public Ondrel::StubPresetManager {
public:
    // Each call writes a new file whose name and content carry the running count, so a test can
    // tell a second capture from the first. The folder must be set beforehand, because the path is
    // built directly from it.
    bool SaveCurrentPresetToTmp(std::string& outPath) override
    {
        outPath = folder + "/tmp-" + std::to_string(++saves);
        std::ofstream(outPath) << "state " << saves;
        return true;
    }
    std::string folder;
    int saves = 0;
};

class TutoEditorViewsTest : public EditorFixture {
protected:
    // Kept apart from opening the fixture, so a test can fill in the controller, such as its
    // preset manager, before the window is built on it.
    void MakeWindow()
    {
        window = std::make_unique<ContentWindow>(controller.get());
        window->setSize(900, 600);
    }
    TutoStepEditor& Editor() { return window->GetStepEditor(); }
    // Sets the text silently and then calls the handler, so the editor sees one change, at once.
    void Type(juce::TextEditor& editor, const juce::String& text)
    {
        editor.setText(text, false);
        Editor().textEditorTextChanged(editor);
    }
    // A real click flips a toggling button before its listeners hear of it, and this does the
    // same. Without the flip the handler would read the old state and take switching on for
    // switching off. The flip sends no notification, so the handler runs once.
    void Press(juce::Button& button)
    {
        if (button.getClickingTogglesState())
            button.setToggleState(!button.getToggleState(), juce::dontSendNotification);
        window->GetStepEditor().buttonClicked(&button);
    }
    void TearDown() override
    {
        // Destroyed first because it holds a pointer to the base fixture's controller.
        window.reset();
        EditorFixture::TearDown();
    }
    std::unique_ptr<ContentWindow> window;
};

TEST_F(TutoEditorViewsTest, BeforeALoadOnlyTheToolbarAndAnEmptyList)
{
    Open({{"Three", "<screen cond='next' title='One'/>"}});
    MakeWindow();
    EXPECT_TRUE(window->GetToolbar().isVisible());
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_TRUE(window->GetItems().empty());
    for (juce::TextButton* button :
         {&window->GetNewStepButton(), &window->GetMoveUpButton(), &window->GetMoveDownButton()})
        EXPECT_FALSE(button->isVisible());
    // Updating with no tutorial loaded must leave empty fields and the label of a first step,
    // rather than depend on a current step.
    Editor().Update();
    EXPECT_TRUE(Editor().GetSubstepRows().empty());
    EXPECT_EQ(Editor().GetTitleEditor().getText(), "");
    EXPECT_EQ(Editor().GetTitleLabel().getText(), "Step 1 title ");
    EXPECT_EQ(Editor().GetPresetLabel().getText(), "");
    for (const int width : {900, 1234}) {
        window->setSize(width, 600);
        // Integer division: a width of 900 gives 100 - 20 = 80, and 1234 gives 137 - 20 = 117. The
        // three buttons touch each other, so at 900 they start at 20, 100 and 180. The second
        // width shows that the layout follows the window.
        const int b = width / 9 - 20;
        EXPECT_EQ(window->GetNewStepButton().getBounds(), juce::Rectangle<int>(20, 570, b, 30));
        EXPECT_EQ(window->GetMoveUpButton().getX(), window->GetNewStepButton().getRight());
        EXPECT_EQ(window->GetMoveDownButton().getX(), window->GetMoveUpButton().getRight());
        EXPECT_EQ(window->GetMoveDownButton().getWidth(), b);
    }
    PaintProbe probe(900, 600, juce::Colours::black, "empty");
    // The loop left the window at 1234, and the image is 900 wide.
    window->setSize(900, 600);
    probe.PaintComponent(*window);
    probe.Save("empty");
}

TEST_F(TutoEditorViewsTest, NewStepsAndTheRebuiltList)
{
    // The title of the second step has 30 + 1 + 29 = 60 characters, with a line feed in the
    // middle, to take the shortening through a loaded file. The other tutorial has no steps at
    // all.
    Open({{"Empty", ""}, {"Three", "<screen cond='next' title='One'/><screen cond='next' title='" +
                                       std::string(30, 'a') + "\n" + std::string(29, 'b') + "'/>"
                                       "<screen cond='next' title='Three'/>"}});
    MakeWindow();
    controller->LoadTutoFromPath(bench.Engine().GetTutoList().at(0).first);
    // The first step of an empty tutorial is selected straight away, which also brings up the step
    // editor.
    window->buttonClicked(&window->GetNewStepButton());
    ASSERT_EQ(window->GetItems().size(), 1u);
    TutoStepItem& item = *window->GetItems()[0];
    EXPECT_EQ(item.getName(), "Step 1");
    EXPECT_EQ(item.GetNumberLabel().getText(), "Step 1: ");
    EXPECT_EQ(item.GetTitleLabel().getText(), "No Title");
    EXPECT_TRUE(item.IsSelected());
    EXPECT_TRUE(Editor().isVisible());

    controller->LoadTutoFromPath(bench.Engine().GetTutoList().at(1).first);
    std::vector<TutoStepItem*> items = window->GetItems();
    ASSERT_EQ(items.size(), 3u);
    // The first 50 characters are 30 times a, the line feed and 19 times b. The line feed is then
    // dropped.
    EXPECT_EQ(items[1]->GetTitleLabel().getText().toStdString(), std::string(30, 'a') + std::string(19, 'b'));
    // Rows are 35 high, so the third starts at 2 * 35 = 70. Its width is a third of the window
    // less 60, here 240.
    EXPECT_EQ(items[2]->getBounds(), juce::Rectangle<int>(20, 70, 900 / 3 - 60, 35));
    window->buttonClicked(&window->GetMoveUpButton()); // the first step: nothing is rebuilt
    EXPECT_EQ(window->GetItems(), items);
    // A row is itself a button: passing the row selects its step, while passing its remove button,
    // as done further down, deletes the step.
    items[2]->buttonClicked(items[2]); // selects "Three"
    // Fetched again because selecting can rebuild the rows, after which the old pointers must not
    // be used.
    items = window->GetItems();
    EXPECT_TRUE(items[2]->IsSelected());
    EXPECT_FALSE(items[0]->IsSelected());
    window->buttonClicked(&window->GetMoveUpButton());
    EXPECT_EQ(window->GetItems()[1]->GetTitleLabel().getText(), "Three");
    // Removes "One", leaving "Three" and the long title.
    window->GetItems()[0]->buttonClicked(&window->GetItems()[0]->GetRemoveButton());
    EXPECT_EQ(window->GetItems().size(), 2u);
    PaintProbe probe(900, 600, juce::Colours::black, "steps");
    probe.PaintComponent(*window);
    probe.Save("steps");
}

TEST_F(TutoEditorViewsTest, TitlesTargetsTextsAndZones)
{
    // The second screen has no title, and the first carries an attribute the editor does not show.
    Open({{"Step", "<screen cond='next' title='First' extra='1'><body text='Hello' style='header'/></screen>"
                   "<screen cond='next'/>"}});
    MakeWindow();
    controller->LoadTutoFromPath(bench.Engine().GetTutoList().at(0).first);
    OJ::TutoEditor::StepController& step = *controller->CurrentStep();
    EXPECT_EQ(Editor().GetTitleEditor().getText(), "First");
    ASSERT_EQ(Editor().GetSubstepRows().size(), 1u);
    EXPECT_EQ(Editor().GetSubstepRows()[0]->getName(), "Substep 0");
    EXPECT_EQ(Editor().GetSubstepRows()[0]->GetTextEditor().getText(), "Hello");

    // The refused text is replaced by a message in the same field, and the step keeps its title,
    // so the message itself never becomes the title.
    for (const char* bad : {"Hi!", "a,b"}) {
        Type(Editor().GetTitleEditor(), bad);
        EXPECT_EQ(Editor().GetTitleEditor().getText(), "Wrong character in step name !");
        EXPECT_EQ(step.mTitle, "First");
    }
    Type(Editor().GetTitleEditor(), "Renamed (2)");
    EXPECT_EQ(step.mTitle, "Renamed (2)");
    // The title is kept twice, in the step and in the XML attribute, and an edit has to reach
    // both. An empty title is valid and keeps the attribute.
    EXPECT_STREQ(step.mScreen->first_attribute("title")->value(), "Renamed (2)");
    Type(Editor().GetTitleEditor(), "");
    EXPECT_EQ(step.mTitle, "");
    EXPECT_STREQ(step.mScreen->first_attribute("title")->value(), "");

    // Target buttons: the same one twice leaves the mode, another keeps it.
    Press(Editor().GetTargetButton(1));
    EXPECT_EQ(controller->mSelectionMode, 3);
    EXPECT_EQ(controller->mSelectedSignalRow, 1);
    EXPECT_EQ(Editor().GetZonesButton().getButtonText(), "Zones Selection");
    Press(Editor().GetTargetButton(1));
    EXPECT_EQ(controller->mSelectionMode, 0);
    Press(Editor().GetTargetButton(1));
    Press(Editor().GetTargetButton(4));
    // Going from row 1 to row 4 stays in mode 3 and moves the selected row. The button of row 1
    // must come up, or two rows would look active.
    EXPECT_EQ(controller->mSelectionMode, 3);
    EXPECT_EQ(controller->mSelectedSignalRow, 4);
    EXPECT_FALSE(Editor().GetTargetButton(1).getToggleState());
    // The click lands while row 4 is waiting for a target, so that row takes the name and shows
    // its slot box. Row 3 has no target and keeps its box hidden.
    Click("T2");
    EXPECT_EQ(Editor().GetTargetButton(4).getButtonText(), "T2");
    EXPECT_TRUE(Editor().GetSlotBox(4).isVisible());
    EXPECT_FALSE(Editor().GetSlotBox(3).isVisible());
    Editor().GetSlotBox(4).setSelectedId(2, juce::dontSendNotification);
    Editor().comboBoxChanged(&Editor().GetSlotBox(4));
    // The chosen slot id is stored under the target's name, not under the row number.
    EXPECT_EQ(step.mSignals.at("T2"), 2);

    // Zones: on shows the overlay, off stores it into the step.
    Press(Editor().GetZonesButton());
    EXPECT_EQ(controller->mSelectionMode, 2);
    EXPECT_EQ(Editor().GetZonesButton().getButtonText(), "Save Zones");
    EXPECT_TRUE(zones.isVisible());
    // Stands in for a zone drawn by the user. It reaches the step when the button is pressed a
    // second time.
    zones.GetZones().push_back(OJ::Tutorials::Zone{});
    Press(Editor().GetZonesButton());
    EXPECT_EQ(controller->mSelectionMode, 0);
    EXPECT_EQ(step.mZones.size(), 1u);
    EXPECT_FALSE(zones.isVisible());

    Press(Editor().GetAddButton());
    // A new substep starts with empty text and style 1.
    EXPECT_EQ(step.mSubsteps.back(), (std::pair<std::string, int>{"", 1}));
    ASSERT_EQ(Editor().GetSubstepRows().size(), 2u);
    // Looked up after the addition, since the list has been rebuilt with the new row. It is not
    // used again after its own removal below.
    auto* row = Editor().GetSubstepRows()[1];
    row->GetTextEditor().setText("New text", false);
    row->textEditorTextChanged(row->GetTextEditor());
    row->GetStyleBox().setSelectedId(7, juce::dontSendNotification);
    row->comboBoxChanged(&row->GetStyleBox());
    EXPECT_EQ(step.mSubsteps.back(), (std::pair<std::string, int>{"New text", 7}));
    row->buttonClicked(&row->GetRemoveButton());
    EXPECT_EQ(step.mSubsteps.size(), 1u);
    EXPECT_EQ(Editor().GetSubstepRows().size(), 1u);

    Editor().CheckSpell(); // no dictionaries in the test resources
    EXPECT_TRUE(controller->mSpellWarnings.empty());
    PaintProbe probe(900, 600, juce::Colours::black, "editor");
    probe.PaintComponent(*window);
    probe.Save("editor");
}

TEST_F(TutoEditorViewsTest, CapturedStatesBecomeTheStepPresets)
{
    Open({{"My Tuto", "<screen cond='next' title='One'/>"}});
    CapturingPresets presets;
    presets.folder = bench.Resources().Path();
    controller->mPresetManager = &presets;
    // The part of this path after "presets" reappears in the step's preset, so the stored value
    // does not depend on where the resources lie.
    controller->mTutoPresetFolder = bench.Resources().Path() + "presets/Orvex V3/Tutorials";
    MakeWindow();
    controller->LoadTutoFromPath(bench.Engine().GetTutoList().at(0).first);
    Press(Editor().GetPresetButton());
    // The file is named after the tutorial and the step number counted from 1.
    const std::string file = controller->mTutoPresetFolder + "/My Tuto_Step1";
    EXPECT_EQ(ReadFile(file), "state 1");
    // The temporary file must be gone after the capture, not left beside the copy in the tutorial
    // folder.
    EXPECT_FALSE(std::filesystem::exists(presets.folder + "/tmp-1"));
    OJ::TutoEditor::StepController& step = *controller->CurrentStep();
    EXPECT_EQ(step.mPreset, "/Orvex V3/Tutorials/My Tuto_Step1");
    EXPECT_STREQ(step.mScreen->first_attribute("preset")->value(), "/Orvex V3/Tutorials/My Tuto_Step1");
    EXPECT_EQ(Editor().GetPresetLabel().getText(), "Preload preset: /Orvex V3/Tutorials/My Tuto_Step1");
    Press(Editor().GetPresetButton());
    // A second capture of the same step overwrites the same file, so the preset path stays valid.
    EXPECT_EQ(ReadFile(file), "state 2");
    // Capturing changes the step and its XML in memory. The tutorial file gets the attribute when
    // it is saved.
    controller->SaveTuto();
    EXPECT_NE(ReadFile(bench.Engine().GetTutoList().at(0).first).find("preset=\"/Orvex V3/Tutorials/My Tuto_Step1\""),
              std::string::npos);

    // A folder that cannot be made: logged, the editor left as it was.
    controller->mTutoPresetFolder = bench.Resources().Path() + "gui.xml/inside";
    log.Clear();
    Press(Editor().GetPresetButton());
    EXPECT_EQ(TutorialTesting::GuiErrors(log).size(), 1u);
    EXPECT_EQ(step.mPreset, "/Orvex V3/Tutorials/My Tuto_Step1");
}

TEST_F(TutoEditorViewsTest, SpellCheckListsRefusedWordsWithTheExtraDictionary)
{
    const std::string system = "/usr/share/hunspell/en_US";
    // The word lists come from the machine, so without them the test is skipped instead of
    // failing.
    if (!std::filesystem::exists(system + ".aff") || !std::filesystem::exists(system + ".dic"))
        GTEST_SKIP() << "no en_US dictionary on this machine";
    // The dictionaries are written before the fixture opens, because the spell checker is expected
    // to exist right after that.
    bench.Resources().Write("dictionary/en_US.aff", ReadFile(system + ".aff"));
    bench.Resources().Write("dictionary/en_US.dic", ReadFile(system + ".dic"));
    // A hunspell word list begins with its number of entries, here 1. Without this extra list the
    // last word of the first text would give a third warning.
    bench.Resources().Write("dictionary/en_US_ondrel.dic", "1\nOrvex\n");
    Open({{"Step", "<screen cond='next' title='S'><body text='Helo the wrld. Orvex?' style='body'/>"
                   "<body text='Fine text here!' style='body'/></screen>"}});
    ASSERT_NE(controller->mSpellChecker, nullptr);
    MakeWindow();
    controller->LoadTutoFromPath(bench.Engine().GetTutoList().at(0).first);
    Press(Editor().GetSpellButton());
    const Strings& lines = controller->mSpellWarnings;
    // Two lines are expected: "Helo" and "wrld", the latter without its full stop. The second text
    // is correct throughout, and its exclamation mark must not count as part of a word.
    ASSERT_EQ(lines.size(), 2u) << (lines.empty() ? "" : lines[0]);
    // Suggestions depend on the installed dictionary, so the start of the line is compared and a
    // single likely suggestion is searched for.
    EXPECT_EQ(lines[0].rfind("Helo -> ", 0), 0u);
    EXPECT_NE(lines[0].find("Hello "), std::string::npos);
    EXPECT_EQ(lines[1].rfind("wrld -> ", 0), 0u);
    // The container gets one child component for each warning line.
    EXPECT_EQ(Editor().GetWarningContainer().getNumChildComponents(), 2);
    PaintProbe probe(900, 600, juce::Colours::black, "spelling");
    probe.PaintComponent(*window);
    probe.Save("spelling");
}

} // namespace
