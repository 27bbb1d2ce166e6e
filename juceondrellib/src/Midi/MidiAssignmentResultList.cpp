/*
 * Shows the MIDI controller assignments of one working configuration as a table and lets the user
 * change them in place. Edits from cells, menus and keys go to the store, whose listener calls
 * come back here and patch mRowRecords. LayoutChildren then puts each row's cells where the row's
 * index says, so changes to the rows end with a call to it. Replacing a listed row is parked in
 * mPending and carried out by a repeating timer. Notifications for the configuration not on
 * display are dropped by comparing their fallback flag with controllerEditMode. mSelection holds
 * row indices, not parameter ids.
 */
#include "Midi/MidiAssignmentResultList.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiAssignementCC.h"
#include "Midi/MidiAssignementChannel.h"
#include "Midi/MidiAssignmentColumns.h"
#include "Midi/MidiMinMaxSlider.h"
#include "Utils/PopupMenuRunner.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/ZoomableComponent.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>
#include <map>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;

// Stored range bounds are divided by this to reach the rows' 0 to 1 scale: 127 becomes 1.0 and 64
// about 0.504.
constexpr float kRangeSteps = 127.0f;
// ARGB value: white at alpha 0x16, which is 22 of 255, so the hovered cell is tinted only faintly.
constexpr juce::uint32 kCellHoverColour = 0x16FFFFFFu;
constexpr int kRowMenuMinimumWidth = 200;
// Numbering starts at 1 because JUCE uses result 0 for a dismissed menu; ApplyRowMenuChoice lets 0
// fall into its default case.
enum RowMenuItem : int { kItemAbsolute = 1, kItemRelative = 2, kItemDelete = 3, kItemChangeParameter = 4 };

// The missing-attribute check comes before the parsing, so a list without the colour fails with
// the attribute's and the list's name in the error.
juce::Colour RequiredColour(const Node* node, const Node* style, const char* attribute, const std::string& name,
                            DeclarativeUI::SShared& shared)
{
    const auto* found = XMLUtils::GetAttribute(attribute, node, style);
    XMLUtils::ThrowIfAttributeMissing(found, __FILE__, __LINE__, attribute, name);
    return AColour::GetColourFromAttribute(found, shared);
}

float RequiredFloat(const Node* node, const Node* style, const char* attribute, const std::string& name,
                    DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetRequiredAttribute<float>(attribute, node, style, shared.mNumericConstants,
                                                 std::numeric_limits<float>::max(), name);
}

} // namespace

// --- rows ------------------------------------------------------------------------

MidiAssignmentRow::MidiAssignmentRow() = default;
// Defined here because the header only forward-declares the cell types, and unique_ptr needs the
// complete type to destroy what it owns. With noexcept, std::vector moves the rows when it grows;
// they cannot be copied.
MidiAssignmentRow::MidiAssignmentRow(MidiAssignmentRow&&) noexcept = default;
MidiAssignmentRow& MidiAssignmentRow::operator=(MidiAssignmentRow&&) noexcept = default;
MidiAssignmentRow::~MidiAssignmentRow() = default;

std::string MidiAssignmentRow::GetCellText(int column) const
{
    switch (column) {
    case kColumnChannel:
        // Channels are stored from 0 and shown from 1, so channel 0 reads "1" and channel 15 reads
        // "16".
        return channel == -1 ? std::string("-") : std::to_string(channel + 1);
    case kColumnCC:
        return ccNumber == -1 ? std::string("-") : std::string();
    case kColumnControl:
        return controller == nullptr ? std::string() : controller->GetDisplayName();
    // The minimum and maximum columns end up here, since their values are shown by the slider
    // cells.
    default:
        return {};
    }
}

// Every attribute read here is required except controller-edit-mode, and each is looked up in the
// node together with its predefined style.
MidiAssignmentListStyle ParseMidiAssignmentListStyle(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    // The attribute pointer is null when the node names no predefined style, and GetStyle receives
    // it as it is.
    const Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    MidiAssignmentListStyle parsed;
    parsed.sliderMargin = XMLUtils::GetRequiredAttribute<int>("slider-margin", node, style, shared.mNumericConstants,
                                                              std::numeric_limits<int>::max(), name);
    parsed.emptyColour = RequiredColour(node, style, "slider-empty-color", name, shared);
    parsed.fillColour = RequiredColour(node, style, "slider-fill-color", name, shared);
    parsed.borderColour = RequiredColour(node, style, "slider-border-color", name, shared);
    parsed.textColour = RequiredColour(node, style, "slider-text-color", name, shared);
    parsed.backgroundTransparency = RequiredFloat(node, style, "slider-background-transparency", name, shared);
    parsed.borderThickness = RequiredFloat(node, style, "slider-border-thickness", name, shared);
    // Without this attribute the flag keeps its default of false and the list works on the current
    // configuration.
    if (const auto* mode = XMLUtils::GetAttribute("controller-edit-mode", node, style))
        parsed.controllerEditMode =
            xml_tools::GetBoolAttributeValue({mode->value(), mode->value_size()}, name, "controller-edit-mode");
    return parsed;
}

