/*
 * Lays out a panel of batch edits and list filters for presets, and dispatches its clicks. A
 * handler copies what it needs out of the widgets, then passes a body to the controller's RunTask,
 * which calls the edit or filter function. Those bodies capture the controller and the copied
 * values but not the panel, so they touch no widget. Short actions run directly inside Guarded,
 * which turns an exception into status text. The check for a common instrument leaves its result
 * in two flags on the controller.
 */
#include "TabUtils.h"

#include <exception>
#include <set>
#include <vector>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignManager/exports/BatchPresetEdits.h"
#include "DesignerFilter.h"
#include "SoundDesignManager/exports/HostPresetEdits.h"
#include "SoundDesignManager/exports/MacroEdits.h"
#include "ParameterFilter.h"
#include "SoundDesignManager/exports/PresetBatchEdit.h"
#include "SoundDesignerModeController.h"
#include "SoundDesignManager/exports/VariationConversion.h"
#include "text/StringUtils.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr int kHostId = static_cast<int>(InstrumentCatalogue::kPolyvaneId);
constexpr uint32_t kOfferedInstruments = 104;
constexpr int kValueLength = 10;
// There is no minus sign, so typing -0.5 in GET mode leaves 0.5. Digits and dots still allow text
// such as 1.2.3, which is why OnGetSet checks the value again.
const char* const kValueCharacters = "0123456789.";

// Compares the visible text, so these two strings must stay equal to the items under the "Set"
// heading of mOperatorBox.
bool IsSetOperator(const juce::String& text) { return text == "=" || text == "New"; }

// A row of the layout cut from the top, clamped to what remains.
juce::Rectangle<int> TakeRow(juce::Rectangle<int>& area, int height) { return area.removeFromTop(height); }

} // namespace

TabUtils::TabUtils(SoundDesignerModeController* controller)
    : mController(controller), mParameterEditor(*controller, kHintText),
      mBackgroundColour(juce::Colour::fromString("FF27272d"))
{
    mController->RegisterObserver(this);

    mAffixLabel.setText("Add/Remove affix", juce::dontSendNotification);
    mAffixPositionBox.addItem("Prefix", 1);
    mAffixPositionBox.addItem("Suffix", 2);
    mAffixActionBox.addItem("Add", 1);
    mAffixActionBox.addItem("Remove", 2);
    for (juce::ComboBox* box : {&mAffixPositionBox, &mAffixActionBox}) {
        box->setJustificationType(juce::Justification::centred);
        box->setSelectedId(1, juce::dontSendNotification);
    }
    mAffixButton.setButtonText("OK");
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mAffixLabel, &mAffixEditor,
                                                                          &mAffixPositionBox, &mAffixActionBox,
                                                                          &mAffixButton})
        addAndMakeVisible(child);
    mAffixButton.addListener(this);

    mFormatNameLabel.setText("Format Name", juce::dontSendNotification);
    mFormatNameButton.setButtonText("AAA -> Aaa");
    addAndMakeVisible(mFormatNameLabel);
    addAndMakeVisible(mFormatNameButton);
    mFormatNameButton.addListener(this);

    mParameterLabel.setText("Get/Set Parameter", juce::dontSendNotification);
    mOperatorBox.addListener(this);
    mOperatorBox.addSectionHeading("Get");
    int id = 1;
    // The six comparisons take ids 1 to 6, "=" takes 7 and "New" takes 8; headings and separators
    // use none. The handlers read the item's text, not its id, so a renamed item also needs a
    // change there.
    for (const char* op : {"==", ">=", "<=", ">", "<", "!="})
        mOperatorBox.addItem(op, id++);
    mOperatorBox.addSeparator();
    mOperatorBox.addSectionHeading("Set");
    mOperatorBox.addItem("=", id++);
    mOperatorBox.addItem("New", id);
    mOperatorBox.setJustificationType(juce::Justification::centred);
    // JUCE delivers this change asynchronously by default, so comboBoxChanged runs only later from
    // the message loop. The button text and the value restrictions are therefore set directly
    // below to match "==" from the start.
    mOperatorBox.setSelectedId(1);
    mGetSetButton.setButtonText("GET");
    SetValueRestrictions(false);
    mParameterEditor.mPartSelector = 0;
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mParameterLabel, &mParameterEditor,
                                                                          &mOperatorBox, &mValueEditor,
                                                                          &mGetSetButton})
        addAndMakeVisible(child);
    mGetSetButton.addListener(this);

    mCheckButton.setButtonText("Check");
    mResetResultListButton.setButtonText("Reset RL");
    for (juce::TextButton* button : {&mCheckButton, &mResetResultListButton}) {
        addAndMakeVisible(button);
        button->addListener(this);
    }

    BuildInstrumentBox();
    BuildVariationGroup();

    mResetMacrosLabel.setText("Reset Macros", juce::dontSendNotification);
    addAndMakeVisible(mResetMacrosLabel);
    for (std::size_t i = 0; i < mResetMacroButtons.size(); ++i)
        SetUpMacroButton(mResetMacroButtons[i], i);
    mRenameMacrosLabel.setText("Rename Macros", juce::dontSendNotification);
    addAndMakeVisible(mRenameMacrosLabel);
    for (std::size_t i = 0; i < mRenameMacroButtons.size(); ++i)
        SetUpMacroButton(mRenameMacroButtons[i], i);
    // Index 0 writes the label "All", which the next line replaces, so the text has to be set
    // after this call.
    SetUpMacroButton(mReformatMacrosButton, 0);
    mReformatMacrosButton.setButtonText("Reformat All");

    const juce::Colour green = juce::Colours::green;
    for (juce::TextButton* button : {&mFormatNameButton, &mAffixButton, &mGetSetButton, &mSetInstrumentButton,
                                     &mConvertToMultiButton, &mDuplicateFxButton})
        Colour(*button, green);
    Colour(mResetResultListButton, juce::Colours::orange);
    Colour(mCheckButton, juce::Colour(0xFF47464D));

    BuildDesignersBox();
}

