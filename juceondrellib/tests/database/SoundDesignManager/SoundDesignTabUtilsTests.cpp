// The utilities tab over a real database: its controls after construction,
// the value editor's modes, the instrument check, the macro buttons' inputs,
// the layout, the designers box, the hidden base-preset box, and a picture.
#include "SoundDesignToolFixture.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/window/ObserverSoundDesigner.h"
#include "SoundDesignManager/window/TabUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The tab's controls, for the tests.
struct TabUtilsTestAccess {
    // The access object keeps a reference and no copy, so the tab has to outlive it.
    explicit TabUtilsTestAccess(TabUtils& tab) : t(tab) {}
    TabUtils& t;
    juce::ComboBox& Operator() { return t.mOperatorBox; }
    juce::TextButton& GetSet() { return t.mGetSetButton; }
    juce::TextEditor& Value() { return t.mValueEditor; }
    juce::ComboBox& Instrument() { return t.mInstrumentBox; }
    juce::ComboBox& Designers() { return t.mDesignersBox; }
    juce::ComboBox& Position() { return t.mAffixPositionBox; }
    juce::ComboBox& Action() { return t.mAffixActionBox; }
    juce::ComboBox& BasePresets() { return t.mBasePresetBox; }
    juce::TextButton& Check() { return t.mCheckButton; }
    juce::TextButton& ResetList() { return t.mResetResultListButton; }
    TypeaheadEditor& Parameter() { return t.mParameterEditor; }
    // Index 0 is the "All" button and the others carry the macro's own number, as the macro test
    // below shows for the rename row. The index is passed on without a check.
    juce::TextButton& Reset(std::size_t i) { return t.mResetMacroButtons[i]; }
    juce::TextButton& Rename(std::size_t i) { return t.mRenameMacroButtons[i]; }
    juce::Label& VariationLabel() { return t.mVariationLabel; }
    juce::TextButton& ConvertToMulti() { return t.mConvertToMultiButton; }
    juce::TextButton& DuplicateFx() { return t.mDuplicateFxButton; }
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager

namespace {

using namespace SoundDesignTesting;
using Ondrel::JuceOndrelLib::SoundDesignManager::Error;
using Ondrel::JuceOndrelLib::SoundDesignManager::ObserverSoundDesigner;
using Ondrel::JuceOndrelLib::SoundDesignManager::Success;
using Ondrel::JuceOndrelLib::SoundDesignManager::TabUtils;
using Ondrel::JuceOndrelLib::SoundDesignManager::TabUtilsTestAccess;

// Counts the task ends it is told about.
class CountingObserver : public ObserverSoundDesigner {
public:
    void OnSelectionChanged() override {}
    // The number passed is ignored, so an end on one tab counts as much as an end on another.
    void OnTaskFinished(const int&) override { ++finished; }
    int finished = 0;
};

// The editor's task-end handling, as the status line calls it.
struct TypeaheadEditorAccess {
    Ondrel::JuceOndrelLib::SoundDesignManager::TypeaheadEditor& editor;
    // Calls the handler directly, so a test can name the tab a task ended on without running a
    // task there.
    void Finished(int tab) { editor.OnTaskFinished(tab); }
};

class TabUtilsTest : public SoundDesignToolFixture {
protected:
    // One observer is registered before the tab is built and one after it, so whatever the tab
    // registers during its construction comes between the two. When both counts rise, the
    // notification has reached both sides of it.
    TabUtilsTest()
    {
        mController->RegisterObserver(&mFirstObserver);
        mTab = std::make_unique<TabUtils>(mController.get());
        mController->RegisterObserver(&mLastObserver);
        mAccess = std::make_unique<TabUtilsTestAccess>(*mTab);
    }
    // The operator box's choice as the user makes it (with its notification).
    void ChooseOperator(int id)
    {
        // A silent selection followed by a direct call stands for the user's click. JUCE's default
        // notification for a combo box arrives later, through the message loop, and the test would
        // read the old state.
        mAccess->Operator().setSelectedId(id, juce::dontSendNotification);
        mTab->comboBoxChanged(&mAccess->Operator());
    }
    // insertTextAtCaret passes the text through the editor's input filter, which setText does not,
    // so typing has to be imitated this way for the filter to take part. "-1e5" typed under "=="
    // leaves "15".
    void Type(const std::string& text)
    {
        juce::TextEditor& value = mAccess->Value();
        value.setText("", false);
        value.insertTextAtCaret(text);
    }
    std::string Value() { return mAccess->Value().getText().toStdString(); }