// --- construction ------------------------------------------------------------------

MidiAssignmentResultList::MidiAssignmentResultList(const std::string& name, const SResultListInfos& infos,
                                                   Ondrel::IPresetManager* presetManager,
                                                   IMidiAssignmentManager* store,
                                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                                   const MidiAssignmentListStyle& style)
    : ResultList(name, infos, *this, {}),
      IViewControlled(generator, {store->GetAssignmentChangedParamId()}, this),
      mPresetManager(presetManager),
      mStore(store),
      mGenerator(generator),
      mStyle(style)
{
    ISmartComponentListener::name = name + "_Listener";
    // Both registrations hand out a raw pointer to this list, so the destructor has to undo them.
    mStore->AddListener(this);
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
    // Replaces whatever columns the base class set up. The order of kMidiAssignmentColumns must
    // match the kColumn constants, because these index mColumns directly.
    mColumns.clear();
    for (const MidiAssignmentColumn& spec : kMidiAssignmentColumns) {
        ResultListColumn column;
        column.widthRatio = spec.width;
        column.justification = spec.cellJustification;
        mColumns.push_back(column);
    }
    // With this off, keyPressed swallows the delete keys, in line with DeleteSelectedRows, which
    // does nothing in controller-edit mode.
    mDeleteKeyEnabled = !mStyle.controllerEditMode;
    mExtraRows = 0;
    mTextScrollingEnabled = false;
    // Runs for the whole life of the list; a tick with nothing in mPending returns after one
    // check.
    startTimer(kRebuildTimer, kRebuildPeriodMs);
}

MidiAssignmentResultList::~MidiAssignmentResultList()
{
    // Null when the GUI never finished loading or when the button was deleted first.
    if (mAssignButton != nullptr)
        mAssignButton->RemoveListener(this);
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    // The listeners and the timer are detached before the rows are destroyed, so no notification
    // or tick meets a list that is half torn down.
    mStore->RemoveListener(this);
    stopTimer(kRebuildTimer);
    mPending.reset();
    // Destroys the cells while the list is still a complete component, before the base class
    // destructors run.
    mRowRecords.clear();
}

std::unique_ptr<MidiAssignmentResultList> MidiAssignmentResultList::Create(rapidxml::xml_node<char>* node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::UIBuilder& builder)
{
    // The builder also serves as the generator of the rows' controllers. The list keeps raw
    // pointers to it, to the store and to the preset manager, so all three must outlive the list.
    DeclarativeUI::SShared& shared = builder.GetShared();
    const SResultListInfos infos = GetResultListInfos(node, name, shared);
    const MidiAssignmentListStyle style = ParseMidiAssignmentListStyle(node, name, shared);
    IMidiAssignmentManager* store = builder.GetMidiAssignmentManager();
    // The constructor already dereferences the store in its initialiser list, so null has to be
    // stopped here. A null preset manager is accepted and only leaves the parameter menu empty.
    if (store == nullptr)
        throw Ondrel::CException("MidiAssignmentResultList " + name + " needs a MIDI assignment manager", __FILE__,
                                 __LINE__);
    return std::make_unique<MidiAssignmentResultList>(name, infos, builder.GetPresetManager(), store, &builder, style);
}

// --- row model -------------------------------------------------------------------------

std::string MidiAssignmentResultList::GetCellText(int row, int column) const
{
    // The column is checked before the row, so a bad column throws even when the row does not
    // exist.
    if (column < 0 || column >= static_cast<int>(kMidiAssignmentColumns.size()))
        throw Ondrel::CException("Out of bound column index in MidiAssignmentResultList", __FILE__, __LINE__);
    return SRows::GetCellText(row, column);
}

void MidiAssignmentResultList::OnRowsChanged()
{
    repaint();
}

// Takes ownership of the raw pointer the generator returns. BuildRow and ChooseParameterFromMenu
// both allow for a null result.
std::unique_ptr<DeclarativeUI::IParameterController> MidiAssignmentResultList::MakeController(int paramId)
{
    return std::unique_ptr<DeclarativeUI::IParameterController>(
        mGenerator->CreateParameterController(paramId, nullptr, nullptr));
}