// JUCE does not take ownership of a look-and-feel, so mLookAndFeel has to outlive the buttons that
// use it.
void TabUtils::Colour(juce::TextButton& button, juce::Colour colour)
{
    button.setColour(juce::TextButton::buttonColourId, colour);
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    button.setLookAndFeel(&mLookAndFeel);
}

// The index is the button's place in its row. Place 0 is labelled "All"; place 3 is labelled "3",
// and buttonClicked passes it on as macro index 2.
void TabUtils::SetUpMacroButton(juce::TextButton& button, uint64_t index)
{
    button.setButtonText(index == 0 ? juce::String("All") : juce::String(index));
    addAndMakeVisible(button);
    button.addListener(this);
    Colour(button, juce::Colours::green);
}

void TabUtils::BuildInstrumentBox()
{
    mInstrumentLabel.setText("Set Instrument ID", juce::dontSendNotification);
    mInstrumentBox.setTextWhenNothingSelected("Instrument");
    // Ids 0 to 103 are tried, and those without a name are left out. The item id is the instrument
    // id plus one because JUCE keeps 0 for "nothing selected"; instrument 7 is item 8 even when an
    // earlier id was skipped.
    for (uint32_t id = 0; id < kOfferedInstruments; ++id) {
        const std::string name = InstrumentCatalogue::GetName(id);
        if (!name.empty())
            mInstrumentBox.addItem(name, static_cast<int>(id) + 1);
    }
    // Item 1 is instrument 0. If that id has no name, no item matches and the placeholder text
    // shows instead.
    mInstrumentBox.setSelectedId(1, juce::dontSendNotification);
    mInstrumentBox.setJustificationType(juce::Justification::centred);
    mSetInstrumentButton.setButtonText("SET");
    addAndMakeVisible(mInstrumentLabel);
    addAndMakeVisible(mInstrumentBox);
    addAndMakeVisible(mSetInstrumentButton);
    mSetInstrumentButton.addListener(this);
}