    // Members are built top down and destroyed bottom up. JUCE has to be running before mTab is
    // made and may stop only after the tab has gone, so this member stands ahead of it.
    juce::ScopedJuceInitialiser_GUI mGui;
    CountingObserver mFirstObserver;
    std::unique_ptr<TabUtils> mTab;
    CountingObserver mLastObserver;
    // Declared after the tab it refers to, so it is destroyed first.
    std::unique_ptr<TabUtilsTestAccess> mAccess;
};

TEST_F(TabUtilsTest, ControlsAfterConstruction)
{
    TabUtilsTestAccess& a = *mAccess;
    EXPECT_EQ(a.Operator().getText(), "==");
    EXPECT_EQ(a.GetSet().getButtonText(), "GET");
    EXPECT_EQ(a.Instrument().getText(), "");
    // The placeholder is a separate text: the box has no selection, so getText stays empty while
    // the placeholder is what the user sees.
    EXPECT_EQ(a.Instrument().getTextWhenNothingSelected(), "Instrument");
    int named = 0;
    // Walks the ids 0 to 103 and counts those with a name. The count is compared with the box's
    // size afterwards, so an extra item would be noticed as well as an absent one.
    for (uint32_t id = 0; id < 104; ++id) {
        const std::string name = Ondrel::InstrumentCatalogue::GetName(id);
        if (name.empty())
            continue;
        ++named;
        // Item ids are the instrument id plus one, because JUCE keeps item id 0 for "nothing
        // selected": instrument 0 is item 1, instrument 103 would be item 104.
        EXPECT_EQ(a.Instrument().getItemText(a.Instrument().indexOfItemId(static_cast<int>(id) + 1)), juce::String(name));
    }
    EXPECT_EQ(a.Instrument().getNumItems(), named);
    EXPECT_EQ(a.Designers().getNumItems(), 1);
    EXPECT_EQ(a.Designers().getItemText(0), "ALL");
    // The box holds "ALL" but does not select it; id 0 means that no item is chosen.
    EXPECT_EQ(a.Designers().getSelectedId(), 0);
    EXPECT_EQ(a.Position().getText(), "Prefix");
    EXPECT_EQ(a.Action().getText(), "Add");
    EXPECT_FALSE(a.VariationLabel().isVisible());
    EXPECT_EQ(a.Parameter().mPartSelector, 0);
    // The hidden controls are never children.
    EXPECT_EQ(a.ConvertToMulti().getParentComponent(), nullptr);
    EXPECT_EQ(a.DuplicateFx().getParentComponent(), nullptr);
    EXPECT_EQ(a.BasePresets().getParentComponent(), nullptr);
}

TEST_F(TabUtilsTest, DesignersAreSortedAndAnAllDesignerComesSecond)
{
    // The designers are added out of order, one of them twice and one named like the fixed first
    // entry, so sorting, merging and the name clash show up in a single list.
    for (const auto& [name, designer] : std::vector<std::pair<std::string, std::string>>{
             {"A", "bob"}, {"B", "Anna"}, {"C", "ALL"}, {"D", "Anna"}}) {
        PresetData record = Record(name);
        record.id.isFactory = true;
        record.id.soundDesigner = designer;
        Add(record);
    }
    // The fixture's own tab was built while the database was still empty, so a second tab is built
    // here, after the presets are saved.
    TabUtils tab(mController.get());
    TabUtilsTestAccess access(tab);
    std::vector<std::string> items;
    for (int i = 0; i < access.Designers().getNumItems(); ++i)
        items.push_back(access.Designers().getItemText(i).toStdString());
    // The first "ALL" is the fixed entry and the second is the designer of preset C, which sorts
    // before "Anna" because 'L' comes before 'n'. Anna's two presets give one item.
    EXPECT_EQ(items, (std::vector<std::string>{"ALL", "ALL", "Anna", "bob"}));
}

TEST_F(TabUtilsTest, WithoutABrowserOnlyAllIsOffered)
{
    // This manager is given no browser controller, unlike the fixture's. The locals are declared
    // in order of dependence, so the tab goes before the controller and the controller before the
    // manager.
    Ondrel::StubPresetManager bare;
    SoundDesignerModeController controller(bare, kOwnId);
    controller.mSelectedPack = kBank;
    TabUtils tab(&controller);
    TabUtilsTestAccess access(tab);
    EXPECT_EQ(access.Designers().getNumItems(), 1);
    // The browser's error reaches the status line instead of ending the host.
    for (juce::Button* button : {static_cast<juce::Button*>(&access.Check()), static_cast<juce::Button*>(&access.GetSet()),
                                 static_cast<juce::Button*>(&access.ResetList())}) {
        // Cleared before each click, so that the text left by the previous button cannot satisfy
        // the checks for this one.
        controller.SetStatus("", Success);
        tab.buttonClicked(button);
        EXPECT_EQ(controller.GetStatus().first, SoundDesignerModeController::kNoBrowserText);
        EXPECT_EQ(controller.GetStatus().second, Error);
    }
}

TEST_F(TabUtilsTest, TheValueEditorFollowsTheOperator)
{
    Type("-1e5");
    // Under the "==" operator the minus sign and the letter are filtered out and the digits close
    // up.
    EXPECT_EQ(Value(), "15");
    Type("12345678901234");
    // Fourteen digits go in and the first ten stay: the editor limits the length.
    EXPECT_EQ(Value(), "1234567890");
    // The filter works on characters and does not judge the number, so a text with two points is
    // refused at the click.
    Type("1.2.3");
    mTab->buttonClicked(&mAccess->GetSet());
    EXPECT_EQ(StatusText(), "Wrong value");
    EXPECT_EQ(StatusKind(), Error);
    // A refused value ends like a task: each observer is told once, although no worker ran a
    // filter.
    EXPECT_EQ(mFirstObserver.finished, 1);
    EXPECT_EQ(mLastObserver.finished, 1);
    Type("");
    mTab->buttonClicked(&mAccess->GetSet());
    EXPECT_EQ(StatusText(), "Wrong value");

    Type("0.5");
    mTab->buttonClicked(&mAccess->GetSet());
    // The task's worker writes the status trace: read it only once the worker is joined.
    FinishTask();
    ASSERT_TRUE(mTexts.size() >= 1);
    // Shown compares whole texts, so the blank at the end is part of what is expected.
    EXPECT_TRUE(Shown("Filtering all the presets for the parameter "));
    // FinishTask joins the worker and leaves the finished task in place; winding it up is a
    // separate call.
    mController->WindUpFinishedTask();

    ChooseOperator(8); // "New"
    EXPECT_EQ(mAccess->GetSet().getButtonText(), "SET");
    // With "New" the value is free text, so letters and the minus sign are kept.
    Type("saw-e");
    EXPECT_EQ(Value(), "saw-e");
    ChooseOperator(6); // "!="
    EXPECT_EQ(mAccess->GetSet().getButtonText(), "GET");
    // Going back to a numeric operator leaves the text already there alone; the filter acts on
    // what is typed next, so "x2" then becomes "2".
    EXPECT_EQ(Value(), "saw-e");
    Type("x2");
    EXPECT_EQ(Value(), "2");
}

TEST_F(TabUtilsTest, TheInstrumentCheck)
{
    // Saves one preset per instrument, makes exactly those files the result list and clicks the
    // check. The pack's name is built from the count, the flag and the first instrument: {5, 5, 5}
    // gives "Pack 305". {5, 5} and {5, 60} both give "Pack 205", and it is the result list that
    // keeps their files apart.
    const auto check = [&](const std::vector<int>& instruments, bool spoilSecond) {
        mController->mSelectedPack = "Pack " + std::to_string(instruments.size()) + std::to_string(spoilSecond) +
                                     std::to_string(instruments.empty() ? 0 : instruments.front());
        std::vector<std::string> paths;
        int n = 0;
        for (int instrument : instruments)
            paths.push_back(Add(Record("P" + std::to_string(n++), mController->mSelectedPack, instrument)));
        if (spoilSecond)
            Spoil(paths[1]);
        UseResultList(paths);
        mTab->buttonClicked(&mAccess->Check());
        return StatusText();
    };
    EXPECT_EQ(check({5, 5, 5}, false), "All presets shared the same instrument");
    EXPECT_TRUE(mController->mSingleInstrumentSelection);
    EXPECT_FALSE(mController->mHostInstrumentSelection);
    EXPECT_EQ(check({60, 60}, false), "All presets shared the same instrument");
    EXPECT_TRUE(mController->mHostInstrumentSelection);
    // Run again with instrument 5 after 60, to show that a later check clears the host flag that
    // the one before it had set.
    EXPECT_EQ(check({5, 5}, false), "All presets shared the same instrument");
    EXPECT_FALSE(mController->mHostInstrumentSelection);
    EXPECT_EQ(check({5, 60}, false), "All presets doesnt share the same instrument");
    EXPECT_EQ(StatusKind(), Error);
    EXPECT_FALSE(mController->mSingleInstrumentSelection);
    // A pack without presets has nothing that differs, so the check passes, and the host flag
    // stays off.
    mController->mUseResultList = false;
    mController->mSelectedPack = "No Such Pack";
    mTab->buttonClicked(&mAccess->Check());
    EXPECT_EQ(StatusText(), "All presets shared the same instrument");
    EXPECT_FALSE(mController->mHostInstrumentSelection);
}

TEST_F(TabUtilsTest, AnUnreadableFileCountsAsInstrumentZero)
{
    const std::string first = Add(Record("First"));
    const std::string second = Add(Record("Second"));
    const std::string third = Add(Record("Third"));
    // The listing reads identities: a spoilt file drops out of a result-list scope,
    // so the check reads the files of a pack scope.
    Spoil(second);
    // The instruments read are 5, 0 and 5, so the spoilt file in the middle breaks the match.
    mTab->buttonClicked(&mAccess->Check());
    EXPECT_EQ(StatusText(), "All presets doesnt share the same instrument");
    // Saving the preset again writes to the same path, which makes the second file readable before
    // the first one is spoilt.
    Add(Record("Second"));
    Spoil(first);
    mTab->buttonClicked(&mAccess->Check());
    // Now the row reads 0, 5, 5 and passes: a zero at the start is not held against the
    // instruments that follow, while a zero after a 5 is.
    EXPECT_EQ(StatusText(), "All presets shared the same instrument");
    EXPECT_FALSE(mController->mHostInstrumentSelection);
}

TEST_F(TabUtilsTest, MacroButtonsPassTheirIndexAndFlag)
{
    PresetData record = Record("Lead");
    // Both macros start with the same name, so the macro whose name changes tells which index the
    // button passed on.
    record.textParameters["__Macro4_Name"] = "Old";
    record.textParameters["__Macro1_Name"] = "Old";
    Add(record);
    EXPECT_EQ(mAccess->Rename(0).getButtonText(), "All");
    EXPECT_EQ(mAccess->Rename(4).getButtonText(), "4");
    mTab->buttonClicked(&mAccess->Rename(4));
    FinishTask();
    EXPECT_TRUE(Shown("Renaming Macros 4"));
    // Button 4 renames macro 4 and leaves macro 1 as it was; the index is not shifted here.
    EXPECT_EQ(Read(PathOf("Lead")).textParameters.at("__Macro4_Name"), "Movement");
    EXPECT_EQ(Read(PathOf("Lead")).textParameters.at("__Macro1_Name"), "Old");
    mController->WindUpFinishedTask();
    mTab->buttonClicked(&mAccess->Rename(1));
    FinishTask();
    EXPECT_TRUE(Shown("Renaming Macros 1"));
    // Each task is joined and wound up before the next button is clicked.
    mController->WindUpFinishedTask();
    mTab->buttonClicked(&mAccess->Rename(0));
    FinishTask();
    EXPECT_TRUE(Shown("Renaming Macros All"));
    mController->WindUpFinishedTask();
    // The reset runs on the calling thread: "All" never loads a single preset.
    mTab->buttonClicked(&mAccess->Reset(0));
    EXPECT_TRUE(mManager.calls.empty());
    mTab->buttonClicked(&mAccess->Reset(4));
    // The recorded text is part, index, single flag. Button 4 asks for index 3, counted from zero,
    // in part 0 with the flag set. Entry 0 was recorded by an earlier step of the same click.
    EXPECT_EQ(mManager.calls.at(1), "reload 0 3 1");
}

TEST_F(TabUtilsTest, LayoutFromTheTabsSize)
{
    mTab->setSize(1000, 640);
    EXPECT_EQ(mAccess->Check().getBounds(), juce::Rectangle<int>(0, 264, 100, 20));
    EXPECT_EQ(mAccess->Parameter().getBounds(), juce::Rectangle<int>(100, 264, 200, 20));
    EXPECT_EQ(mAccess->ResetList().getBounds(), juce::Rectangle<int>(800, 264, 100, 20));
    EXPECT_EQ(mAccess->Designers().getBounds(), juce::Rectangle<int>(200, 384, 200, 20));
    // A snapshot paints the tab into an image without a window on the screen.
    const juce::Image image = mTab->createComponentSnapshot(mTab->getLocalBounds(), false);
    EXPECT_EQ(image.getPixelAt(500, 80).getARGB(), 0xffffffffu); // the separator line
    EXPECT_EQ(image.getPixelAt(500, 130).getARGB(), 0xff27272du);
    const juce::File file(::testing::TempDir() + "sound_design_utilities.png");
    // A JUCE file stream appends to a file that exists, so a picture from an earlier run has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));

    // A size that does not divide evenly shows where positions are rounded.
    mTab->setSize(1234, 777);
    EXPECT_EQ(mAccess->Check().getY(), 316);
    EXPECT_EQ(mAccess->Reset(2).getBounds(), juce::Rectangle<int>(431, 8 * 24, 61, 24));
    EXPECT_EQ(mAccess->Reset(1).getX(), 308 + 61);
    // The numbers fit whole-number division: 1234 / 4 is 308, a column is 1234 / 10 = 123 and half
    // a column is 61. Button 4 starts two full columns along, at 308 + 246 = 554; four halves of
    // 61 would end at 552.
    EXPECT_EQ(mAccess->Rename(4).getX(), 308 + 2 * 123);
}

TEST_F(TabUtilsTest, TheHiddenBaseBoxHoldsTheScopesNames)
{
    const std::string pad = Add(Record("Pad"));
    const std::string lead = Add(Record("Lead"));
    const std::string otherPad = Add(Record("Pad", "Other Pack"));
    UseResultList({pad, lead, otherPad});
    mTab->OnSelectionChanged();
    juce::ComboBox& box = mAccess->BasePresets();
    // Items follow the result list's order, are not sorted, and keep both presets named "Pad". The
    // item id is the position plus one, so it tells the two apart where the text cannot.
    ASSERT_EQ(box.getNumItems(), 3);
    EXPECT_EQ(box.getItemText(0), "Pad");
    EXPECT_EQ(box.getItemId(0), 1);
    EXPECT_EQ(box.getItemText(1), "Lead");
    EXPECT_EQ(box.getItemText(2), "Pad");
    EXPECT_EQ(box.getItemId(2), 3);
    EXPECT_EQ(box.getText(), "");

    // "From Selection" without a result-list view.
    mController->mUseResultListSelection = true;
    mTab->OnSelectionChanged();
    EXPECT_EQ(StatusText(), "Unable to get presets from the result list selection");
}

TEST_F(TabUtilsTest, AfterATaskOnThisTabTheFirstSelectedPresetIsLoaded)
{
    const std::string lead = Add("Lead");
    Add("Pad");
    TypeaheadEditorAccess editor{mAccess->Parameter()};
    editor.Finished(1);
    // The handler needs a passed instrument check as well as the right tab number; the two cases
    // before the load each lack one of them.
    EXPECT_TRUE(mBrowser->loads.empty()); // no check passed yet
    mController->mSingleInstrumentSelection = true;
    editor.Finished(2);
    EXPECT_TRUE(mBrowser->loads.empty()); // another tab
    editor.Finished(1);
    ASSERT_EQ(mBrowser->loads.size(), 1U);
    // The recorded text is asynchronous flag, part, path, read options: a synchronous load of
    // "Lead", the first of the two presets, into part 0.
    EXPECT_EQ(mBrowser->loads[0], "0 0 " + lead + " 3");
    // The current preset now bears the name of the first selected one, so there is nothing to load
    // and the count stays at one.
    mManager.GetCurrentPreset().id.name = "Lead";
    editor.Finished(1);
    EXPECT_EQ(mBrowser->loads.size(), 1U);

    // A load that did not happen is shown.
    mManager.GetCurrentPreset().id.name = "Other";
    // The browser records the request before it returns its result, so the refused load still
    // appears as the second entry.
    mBrowser->loadSucceeds = false;
    editor.Finished(1);
    ASSERT_EQ(mBrowser->loads.size(), 2U);
    EXPECT_EQ(StatusText(), Ondrel::JuceOndrelLib::SoundDesignManager::SoundDesignerModeController::kPresetNotLoadedText);
}

} // namespace