// Makes a full row with its four cells, which become visible children of the list. It does not
// insert the row: the caller does, and passes the y that fits the index the row will have.
MidiAssignmentRow MidiAssignmentResultList::BuildRow(std::unique_ptr<DeclarativeUI::IParameterController> controller,
                                                     int channel, int ccNumber, int y)
{
    MidiAssignmentRow row;
    // Without a controller the id is -1, which also goes into the cell names, as in
    // "Param_-1_Min_Slider".
    row.paramId = controller != nullptr ? static_cast<int>(controller->GetBoundParamId()) : -1;
    const std::string id = std::to_string(row.paramId);
    const bool edit = mStyle.controllerEditMode;
    row.minCell = std::make_unique<MidiMinMaxSlider>("Param_" + id + "_Min_Slider", mStore, controller.get(),
                                                     ccNumber, channel, MidiMinMaxSlider::kMinimum, edit);
    StyleRangeSlider(*row.minCell);
    PlaceRangeSlider(*row.minCell, kColumnMin, y);
    row.maxCell = std::make_unique<MidiMinMaxSlider>("Param_" + id + "_Max_Slider", mStore, controller.get(),
                                                     ccNumber, channel, MidiMinMaxSlider::kMaximum, edit);
    StyleRangeSlider(*row.maxCell);
    PlaceRangeSlider(*row.maxCell, kColumnMax, y);
    row.channelCell =
        std::make_unique<MidiAssignementChannel>("Channel_Selector_" + id, mStore, ccNumber, channel, edit);
    row.ccCell = std::make_unique<MidiAssignementCC>("CC_Selector_" + id, mStore, ccNumber, channel, edit);
    // Set before the styling, because in controller-edit mode StyleControllerCells commits the
    // text and the number must be there by then.
    row.ccCell->SetCommittedText(std::to_string(ccNumber));
    StyleControllerCells(*row.channelCell, *row.ccCell);
    PlaceControllerCells(*row.channelCell, *row.ccCell, y);
    // The full range applies unless the store has an entry for the slot. A stored range of 32 to
    // 96 becomes about 0.252 to 0.756.
    row.min = 0.0f;
    row.max = 1.0f;
    if (const CCAssignment* entry = mStore->GetWorkingConfig(edit).FindCC(ccNumber, channel)) {
        row.min = static_cast<float>(entry->min) / kRangeSteps;
        row.max = static_cast<float>(entry->max) / kRangeSteps;
    }
    // The sliders were given the raw pointer above. Moving the unique_ptr changes the owner but
    // not the object's address, so that pointer still holds once the row owns the controller.
    row.controller = std::move(controller);
    row.channel = channel;
    row.ccNumber = ccNumber;
    row.minCell->Text().SetJustification(kCentredLeft);
    row.maxCell->Text().SetJustification(kCentredLeft);
    return row;
}

// The controller is there to supply the display name. ccNumber stays -1 and keep stays false, so
// the row counts as a placeholder until a change of learn target removes it or an assignment
// replaces it with a full row.
MidiAssignmentRow MidiAssignmentResultList::MakePlaceholderRow(int paramId)
{
    MidiAssignmentRow row;
    row.controller = MakeController(paramId);
    row.paramId = paramId;
    return row;
}

void MidiAssignmentResultList::StyleRangeSlider(MidiMinMaxSlider& cell)
{
    cell.SetBackgroundColour(juce::Colour(0x00000000u));
    cell.SetBorderShown(true);
    cell.SetTextColour(mStyle.textColour);
    // The halving is integer division: a row of 25 pixels gives a font size of 12.
    cell.Text().SetFontSize(static_cast<float>(GetRowHeight() / 2));
    cell.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // No bar: only the value text shows.
    cell.mFillColour = juce::Colour(0x00FFFFFFu);
    addAndMakeVisible(cell);
}

void MidiAssignmentResultList::PlaceRangeSlider(MidiMinMaxSlider& cell, int column, int y)
{
    const int rowHeight = GetRowHeight();
    const ResultListColumn& layout = mColumns[static_cast<std::size_t>(column)];
    // The margin comes off both sides: a column at x 100 and 60 wide with a margin of 4 gives a
    // cell at 104 that is 52 wide. The height leaves one pixel free below the cell.
    cell.setBounds(layout.x + mStyle.sliderMargin, y, layout.width - 2 * mStyle.sliderMargin, rowHeight - 1);
}