// Leaves the variation widgets without a parent, and so invisible, unless the controller's
// instrument is an effect with a variation record whose listVariations is false. resized still
// gives them bounds, which does no harm to a component that is not shown. The null test must come
// before info is read.
void TabUtils::BuildVariationGroup()
{
    const int own = mController->GetInstrumentId();
    const InstrumentCatalogue::VariationInfo* info = InstrumentCatalogue::FindVariation(own);
    if (!InstrumentCatalogue::IsEffect(static_cast<uint32_t>(own)) || info == nullptr || info->listVariations)
        return;
    mVariationLabel.setText("Target variation : ", juce::dontSendNotification);
    addAndMakeVisible(mVariationLabel);
    int id = 1;
    for (const std::string& name : info->variationNames)
        mVariationBox.addItem(name, id++);
    addAndMakeVisible(mVariationBox);
    mConvertToVariationButton.setButtonText("Convert to variation");
    addAndMakeVisible(mConvertToVariationButton);
    mConvertToVariationButton.addListener(this);
}

void TabUtils::BuildDesignersBox()
{
    mDesignersLabel.setText("Designers", juce::dontSendNotification);
    // The set drops duplicate names and keeps the rest sorted. It is filled while the panel is
    // being constructed, so the box reflects the presets known at that moment.
    std::set<std::string> designers;
    // Without a browser controller only "ALL" is offered.
    try {
        for (const PresetDataId& preset : mController->GetAllPresets())
            designers.insert(preset.soundDesigner);
    } catch (const std::exception& error) {
        mController->SetStatus(error.what(), Error);
    }
    mDesignersBox.addItem(DesignerFilter::kAll, 1);
    mDesignersBox.addSeparator();
    int id = 2;
    for (const std::string& name : designers) {
        if (!name.empty())
            mDesignersBox.addItem(name, id);
        // The id advances for an empty name too. That name sorts first, so it uses up 2 and the
        // first real designer gets 3; the gap is harmless because the filter goes by the item's
        // text.
        ++id;
    }
    addAndMakeVisible(mDesignersLabel);
    addAndMakeVisible(mDesignersBox);
    mDesignersBox.addListener(this);
}

// In set mode 0 means no length limit and the empty string allows any character, as the value is
// then passed on as text. The restrictions act on new input only: text already in the field stays
// when the mode changes.
void TabUtils::SetValueRestrictions(bool setMode)
{
    if (setMode)
        mValueEditor.setInputRestrictions(0, {});
    else
        mValueEditor.setInputRestrictions(kValueLength, kValueCharacters);
}

void TabUtils::paint(juce::Graphics& g)
{
    // The value is the same as Tab::kTabColour, so the panel and its tab have one background.
    g.fillAll(mBackgroundColour);
    g.setColour(juce::Colours::white);
    // An eighth of the height is four layout rows of height / 32, which puts the line at the top
    // edge of the instrument row. At a height of 640 a row is 20 and both lie at 80; at other
    // heights the integer division in resized can set them slightly apart.
    const float y = 0.125F * static_cast<float>(getHeight());
    g.drawLine(0.0F, y, static_cast<float>(getWidth()), y, static_cast<float>(mLineThickness));
}