void MidiAssignmentResultList::StyleControllerCells(MidiAssignementChannel& channelCell, MidiAssignementCC& ccCell)
{
    const bool edit = mStyle.controllerEditMode;
    channelCell.GetHoverDrawable().Background().SetColour(juce::Colour(kCellHoverColour));
    channelCell.SetRepaintOnMouseActivity(true);
    // In controller-edit mode the channel and CC cells are for display; the range sliders are not
    // disabled here.
    channelCell.setEnabled(!edit);

    ccCell.SetFont(ListFont(), true);
    ccCell.Text().SetFontSize(ListFont().getHeight());
    ccCell.Text().SetJustification(kCentred);
    ccCell.SetEditorJustification(juce::Justification(kCentred));
    ccCell.GetHoverDrawable().Background().SetColour(juce::Colour(kCellHoverColour));
    ccCell.SetRepaintOnMouseActivity(true);
    ccCell.SetTextColour(GetTextColour());
    ccCell.SetBackgroundColour(juce::Colour(0x00000000u));
    // Digits only, and three of them are enough for the highest MIDI controller number, 127.
    ccCell.SetInputRestriction(3, "0123456789");
    ccCell.SetEditorColour(juce::TextEditor::backgroundColourId, juce::Colour(kCellHoverColour));
    if (!edit)
        ccCell.setMouseCursor(juce::MouseCursor::IBeamCursor);
    ccCell.UpdateAfterChildrenLoading();
    ccCell.SetTextShown(true);
    // Turns the number into fixed text: it is committed and the editor closed before the cell and
    // its editor are disabled below.
    if (edit) {
        ccCell.CommitText();
        ccCell.SetEditing(false);
    }
    ccCell.setEnabled(!edit);
    ccCell.SetEditorEnabled(!edit);

    addAndMakeVisible(channelCell);
    addAndMakeVisible(ccCell);
}

void MidiAssignmentResultList::PlaceControllerCells(MidiAssignementChannel& channelCell, MidiAssignementCC& ccCell,
                                                    int y)
{
    const int rowHeight = GetRowHeight();
    const ResultListColumn& channelColumn = mColumns[kColumnChannel];
    const ResultListColumn& ccColumn = mColumns[kColumnCC];
    channelCell.setBounds(channelColumn.x, y, channelColumn.width, rowHeight - 1);
    // One pixel taller than the other cells.
    ccCell.setBounds(ccColumn.x, y, ccColumn.width, rowHeight);
}

// Positions come from the index alone, so after rows are added or erased this call is what moves
// the remaining cells. With rows of 20 pixels, the row at index 3 lies at y 60.
void MidiAssignmentResultList::LayoutChildren()
{
    ResultList::LayoutChildren();
    const int rowHeight = GetRowHeight();
    for (std::size_t i = 0; i < mRowRecords.size(); ++i) {
        MidiAssignmentRow& row = mRowRecords[i];
        const int y = static_cast<int>(i) * rowHeight;
        // Cells can be missing: a placeholder has none, and a row that lost its assignment has no
        // sliders and perhaps no channel and CC cells.
        if (row.minCell != nullptr)
            PlaceRangeSlider(*row.minCell, kColumnMin, y);
        if (row.maxCell != nullptr)
            PlaceRangeSlider(*row.maxCell, kColumnMax, y);
        if (row.channelCell != nullptr && row.ccCell != nullptr)
            PlaceControllerCells(*row.channelCell, *row.ccCell, y);
    }
    repaint();
}

// Linear search in which the first match wins; -1 means that the parameter is not listed.
int MidiAssignmentResultList::FindRowOfParam(int paramId) const
{
    for (std::size_t i = 0; i < mRowRecords.size(); ++i)
        if (mRowRecords[i].paramId == paramId)
            return static_cast<int>(i);
    return -1;
}

// Rows without an assignment all carry the slot -1, -1, so looking for that pair finds the first
// of them and not a particular one. timerCallback avoids such a search for this reason.
int MidiAssignmentResultList::FindRowOfSlot(int ccNumber, int channel) const
{
    for (std::size_t i = 0; i < mRowRecords.size(); ++i)
        if (mRowRecords[i].ccNumber == ccNumber && mRowRecords[i].channel == channel)
            return static_cast<int>(i);
    return -1;
}

// Reads the whole configuration again, ordered by channel and then by controller. Placeholders and
// kept rows disappear, since the store has no entry for them. The new rows are gathered in a local
// vector and replace the old ones in one move.
void MidiAssignmentResultList::RebuildRows()
{
    const bool edit = mStyle.controllerEditMode;
    const MidiAssignmentConfig& config = mStore->GetWorkingConfig(edit);
    std::vector<MidiAssignmentRow> rows;
    const int rowHeight = GetRowHeight();
    if (!config.mCCAssignments.empty()) {
        for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel) {
            for (int cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc) {
                const CCAssignment* entry = config.FindCC(cc, channel);
                // In controller-edit mode only the entries marked editable are listed.
                if (entry == nullptr || (edit && !entry->editable))
                    continue;
                // The size is read before the push, so it is the new row's index: with rows of 20
                // pixels, the third row gets y 40.
                rows.push_back(
                    BuildRow(MakeController(entry->paramId), channel, cc, rowHeight * static_cast<int>(rows.size())));
            }
        }
    }
    // A waiting rebuild refers to a row of the old list, and the new rows already reflect the
    // store.
    mPending.reset();
    mRowRecords = std::move(rows);
    LayoutChildren();
}

// --- notifications --------------------------------------------------------------------

void MidiAssignmentResultList::UpdateViewFromModel(DeclarativeUI::ParamId) {}

void MidiAssignmentResultList::OnMidiConfigChanged()
{
    RebuildRows();
}

void MidiAssignmentResultList::OnFallbackConfigChanged()
{
    // The fallback configuration is on display only in this mode.
    if (mStyle.controllerEditMode)
        RebuildRows();
}

void MidiAssignmentResultList::ClearSelectionAndMark()
{
    mSelection.clear();
    mHighlightedRow = -1;
    NotifySelectionChanged(mSelection);
    repaint();
}

void MidiAssignmentResultList::ScrollTo(int row)
{
    if (mView != nullptr)
        mView->AutoScrollAt(0, row * GetRowHeight(), 3 * GetRowHeight(), 0);
}

// Makes the selection follow the parameter being learned. A listed parameter has its row selected,
// an unlisted one gets a placeholder at the end, and -1 means that there is no target, which
// leaves nothing selected.
void MidiAssignmentResultList::OnLearnTargetChanged(int paramId, bool fallback)
{
    if (fallback != mStyle.controllerEditMode)
        return;
    // Copied because the next call empties mSelection.
    const std::vector<int> previous = mSelection;
    ClearSelectionAndMark();
    // Earlier placeholders go first, so at most the one for the new target remains. Kept rows are
    // not placeholders and stay.
    mRowRecords.erase(std::remove_if(mRowRecords.begin(), mRowRecords.end(),
                                     [](const MidiAssignmentRow& row) { return row.IsPlaceholder(); }),
                      mRowRecords.end());
    if (paramId != -1) {
        // A selection of several rows survives and the target joins it, while a single selected
        // row is replaced. If rows 1 and 3 were selected and the target is in row 3, row 1 is
        // selected again here and row 3 below.
        if (previous.size() >= 2)
            for (const int index : previous)
                if (index < GetRowCount() && mRowRecords[static_cast<std::size_t>(index)].paramId != paramId)
                    AddToSelection(index);
        const int found = FindRowOfParam(paramId);
        if (found < 0) {
            mRowRecords.push_back(MakePlaceholderRow(paramId));
            AddToSelection(GetRowCount() - 1);
        } else {
            AddToSelection(found);
            // A row that was just clicked is already in view, and scrolling would shift the list
            // under the mouse.
            if (!mInRowClick)
                ScrollTo(found);
        }
    }
    LayoutChildren();
}

// A paramId of -1 reports that the slot was freed; any other value reports a parameter assigned to
// it. A freed row stays listed without its numbers, a new assignment is appended at once, and a
// change to a listed row waits for the timer.
void MidiAssignmentResultList::OnAssignmentChanged(unsigned paramId, int controller, int channel, bool fallback,
                                                   float, float)
{
    if (fallback != mStyle.controllerEditMode)
        return;
    if (static_cast<int>(paramId) == -1) {
        // The notification does not say which parameter was lost, so the slot is the only key to
        // the row.
        const int found = FindRowOfSlot(controller, channel);
        if (found < 0)
            return;
        if (IsRowSelected(found))
            RemoveFromSelection(found);
        MidiAssignmentRow& row = mRowRecords[static_cast<std::size_t>(found)];
        row.channel = -1;
        row.ccNumber = -1;
        row.minCell.reset();
        row.maxCell.reset();
        // Stops IsPlaceholder from matching this row, which a change of learn target would
        // otherwise remove.
        row.keep = true;
        if (row.channelCell != nullptr && row.ccCell != nullptr &&
            (row.channelCell->IsBusy() || row.ccCell->IsBusy())) {
            // The cell is inside its own handler: it lives on until the row is rebuilt.
            row.channelCell->SetCCNumber(-1);
            row.ccCell->SetCCNumber(-1);
            LayoutChildren();
            return;
        }
        row.channelCell.reset();
        row.ccCell.reset();
    } else {
        // The parameter is tried first, then the slot. If parameter 12 moves from CC 7 to CC 10,
        // its row is found by parameter; if another parameter takes over CC 7, the row is found by
        // slot.
        int found = FindRowOfParam(static_cast<int>(paramId));
        if (found < 0)
            found = FindRowOfSlot(controller, channel);
        auto made = MakeController(static_cast<int>(paramId));
        if (found < 0) {
            // The row count is read before the push, so with 4 rows of 20 pixels the new row
            // starts at y 80.
            mRowRecords.push_back(BuildRow(std::move(made), channel, controller, GetRowHeight() * GetRowCount()));
            AddToSelection(GetRowCount() - 1);
            ScrollTo(GetRowCount() - 1);
        } else {
            const MidiAssignmentRow& row = mRowRecords[static_cast<std::size_t>(found)];
            // Stores the row's old parameter and slot and not its index, because rows can come and
            // go before the next tick.
            mPending = PendingRowRebuild{row.paramId, row.ccNumber, row.channel, std::move(made), channel, controller};
        }
    }
    LayoutChildren();
}