// Rows are cut from the top of one shrinking rectangle, so the order of the statements is the
// order on screen. At a width of 1000, A is 200, B 100, Q 250 and T 50, and the first row fills it
// exactly: 200 + 300 + 200 + 200 + 100. The layout uses 20 of the 32 rows plus twice the line
// thickness.
void TabUtils::resized()
{
    const int W = getWidth();
    const int r = getHeight() / 32;
    const int A = W / 5;
    const int B = W / 10;
    const int Q = W / 4;
    const int T = W / 20;
    const int m = mLineThickness;
    juce::Rectangle<int> area = getLocalBounds();
    // A null component leaves a gap of that width, which keeps later cells in line with the
    // columns of other rows.
    const auto cut = [](juce::Rectangle<int>& row, juce::Component* component, int width) {
        const juce::Rectangle<int> cell = row.removeFromLeft(width);
        if (component != nullptr)
            component->setBounds(cell);
    };
    const auto skip = [&area, r](int rows) { TakeRow(area, r * rows); };

    juce::Rectangle<int> row = TakeRow(area, r);
    cut(row, &mAffixLabel, A);
    cut(row, &mAffixEditor, A + B);
    cut(row, &mAffixPositionBox, A);
    cut(row, &mAffixActionBox, A);
    cut(row, &mAffixButton, B);
    skip(1);
    row = TakeRow(area, r);
    cut(row, &mFormatNameLabel, A);
    cut(row, nullptr, A + B);
    cut(row, &mFormatNameButton, B);
    skip(1);
    row = TakeRow(area, r);
    cut(row, &mInstrumentLabel, A);
    cut(row, nullptr, A + B);
    cut(row, &mInstrumentBox, 2 * A);
    cut(row, &mSetInstrumentButton, B);
    skip(1);
    row = TakeRow(area, r);
    mConvertToMultiButton.setBounds(10, row.getY(), Q, row.getHeight());
    skip(1);

    // At a width of 1000 the left edges are 250, 300, 350, 400 and 450. Each button is 50 wide, so
    // they touch without overlapping; "Reformat All" starts at 550.
    const std::array<int, kMacroButtons> macroX = {Q, Q + T, Q + B, Q + (3 * B) / 2, Q + 2 * B};
    const auto macroRow = [&](juce::Label& label, std::array<juce::TextButton, kMacroButtons>& buttons) {
        const juce::Rectangle<int> cells = TakeRow(area, r);
        label.setBounds(10, cells.getY(), Q, cells.getHeight());
        for (std::size_t i = 0; i < buttons.size(); ++i)
            buttons[i].setBounds(macroX[i], cells.getY(), T, cells.getHeight());
        // The strip is returned so that "Reformat All" can share the row of the rename buttons.
        return cells;
    };
    macroRow(mResetMacrosLabel, mResetMacroButtons);
    skip(1);
    const juce::Rectangle<int> renameRow = macroRow(mRenameMacrosLabel, mRenameMacroButtons);
    mReformatMacrosButton.setBounds(Q + 3 * B, renameRow.getY(), (3 * B) / 2, renameRow.getHeight());
    skip(1);

    mParameterLabel.setBounds(TakeRow(area, r + 2 * m));
    row = TakeRow(area, r);
    cut(row, &mCheckButton, B);
    cut(row, &mParameterEditor, A);
    cut(row, &mOperatorBox, A);
    cut(row, &mValueEditor, A);
    cut(row, &mGetSetButton, B);
    cut(row, &mResetResultListButton, B);
    skip(1);
    row = TakeRow(area, r);
    cut(row, &mBasePresetLabel, A);
    cut(row, &mBasePresetBox, A + B);
    cut(row, &mDuplicateFxButton, B);
    skip(1);
    row = TakeRow(area, r);
    cut(row, &mVariationLabel, A);
    cut(row, &mVariationBox, A + B);
    cut(row, &mConvertToVariationButton, A);
    skip(1);
    row = TakeRow(area, r);
    cut(row, &mDesignersLabel, A);
    cut(row, &mDesignersBox, A);
}

// Covers only what runs inside the call itself and derives from std::exception; a body that
// RunTask moves to a worker is out of its reach. As a template defined here, it can be used only
// in this source file.
template <typename Action>
void TabUtils::Guarded(Action action)
{
    try {
        action();
    } catch (const std::exception& error) {
        mController->SetStatus(error.what(), Error);
        mController->ShowProgress();
    }
}