void MidiAssignmentResultList::timerCallback(int timerId)
{
    if (timerId != kRebuildTimer) {
        ResultList::timerCallback(timerId);
        return;
    }
    if (!mPending.has_value())
        return;
    // Taken out and cleared before the row is built, so a rebuild queued in the meantime is kept
    // for the next tick.
    PendingRowRebuild pending = std::move(*mPending);
    mPending.reset();
    int found = FindRowOfParam(pending.paramId);
    // Skipped for a row that had no controller, since -1 would match any unassigned row.
    if (found < 0 && pending.oldCCNumber != -1)
        found = FindRowOfSlot(pending.oldCCNumber, pending.oldChannel);
    // The row was removed while the rebuild waited, so the rebuild is dropped together with its
    // controller.
    if (found < 0)
        return;
    // This assignment destroys the old row's cells, which is why it is done on a tick and not
    // inside the notification. The new row also starts with keep false.
    mRowRecords[static_cast<std::size_t>(found)] =
        BuildRow(std::move(pending.controller), pending.channel, pending.ccNumber, found * GetRowHeight());
    if (mSelection.empty())
        AddToSelection(found);
    LayoutChildren();
}

void MidiAssignmentResultList::OnRangeChanged(int controller, int channel, bool fallback, float min, float max)
{
    if (fallback != mStyle.controllerEditMode)
        return;
    const int found = FindRowOfSlot(controller, channel);
    if (found >= 0) {
        MidiAssignmentRow& row = mRowRecords[static_cast<std::size_t>(found)];
        row.min = min;
        row.max = max;
        // A slider that already holds the new value is left alone; only a difference above 0.01
        // makes it read the store again.
        if (row.minCell != nullptr && std::abs(row.minCell->GetValue() - min) > 0.01f)
            row.minCell->RefreshFromStore();
        if (row.maxCell != nullptr && std::abs(row.maxCell->GetValue() - max) > 0.01f)
            row.maxCell->RefreshFromStore();
    }
    repaint();
}

// Rows hold no relative flag: IsRowRelative asks the store when the menu opens, so there is
// nothing to update here.
void MidiAssignmentResultList::OnRelativeChanged(int, bool) {}
void MidiAssignmentResultList::OnSpareNotification() {}
void MidiAssignmentResultList::OnPresetManagerChanged() {}

void MidiAssignmentResultList::OnCurrentPresetChanged()
{
    Refresh();
}

// Lays out and repaints the rows that exist without reading the store again; RebuildRows is the
// one that does that.
void MidiAssignmentResultList::Refresh()
{
    mHoveredRow = -1;
    mUpdating = true;
    LayoutChildren();
    mUpdating = false;
    repaint();
    EmitListChanged();
}

void MidiAssignmentResultList::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    ResultList::InitAfterAllGUILoaded(shared);
    // Looked up here and not in the constructor, because the button is a separate component that
    // may be created after the list.
    mAssignButton = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<Button>(shared, kAssignButtonName);
    mAssignButton->AddListener(this);
    Refresh();
    mPending.reset();
}

void MidiAssignmentResultList::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The list does not own the button. Clearing the pointer keeps the destructor and the menu
    // callback from touching a deleted object.
    if (component == mAssignButton)
        mAssignButton = nullptr;
}

// --- the parameter menu -----------------------------------------------------------------

void MidiAssignmentResultList::ChooseParameterFromMenu(std::function<void(std::optional<int>)> done)
{
    // Maps menu item numbers back to parameter ids, since an id of 0 could not serve as a JUCE
    // item number.
    std::map<int, int> ids;
    juce::PopupMenu menu;
    if (mPresetManager != nullptr) {
        int item = 1;
        for (const unsigned id : mPresetManager->GetPresetParamIds(0)) {
            // Made only to ask for the label and whether the parameter is assignable; it is
            // destroyed at the end of each pass.
            const auto controller = MakeController(static_cast<int>(id));
            if (controller == nullptr || !controller->IsMidiAssignable())
                continue;
            menu.addItem(item, juce::String::fromUTF8((controller->GetLabel() + controller->GetDisplayName()).c_str()));
            // The number advances only for listed parameters. If 5, 9 and 12 are offered and 9 is
            // not assignable, items 1 and 2 stand for 5 and 12.
            ids[item++] = static_cast<int>(id);
        }
    }
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withMousePosition(),
                          [ids = std::move(ids), done = std::move(done)](int choice) {
                              // A dismissed menu gives a number that is not in the map, so done is
                              // still called, with no value.
                              const auto found = ids.find(choice);
                              done(found == ids.end() ? std::nullopt : std::optional<int>(found->second));
                          });
}

void MidiAssignmentResultList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                       const juce::MouseEvent&)
{
    if (component == nullptr || component != mAssignButton)
        return;
    // The answer can arrive after the list has been deleted; the SafePointer is null in that case.
    const juce::Component::SafePointer<MidiAssignmentResultList> self(this);
    ChooseParameterFromMenu([self](std::optional<int> id) {
        if (self == nullptr)
            return;
        if (id.has_value())
            self->mStore->SelectParamForMidiLearn(static_cast<uint32_t>(*id), self->mStyle.controllerEditMode);
        // Checked again because the button may have been deleted while the menu was open. The exit
        // event is sent whether or not a parameter was chosen.
        if (self->mAssignButton != nullptr)
            self->mAssignButton->mouseExit(MakeSyntheticMouseEvent(*self->mAssignButton));
    });
}

// --- showing, clicks and keys -------------------------------------------------------------

void MidiAssignmentResultList::NotifyShowingChanged(bool showing)
{
    ResultList::NotifyShowingChanged(showing);
    // Only hiding the normal list ends MIDI learn; a list in controller-edit mode leaves the learn
    // state alone.
    if (showing || mStyle.controllerEditMode)
        return;
    mStore->SetMidiLearnActive(false);
    // The cast turns -1 into the largest uint32_t, which stands for no parameter.
    mStore->SelectParamForMidiLearn(static_cast<uint32_t>(-1), false);
    ClearSelectionAndMark();
    // Unlike IsPlaceholder, this test ignores keep, so rows that lost their assignment go as well.
    mRowRecords.erase(std::remove_if(mRowRecords.begin(), mRowRecords.end(),
                                     [](const MidiAssignmentRow& row) { return row.ccNumber == -1; }),
                      mRowRecords.end());
    LayoutChildren();
}

void MidiAssignmentResultList::HandleRowClick(int kind, int row, int x, juce::ModifierKeys mods)
{
    // While this is set, OnLearnTargetChanged selects the row without scrolling to it. It stays
    // set until the base handler has run and the menu has been requested.
    mInRowClick = true;
    ResultList::HandleRowClick(kind, row, x, mods);
    if (row >= 0 && row < GetRowCount() && kind == kPopupClick)
        ShowRowMenu(row);
    mInRowClick = false;
}

void MidiAssignmentResultList::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu()) {
        // Negative positions are handled apart because integer division rounds toward zero: with
        // rows of 20 pixels, -5 / 20 would give row 0.
        const int row = e.y < 0 ? -1 : e.y / GetRowHeight();
        // A right-click on a selected row keeps the selection: the menu applies to all of it.
        if (row >= 0 && row < GetRowCount() && IsRowSelected(row) && !GetCellText(row, 0).empty()) {
            HandleRowClick(kPopupClick, row, e.x, e.mods);
            return;
        }
    }
    ResultList::mouseUp(e);
}

// Reads the flag from the store each time. A row without a controller, or a slot the store does
// not know, counts as absolute.
bool MidiAssignmentResultList::IsRowRelative(const MidiAssignmentRow& row) const
{
    if (row.ccNumber == -1)
        return false;
    const CCAssignment* entry = mStore->GetWorkingConfig(mStyle.controllerEditMode).FindCC(row.ccNumber, row.channel);
    return entry != nullptr && entry->isRelative == 1;
}

void MidiAssignmentResultList::ShowRowMenu(int row)
{
    const MidiAssignmentRow& clicked = mRowRecords[static_cast<std::size_t>(row)];
    const bool relative = IsRowRelative(clicked);
    juce::PopupMenu menu;
    menu.addItem(kItemAbsolute, "Absolute", true, !relative);
    menu.addItem(kItemRelative, "Relative", true, relative);
    menu.addItem(kItemDelete, "Delete", !mStyle.controllerEditMode, false);
    // Offered for a single selected row with a full slot, because the change moves one slot from
    // one parameter to another.
    if (mSelection.size() == 1 && clicked.ccNumber != -1 && clicked.channel != -1)
        menu.addItem(kItemChangeParameter, "Change Parameter", true, false);
    juce::PopupMenu::Options options = juce::PopupMenu::Options().withMinimumWidth(kRowMenuMinimumWidth);
    // A row without cells has nothing to anchor the menu to, so it opens at the mouse.
    options = clicked.minCell != nullptr ? options.withTargetComponent(clicked.minCell.get())
                                         : options.withMousePosition();
    const juce::Component::SafePointer<MidiAssignmentResultList> self(this);
    // Captures the index and not the row reference, since rows can move or be destroyed while the
    // menu is open. ApplyRowMenuChoice checks the index again.
    PopupMenuRunner::Show(menu, options, [self, row](int choice) {
        if (self != nullptr)
            self->ApplyRowMenuChoice(row, choice);
    });
}