// Widget contents are read here, before a task starts, because JUCE components belong to the
// message thread. A new action should copy its inputs in the same way.
void TabUtils::buttonClicked(juce::Button* button)
{
    SoundDesignerModeController& controller = *mController;
    // The body is copied into the task, while the controller is captured by reference. That
    // reference holds because the window's destructor cancels and joins the task before it deletes
    // the controller.
    const auto task = [&controller](auto body) { controller.RunTask([&controller, body] { body(controller); }, true); };
    for (std::size_t i = 0; i < mResetMacroButtons.size(); ++i) {
        // "All" and button "1" both give index 0, and only the flag single tells them apart: place
        // 0 gives (0, false), place 1 gives (0, true) and place 3 gives (2, true).
        const unsigned long index = i == 0 ? 0 : i - 1;
        const bool single = i != 0;
        if (button == &mResetMacroButtons[i]) {
            // The synchronous runner does not wait for a worker task: two edits of the scope must not overlap.
            if (controller.RefuseWhileTaskRuns())
                return;
            controller.RunTask([&controller, index, single] { MacroEdits::ResetPresetMacros(controller, index, single); },
                               false);
            return;
        }
        if (button == &mRenameMacroButtons[i]) {
            task([index, single](SoundDesignerModeController& c) { MacroEdits::RenamePresetMacros(c, index, single); });
            return;
        }
    }
    if (button == &mAffixButton) {
        const std::string affix = mAffixEditor.getText().toStdString();
        // Id 2 is "Suffix" here and "Remove" in the next box. Any other id, including 0 for no
        // selection, counts as prefix and add.
        const bool prefix = mAffixPositionBox.getSelectedId() != 2;
        const bool add = mAffixActionBox.getSelectedId() != 2;
        task([affix, prefix, add](SoundDesignerModeController& c) {
            BatchPresetEdits::ChangeNameAffix(c, affix, prefix, add);
        });
    } else if (button == &mFormatNameButton) {
        task([](SoundDesignerModeController& c) { BatchPresetEdits::FormatPresetNames(c); });
    } else if (button == &mSetInstrumentButton) {
        // The edit receives the instrument's displayed name, not the item id, so the offset of one
        // used in the box does not matter here.
        const std::string name = mInstrumentBox.getText().toStdString();
        task([name](SoundDesignerModeController& c) { BatchPresetEdits::SetPresetsInstrumentId(c, name); });
    } else if (button == &mReformatMacrosButton) {
        task([](SoundDesignerModeController& c) { MacroEdits::ReformatPresetMacroNames(c); });
    } else if (button == &mConvertToVariationButton) {
        const std::string variation = mVariationBox.getText().toStdString();
        task([variation](SoundDesignerModeController& c) {
            VariationConversion::ConvertPresetsToVariation(c, variation);
        });
    } else if (button == &mConvertToMultiButton) {
        task([](SoundDesignerModeController& c) { HostPresetEdits::ConvertPresetsToMulti(c); });
    } else if (button == &mDuplicateFxButton) {
        const std::string base = mBasePresetBox.getText().toStdString();
        task([base](SoundDesignerModeController& c) { HostPresetEdits::DuplicateFxFromBasePreset(c, base); });
    } else if (button == &mResetResultListButton) {
        Guarded([&controller] { controller.RequireBrowserController().filterPresetList(false, false); });
    } else if (button == &mCheckButton) {
        Guarded([this] { CheckSameInstrument(); });
    } else if (button == &mGetSetButton) {
        Guarded([this] { OnGetSet(); });
    }
}