void MidiAssignmentResultList::ApplyRowMenuChoice(int row, int choice)
{
    if (row < 0 || row >= GetRowCount())
        return;
    const bool fallback = mStyle.controllerEditMode;
    switch (choice) {
    case kItemAbsolute:
    case kItemRelative:
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kInfo, "Right-Click - Set Absolute/Relative");
        // Loops over a copy, because notifications from the store can change mSelection on the
        // way. The index check below covers rows that have gone.
        for (const int selected : std::vector<int>(mSelection)) {
            if (selected < 0 || selected >= GetRowCount())
                continue;
            const MidiAssignmentRow& target = mRowRecords[static_cast<std::size_t>(selected)];
            mStore->SetControllerRelative(choice == kItemRelative, target.ccNumber, target.channel, fallback);
        }
        break;
    case kItemDelete:
        DeleteSelectedRows();
        LayoutChildren();
        break;
    case kItemChangeParameter: {
        const MidiAssignmentRow& clicked = mRowRecords[static_cast<std::size_t>(row)];
        // Copied now, as the row may have changed or gone by the time the second menu is answered.
        const int ccNumber = clicked.ccNumber;
        const int channel = clicked.channel;
        const int oldParamId = clicked.paramId;
        const juce::Component::SafePointer<MidiAssignmentResultList> self(this);
        ChooseParameterFromMenu([self, row, ccNumber, channel, oldParamId](std::optional<int> id) {
            if (self == nullptr || !id.has_value())
                return;
            // The row takes the new id first, so if the parameter was not listed before, the later
            // assignment can find the row by that id. The old parameter gives up the slot before
            // the new one takes it.
            self->ChangeParameter(row, *id);
            const bool edit = self->mStyle.controllerEditMode;
            self->mStore->SetMIDICCAssigned(static_cast<unsigned>(oldParamId), -1, channel, edit, false);
            self->mStore->SetMIDICCAssigned(static_cast<unsigned>(*id), ccNumber, channel, edit, false);
        });
        break;
    }
    default:
        break;
    }
}

void MidiAssignmentResultList::ChangeParameter(int row, int paramId)
{
    // A parameter that is already listed loses its assignment and its row; otherwise the row at
    // the given index simply takes the new id.
    const int existing = FindRowOfParam(paramId);
    if (existing >= 0) {
        const int channel = mRowRecords[static_cast<std::size_t>(row)].channel;
        mStore->SetMIDICCAssigned(static_cast<unsigned>(paramId), -1, channel, mStyle.controllerEditMode, false);
        // Searched again because the store call can change the rows and make the first index
        // stale.
        const int again = FindRowOfParam(paramId);
        if (again >= 0)
            mRowRecords.erase(mRowRecords.begin() + again);
    } else if (row < GetRowCount()) {
        mRowRecords[static_cast<std::size_t>(row)].paramId = paramId;
    }
}

void MidiAssignmentResultList::DeleteSelectedRows()
{
    if (mStyle.controllerEditMode)
        return;
    std::vector<int> indices = mSelection;
    // Highest index first, since erasing shifts only the rows after it. A selection of 1, 4 and 2
    // is erased as 4, 2, 1, and each index still fits when its turn comes.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    for (const int index : indices) {
        if (index < 0 || index >= GetRowCount())
            continue;
        const MidiAssignmentRow& row = mRowRecords[static_cast<std::size_t>(index)];
        // A controller number of -1 takes the parameter's assignment away.
        mStore->SetMIDICCAssigned(static_cast<unsigned>(row.paramId), -1, row.channel, false, true);
        // Checked a second time because the store call may have led to a shorter list.
        if (index < GetRowCount())
            mRowRecords.erase(mRowRecords.begin() + index);
    }
    // The indices referred to rows that are gone, and kept values would now point at their
    // neighbours.
    mSelection.clear();
    NotifySelectionChanged(mSelection);
    LayoutChildren();
}

bool MidiAssignmentResultList::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey) {
        ClearSelectionAndMark();
        // Escape clears the selection but is still passed on, so the base class can react to it
        // too.
        return ResultList::keyPressed(key);
    }
    // Works as a toggle: if every row is selected, the selection is cleared, otherwise all rows
    // are selected. JUCE's command modifier is Cmd on macOS and Ctrl elsewhere.
    if ((code == 'a' || code == 'A') && key.getModifiers().isCommandDown()) {
        if (static_cast<int>(mSelection.size()) == GetRowCount()) {
            mSelection.clear();
        } else {
            mSelection.clear();
            for (int i = 0; i < GetRowCount(); ++i)
                mSelection.push_back(i);
        }
        NotifySelectionChanged(mSelection);
        repaint();
        return true;
    }
    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey) {
        // Returning true uses up the key, so it does not travel on to a parent component.
        if (!mDeleteKeyEnabled)
            return true;
        // With no rows there is nothing to delete, and the key is left for others to handle.
        if (GetRowCount() == 0)
            return false;
        DeleteSelectedRows();
        return true;
    }
    return ResultList::keyPressed(key);
}

} // namespace Ondrel::JuceOndrelLib