// Runs inside Guarded, so an exception from the browser controller or from the number conversion
// ends up in the status line.
void TabUtils::OnGetSet()
{
    SoundDesignerModeController& controller = *mController;
    // Makes the same call as the "Reset RL" button before either branch, so it has taken effect
    // even when the value is then rejected.
    controller.RequireBrowserController().filterPresetList(false, false);
    const juce::String op = mOperatorBox.getText();
    const std::string name = mParameterEditor.GetTextEditor().getText().toStdString();
    const std::string value = mValueEditor.getText().toStdString();
    if (IsSetOperator(op)) {
        // "New" and "=" run the same edit and differ only in this flag. The value goes along as
        // text and is not checked here, not even for being empty.
        const bool addMissing = op == "New";
        controller.RunTask(
            [&controller, name, value, addMissing] {
                BatchPresetEdits::SetParameterForAllPresets(controller, name, value, addMissing);
            },
            true);
        return;
    }
    // Must come before std::stof, which throws on text that does not start with a number.
    if (value.empty() || !StringUtils::IsFloat(value)) {
        controller.SetStatus("Wrong value", Error);
        controller.NotifyTaskFinished();
        return;
    }
    // A negative result means that the operator has no comparison; the method then ends without a
    // task or a status message.
    const int comparison = ParameterFilter::ComparisonOfOperator(op.toStdString());
    if (comparison < 0)
        return;
    // Converted here rather than in the task, so that the std::out_of_range thrown for a number
    // too large for a float reaches Guarded.
    const float number = std::stof(value);
    controller.RunTask(
        [&controller, name, comparison, number] {
            ParameterFilter::FilterPresetsByParameter(controller, name, comparison, number);
        },
        true);
}

void TabUtils::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &mOperatorBox) {
        const bool setMode = IsSetOperator(mOperatorBox.getText());
        mGetSetButton.setButtonText(setMode ? "SET" : "GET");
        SetValueRestrictions(setMode);
    } else if (box == &mDesignersBox) {
        // Picking a name starts the filter at once, without a button. The text is copied because
        // the box may change while the task runs.
        const std::string designer = mDesignersBox.getText().toStdString();
        SoundDesignerModeController& controller = *mController;
        controller.RunTask([&controller, designer] { DesignerFilter::FilterPresetsByDesigner(controller, designer); },
                           true);
    }
}

// Compares the instrument ids stored in the preset files rather than those of the list entries,
// reading the files on the calling thread. An empty selection skips the loop and is reported as
// shared.
void TabUtils::CheckSameInstrument()
{
    SoundDesignerModeController& controller = *mController;
    const std::vector<PresetDataId> presets = controller.GetSelectedPresets();
    int previous = 0;
    bool shared = true;
    for (const PresetDataId& listed : presets) {
        // A fresh record on each pass keeps values of the previous preset from carrying over.
        // Without a path no file is read, and the id of the default record is compared.
        PresetData record;
        const std::string path = PresetBatchEdit::ListedPresetPath(controller, listed);
        if (!path.empty())
            PresetData::ReadPresetFile(path, record, kUpgrade);
        const int id = record.id.instrumentId;
        // A previous id of 0 turns the comparison off, as on the first pass. With ids 7, 7 and 9
        // the first is only stored, the second matches, and the third differs and ends the loop.
        if (previous != 0 && previous != id) {
            shared = false;
            break;
        }
        previous = id;
    }
    controller.mSingleInstrumentSelection = shared;
    // The test of shared is needed because the loop stops with previous still holding the id
    // before the mismatch: two host presets followed by another instrument leave it equal to
    // kHostId.
    controller.mHostInstrumentSelection = shared && previous == kHostId;
    controller.SetStatus(shared ? "All presets shared the same instrument"
                                : "All presets doesnt share the same instrument",
                         shared ? Success : Error);
}

// The box is emptied first and outside Guarded, so if the query for the selection fails it stays
// empty instead of offering presets of the earlier selection.
void TabUtils::OnSelectionChanged()
{
    mBasePresetBox.clear();
    Guarded([this] {
        const std::vector<PresetDataId> presets = mController->GetSelectedPresets();
        // The item id is the position in the selection plus one, and unnamed presets leave a gap:
        // for the names A, empty and C, the items get ids 1 and 3.
        for (std::size_t i = 0; i < presets.size(); ++i)
            if (!presets[i].name.empty())
                mBasePresetBox.addItem(presets[i].name, static_cast<int>(i) + 1);
    });
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
