/*
 * Shows one macro's destinations and turns clicks and key presses on them into calls on the
 * mapping manager. InitAfterAllGUILoaded must run first: it finds the widgets by name and fills
 * mRows, whose index r matches place r in the lists of the manager's model. The mappings
 * themselves stay in the manager, so the handlers read a fresh model, change it there and, where
 * mappings changed, call UpdateMappingRows to rebuild texts, bindings and selection. The selection
 * lives only in the row buttons' toggle states, with mAnchorRow as the fixed end of a shift range.
 * The widgets are held by plain pointers, so everything is dropped as soon as one listened widget
 * reports its deletion.
 */
#include "GUI/MacroContentPanel.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Mapping/ParamMappingMgr.h"
#include "Params/ParamIds.h"
#include "Preset/manager/IPresetManager.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/buttons/Button.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/textboxes/TextBoxControlled.h"

#include <algorithm>
#include <functional>

namespace Ondrel::WrapperLib {

namespace DUI = JuceOndrelLib::DeclarativeUI;
using JuceOndrelLib::BasicMultiPointEnvelopEditor;
using JuceOndrelLib::Button;
using JuceOndrelLib::ISlider;
using JuceOndrelLib::TextBoxControlled;

namespace {

// keyPressed accepts these two codes beside JUCE's own backspace and delete constants, so a key
// press reported under either set deletes the selected rows.
constexpr int kBackspaceKey = 127;
constexpr int kForwardDeleteKey = 63272;
// RowText gets the part of a parameter id by clearing the internal bit and dividing by the stride:
// 2000003 gives part 2, and so does the same id with the top bit set. Ids below 1000000 give part
// 0.
constexpr uint32_t kPartIdStride = 1000000;
constexpr uint32_t kInternalIdBit = 0x80000000u;

// The file and line in the exception are those of this helper, the same for every caller, so the
// text passed in is what tells which widget was not found.
[[noreturn]] void ThrowMissing(const char* what)
{
    throw Ondrel::CException(std::string("Error in MacroContentPanel ") + what, __FILE__, __LINE__);
}

// Turns a failed lookup into an exception at load time, so later code can use the row widgets and
// the add button without a null test.
template <class T>
T* Required(T* widget, const char* what)
{
    if (widget == nullptr)
        ThrowMissing(what);
    return widget;
}

// Looks through all components of the build by full name. A widget that exists but has another
// type gives null too, exactly like a missing one.
template <class T>
T* Named(const DUI::SShared& shared, const std::string& name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
}

// Looks below one parent, among direct children only unless recursive is set. A null parent gives
// null, so lookups can be chained.
template <class T>
T* Under(const DUI::SmartComponent* parent, const std::string& name, bool recursive)
{
    return parent == nullptr ? nullptr : dynamic_cast<T*>(parent->FindChild(name, recursive));
}

// The null test matters for the macro knobs, which are looked up without Required and may be
// absent from a GUI.
void Bind(DUI::IViewControlled* widget, int index, int32_t id, bool update)
{
    if (widget != nullptr)
        widget->SetParamIdForIndex(index, static_cast<DUI::ParamId>(id), update);
}

// Lists of a model can differ in length; an index past the end gives -1 instead of reading outside
// the list.
template <class T>
int32_t At(const std::vector<T>& list, std::size_t index)
{
    return index < list.size() ? static_cast<int32_t>(list[index]) : -1;
}

void Enable(ISlider* slider, bool enabled)
{
    if (slider != nullptr)
        slider->setEnabled(enabled);
}

} // namespace

MacroContentPanel::MacroContentPanel(const std::string& name, ParamMappingMgr& manager)
    : SmartComponent(name), mManager(manager)
{
    setWantsKeyboardFocus(true);
    DUI::MakeOwnedSignal(mOpenMacroPanel, *this, "OpenMacroPanel", DUI::e_void_void);
    DUI::MakeOwnedSignal(mCloseMacroPanel, *this, "CloseMacroPanel", DUI::e_void_void);
    DUI::MakeOwnedSignal(mOpenEditViewPanel, *this, "OpenEditViewPanel", DUI::e_void_int);
    // LeaveAssignMode does not refresh the rows itself, so the slot does it afterwards to bring
    // the selection in line with the cleared target.
    RegisterSlot("QuitAssignMode", DUI::e_void_void, std::function<void()>([this] {
                     LeaveAssignMode();
                     UpdateMappingRows();
                 }));
    mManager.SetMacroPanel(this);
}

MacroContentPanel::~MacroContentPanel()
{
    // Another panel may have recorded itself since this one was built; its record must survive the
    // destruction of this one.
    if (mManager.GetMacroPanel() == this)
        mManager.SetMacroPanel(nullptr);
    StopListening();
}

// Run before every new lookup and on destruction, and harmless when repeated. The editors are held
// by SafePointer, which turns null when the component is deleted, hence the null test on each.
void MacroContentPanel::StopListening()
{
    for (const MacroRow& row : mRows)
        if (row.mButton != nullptr)
            row.mButton->RemoveListener(this);
    if (mAddDestination != nullptr)
        mAddDestination->RemoveListener(this);
    for (const auto& editor : mListenedEditors)
        if (editor != nullptr)
            editor->removeMouseListener(this);
    mListenedEditors.clear();
}

void MacroContentPanel::InitAfterAllGUILoaded(DUI::SShared& shared)
{
    // A second call starts from nothing: old listeners are detached while mRows still names the
    // buttons, and only then is the list emptied. Clearing first would leave the panel registered
    // on the old buttons.
    StopListening();
    mRows.clear();
    mMacroKnobs.clear();
    mAddDestination = nullptr;
    mAnchorRow = -1;
    MappedParameterModel model;
    if (!mManager.GetEditedMacroModel(model))
        return;
    // Widget names count from 1 while mRows counts from 0, so "Macro Container 1" becomes row 0.
    // The range sliders must be direct children of the row's button; the view slider and the
    // envelope may sit at any depth in the panel.
    for (std::size_t i = 1; i <= model.mModelParamIds.size(); ++i) {
        const std::string n = std::to_string(i);
        MacroRow row;
        row.mButton = Required(Under<Button>(this, "Macro Container " + n, false), "mButton");
        row.mButton->AddListener(this);
        // The row is stored as soon as its button is listened to. If one of the lookups below
        // throws, StopListening can still find the button and detach from it.
        mRows.push_back(row);
        MacroRow& added = mRows.back();
        added.mMinSlider = Required(Under<ISlider>(row.mButton, "Macro Min " + n + " Knob", false), "mMinSlider");
        added.mMaxSlider = Required(Under<ISlider>(row.mButton, "Macro Max " + n + " Knob", false), "mMaxSlider");
        added.mMacroViewSlider =
            Required(Under<ISlider>(this, "Macro Envelope " + n + " Macro View", true), "mMacroViewSlider");
        added.mMacroEnv =
            Required(Under<BasicMultiPointEnvelopEditor>(this, "Macro Envelope " + n + " Editor", true), "mMacroEnv");
        // With true, JUCE also reports events of the editor's nested children, so a press on a
        // handle reaches mouseDown here with that child as eventComponent.
        added.mMacroEnv->addMouseListener(this, true);
        mListenedEditors.emplace_back(added.mMacroEnv);
    }
    const DUI::SmartComponent* page = Required(Named<DUI::SmartComponent>(shared, "macroPanel"), "parent");
    // The number of macros comes from slot 0. None of these four widgets is required: a missing
    // one stays null and is passed over by Bind and Enable.
    for (std::size_t i = 1; i <= mManager.GetSlot(0).mMacroParamIds.size(); ++i) {
        const std::string n = std::to_string(i);
        mMacroKnobs.push_back({Under<ISlider>(page, "Macro " + n + " Knob", true),
                               Under<TextBoxControlled>(page, "Macro " + n + " Name", true),
                               Named<ISlider>(shared, "Toolbar_Macros " + n + " Slider"),
                               Named<ISlider>(shared, "Info Macro " + n + " Knob")});
    }
    mAddDestination = Required(Under<Button>(page, "Panel Macro Add Destination", true), "mAddDestination");
    mAddDestination->AddListener(this);
    // On a first call mInitialized is still false here, so the row refresh that UpdateMacroKnobs
    // may start returns at once.
    UpdateMacroKnobs(true);
    mInitialized = true;
}

void MacroContentPanel::UpdateMacroKnobs()
{
    UpdateMacroKnobs(false);
}

// A toolbar slider and info knob are usable when their macro drives something, or for all macros
// while MIDI learn is on. The flag separates loading, where a missing learn parameter is an error
// that throws, from later refreshes, where it is logged and read as off.
void MacroContentPanel::UpdateMacroKnobs(bool throwWhenLearnMissing)
{
    if (mManager.GetCurrentSlot() > 2)
        return;
    const std::optional<bool> learn = mManager.ReadMidiLearnOn();
    if (!learn) {
        if (throwWhenLearnMissing)
            throw Ondrel::CException("Reserved parameter \"MIDI Assign\" not found", __FILE__, __LINE__);
        OLOG("gui", CLog::kError, "MacroContentPanel: no \"MIDI Assign\" parameter, MIDI learn taken as off");
    }
    const bool learnOn = learn.value_or(false);
    for (std::size_t i = 0; i < mMacroKnobs.size(); ++i) {
        const bool enabled = learnOn || mManager.MacroOfCurrentSlotHasDestination(i);
        Enable(mMacroKnobs[i].mToolbarSlider, enabled);
        Enable(mMacroKnobs[i].mInfoKnob, enabled);
    }
    // Hidden rows need no work now, since NotifyShowingChanged refreshes them when the panel is
    // shown.
    if (isShowing())
        UpdateMappingRows();
}

// Keeps every row index valid in both lists: 8 sources with 6 rows give 6, and after the rows were
// dropped the result is 0.
std::size_t MacroContentPanel::BoundRowCount(const MappedParameterModel& model) const
{
    return std::min(model.mSourceIds.size(), mRows.size());
}

void MacroContentPanel::BindRowSliders(const MacroRow& row, const MappedParameterModel& model, std::size_t r) const
{
    Bind(row.mMinSlider, 0, At(model.mMinValueParamIds, r), true);
    Bind(row.mMaxSlider, 0, At(model.mMaxValueParamIds, r), true);
    Bind(row.mMacroViewSlider, 0, At(model.mSourceIds, r), true);
}

void MacroContentPanel::BindRowEnvelope(const MacroRow& row, const MappedParameterModel& model, std::size_t r) const
{
    if (r >= model.mEnvelopes.size())
        return;
    const EnvelopeParamIds& envelope = model.mEnvelopes[r];
    // The count is limited to the capacity of the id arrays, so a larger count cannot read past
    // them.
    const std::size_t points = std::min(envelope.mPointXCount, EnvelopeParamIds::kMaxPoints);
    for (std::size_t j = 0; j < points; ++j) {
        // Point j takes indexes 2j for X and 2j + 1 for Y, and the last active point comes after
        // all pairs. With 3 points, X and Y fill 0 to 5 and the last active point is bound at 6. A
        // point with no Y id gets -1.
        Bind(row.mMacroEnv, static_cast<int>(2 * j), envelope.mPointXParamIds[j], false);
        Bind(row.mMacroEnv, static_cast<int>(2 * j + 1),
             j < envelope.mPointYCount ? envelope.mPointYParamIds[j] : -1, false);
    }
    Bind(row.mMacroEnv, static_cast<int>(2 * points), envelope.mLastActivePointIndexParamId, false);
    // The indexes above are bound without an update each; this one refresh follows when the whole
    // set is in place.
    row.mMacroEnv->RefreshAllParams();
}

// Knob ids and name ids are separate lists, so each is checked against its own length; a macro
// beyond the end keeps its former binding.
void MacroContentPanel::BindMacroKnobs(uint32_t slot) const
{
    const MappingSlotData& record = mManager.GetSlot(slot);
    for (std::size_t i = 0; i < mMacroKnobs.size(); ++i) {
        if (i < record.mMacroParamIds.size())
            Bind(mMacroKnobs[i].mKnob, 0, record.mMacroParamIds[i], true);
        if (i < record.mMacroNameParamIds.size())
            Bind(mMacroKnobs[i].mName, 0, record.mMacroNameParamIds[i], true);
    }
}

std::string MacroContentPanel::RowText(int32_t destination, bool prefixes) const
{
    // Empty text has a meaning for UpdateMappingRows: it closes the row. A destination without a
    // display name is therefore closed as well.
    if (destination == -1)
        return {};
    const std::string name = mManager.GetParamDisplayName(static_cast<uint32_t>(destination), false);
    const uint32_t part = (static_cast<uint32_t>(destination) & ~kInternalIdBit) / kPartIdStride;
    // Id 1000005 with the name "Cutoff" reads "P1 Cutoff" when prefixes are shown; an id in part 0
    // keeps the plain name.
    if (name.empty() || part < 1 || !prefixes)
        return name;
    return "P" + std::to_string(part) + " " + name;
}

// Rebuilds all that the rows show from the manager's state. It does nothing before initialization,
// nor while mDeleting is set: a refresh in the middle of a removal would rewrite the toggle states
// that DeleteSelectedRowMappings is still reading.
void MacroContentPanel::UpdateMappingRows()
{
    if (!mInitialized || mDeleting)
        return;
    mAnchorRow = -1;
    const bool prefixes = mManager.ShowsPartPrefixes();
    // Clears the announced destinations first; the loop below then announces again each one that
    // is still mapped.
    mManager.WriteMacroAssignedRecord(-1, 0);
    MappedParameterModel model;
    if (!mManager.GetEditedMacroModelOfCurrentSlot(model)) {
        for (const MacroRow& row : mRows)
            row.mButton->Close();
        return;
    }
    if (mManager.GetCurrentSlot() != 0 && mManager.GetCurrentPart() == 0)
        mManager.SetMacroPanelOpenParam(false);
    // Read before SelectMapAssignTarget is called, so the rows are compared with the target as it
    // stood when the refresh began.
    const int32_t target = mManager.ReadMapAssignTargetParam();
    const std::size_t n = BoundRowCount(model);
    if (n > 0)
        mManager.SelectMapAssignTarget(model.mSourceIds[0], true);
    bool anyNamed = false;
    for (std::size_t r = 0; r < n; ++r) {
        const MacroRow& row = mRows[r];
        BindRowSliders(row, model, r);
        BindRowEnvelope(row, model, r);
        int32_t destination = -1;
        if (!mManager.GetMappedDestinationParamIdAt(static_cast<uint32_t>(model.mSourceIds[r]), destination, r))
            destination = -1;
        const std::string text = RowText(destination, prefixes);
        row.mButton->SetText(text);
        row.mButton->RepaintWholePaintingArea();
        row.mButton->OpenOrClose(text.empty() ? 0 : 1);
        // Selects the row whose destination is the assign target. Without the test for -1, a
        // cleared target would match every row that has no destination.
        row.mButton->SetToggleState(row.mButton->isVisible() && target != -1 && target == destination);
        if (destination != -1)
            mManager.WriteMacroAssignedRecord(destination, 1);
        anyNamed = anyNamed || !text.empty();
    }
    BindMacroKnobs(mManager.GetCurrentSlot());
    // The edited macro's toolbar slider and info knob follow what the rows just showed: one named
    // destination is enough to enable them.
    const std::optional<uint64_t> edited = mManager.GetEditedMacroIndex();
    if (edited && *edited < mMacroKnobs.size()) {
        Enable(mMacroKnobs[*edited].mToolbarSlider, anyNamed);
        Enable(mMacroKnobs[*edited].mInfoKnob, anyNamed);
    }
}

// Changes bindings only and leaves row texts, selection and anchor alone. It acts when the given
// slot is not 0 and equals the mSlotIndex of the current slot's record; the range check on current
// must come before GetSlot uses it.
void MacroContentPanel::RebindMappingRows(uint32_t slot)
{
    const uint32_t current = mManager.GetCurrentSlot();
    if (slot == 0 || current >= ParamMappingMgr::kSlotCount
        || static_cast<int32_t>(slot) != mManager.GetSlot(current).mSlotIndex)
        return;
    MappedParameterModel model;
    if (!mManager.GetEditedMacroModel(model))
        return;
    const std::size_t n = BoundRowCount(model);
    for (std::size_t r = 0; r < n; ++r) {
        BindRowSliders(mRows[r], model, r);
        BindRowEnvelope(mRows[r], model, r);
    }
    BindMacroKnobs(0);
}

void MacroContentPanel::RepaintAssignButton()
{
    if (mAddDestination != nullptr)
        mAddDestination->RepaintWholePaintingArea();
}

void MacroContentPanel::EmitOpenEditViewPanel(int part)
{
    DUI::EmitOwnedSignal(mOpenEditViewPanel, part);
}

void MacroContentPanel::EmitOpenMacroPanel()
{
    DUI::EmitOwnedSignal(mOpenMacroPanel);
}

void MacroContentPanel::EmitCloseMacroPanel()
{
    DUI::EmitOwnedSignal(mCloseMacroPanel);
}

// The manager's open state, target and announced destinations are cleared even if the add button
// is gone or already off, so this can be called at any time, as on every hide.
void MacroContentPanel::LeaveAssignMode()
{
    if (mAddDestination != nullptr && mAddDestination->GetToggleState())
        mAddDestination->SetToggleState(false);
    mManager.SetMacroPanelOpenParam(false);
    mManager.SetMapAssignTargetParam(-1);
    mManager.WriteMacroAssignedRecord(-1, 0);
}

void MacroContentPanel::NotifyShowingChanged(bool showing)
{
    SmartComponent::NotifyShowingChanged(showing);
    if (showing)
        UpdateMappingRows();
    else
        LeaveAssignMode();
}

// One deleted widget makes the panel forget all of them, since plain pointers to the rest could go
// stale next. The deleted component itself is skipped when detaching. Later refreshes find no
// rows, so BoundRowCount gives 0 and the loops do nothing.
void MacroContentPanel::onSmartComponentDeleted(DUI::SmartComponent* component)
{
    // The other widgets stay: they must not keep a listener that may go before them.
    if (component != mAddDestination && mAddDestination != nullptr)
        mAddDestination->RemoveListener(this);
    for (const MacroRow& row : mRows)
        if (row.mButton != component)
            row.mButton->RemoveListener(this);
    for (const auto& editor : mListenedEditors)
        if (editor != nullptr && editor != component)
            editor->removeMouseListener(this);
    mListenedEditors.clear();
    mAddDestination = nullptr;
    mRows.clear();
    mMacroKnobs.clear();
    mAnchorRow = -1;
}

void MacroContentPanel::onSmartComponentClicked(DUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != nullptr && component == mAddDestination) {
        ClickAddDestination();
        return;
    }
    if (e.mods.isPopupMenu())
        ClickRowForMenu(component);
    else
        ClickRow(component, e.mods);
}

// Works as a switch on the manager's open state, not on the button's own toggle state. Opening
// first moves the current slot to the preset part, because the signal sends that slot's number.
// Both ways end with no target and refreshed rows.
void MacroContentPanel::ClickAddDestination()
{
    bool on = false;
    if (mManager.IsMacroPanelOpen()) {
        if (mAddDestination->GetToggleState())
            mAddDestination->SetToggleState(false);
    } else {
        mManager.MakeCurrentSlotThePresetPart();
        EmitOpenEditViewPanel(static_cast<int>(mManager.GetCurrentSlot()));
        on = true;
    }
    mManager.SetMacroPanelOpenParam(on);
    mManager.SetMapAssignTargetParam(-1);
    mManager.WriteMacroAssignedRecord(-1, 0);
    UpdateMappingRows();
}

void MacroContentPanel::ClickRowForMenu(DUI::SmartComponent* component)
{
    MappedParameterModel model;
    if (!mManager.GetEditedMacroModelOfCurrentSlot(model))
        return;
    const std::size_t n = BoundRowCount(model);
    // The value n stands for "not found", so a click on anything but a bound row opens no menu.
    std::size_t clicked = n;
    for (std::size_t r = 0; r < n; ++r)
        if (mRows[r].mButton == component)
            clicked = r;
    if (clicked == n)
        return;
    Button* button = mRows[clicked].mButton;
    juce::PopupMenu menu;
    menu.addItem(kResultDelete, "Delete", true, false);
    menu.setLookAndFeel(&getLookAndFeel());
    juce::Component::SafePointer<MacroContentPanel> self(this);
    // The callback keeps the row's index, not its button, because the widgets may be dropped while
    // the menu is open.
    JuceOndrelLib::PopupMenuRunner::Show(
        menu, juce::PopupMenu::Options().withTargetComponent(button).withMinimumWidth(button->getWidth()),
        [self, clicked](int result) {
            // The panel may have gone with its GUI while the menu was open.
            if (self != nullptr && result == kResultDelete)
                self->DeleteRowMappings(clicked);
        });
}

void MacroContentPanel::DeleteRowMappings(std::size_t clicked)
{
    // The model is read again and the index checked again, as the mappings may have changed since
    // the menu was opened.
    MappedParameterModel model;
    if (!mManager.GetEditedMacroModelOfCurrentSlot(model) || clicked >= BoundRowCount(model))
        return;
    OLOG("gui", CLog::kInfo, "Right-Click - Delete Mapping ", clicked + 1);
    // A right-click on a selected row acts on the whole selection, otherwise on the clicked row
    // alone. With rows 1 and 3 selected, deleting from row 2 removes only row 2, while deleting
    // from row 3 removes 1 and 3.
    if (mRows[clicked].mButton->GetToggleState()) {
        DeleteSelectedRowMappings(model);
    } else {
        mDeleting = true;
        mManager.SetMapAssignTargetParam(-1);
        RemoveRowMapping(model.mSourceIds, clicked);
        mDeleting = false;
    }
    UpdateMappingRows();
}

void MacroContentPanel::DeleteSelectedRowMappings(const MappedParameterModel& model)
{
    const std::vector<int32_t> sources = model.mSourceIds;
    const std::size_t n = BoundRowCount(model);
    for (std::size_t j = 0; j < n; ++j) {
        // The selection is read from the buttons as the loop runs, which works only while no
        // refresh gets in between; mDeleting sees to that, and the caller refreshes once at the
        // end.
        if (!mRows[j].mButton->GetToggleState())
            continue;
        mDeleting = true;
        mManager.SetMapAssignTargetParam(-1);
        RemoveRowMapping(sources, j);
        mDeleting = false;
    }
}

// The destination -1 empties this place of the source. The row index is passed as well, since the
// same source can have several places. The row must be below BoundRowCount.
void MacroContentPanel::RemoveRowMapping(const std::vector<int32_t>& sources, std::size_t row)
{
    mManager.SetMappedParameterModel(static_cast<uint32_t>(sources[row]), static_cast<uint32_t>(-1),
                                     static_cast<int32_t>(row));
    if (IPresetManager* presets = mManager.GetPresetManager())
        presets->SelectPart(0, -1);
}

// Updates selection, assign target and anchor after a click. A plain click deselects the other
// rows, command keeps them, and shift selects the range between anchor and clicked row. The
// clicked row's destination becomes the target, or -1 if the click left it off.
void MacroContentPanel::ClickRow(DUI::SmartComponent* component, const juce::ModifierKeys& modifiers)
{
    MappedParameterModel model;
    if (!mManager.GetEditedMacroModelOfCurrentSlot(model))
        return;
    const bool shift = modifiers.isShiftDown();
    const bool command = modifiers.isCommandDown();
    std::vector<int32_t> selected;
    int32_t lastClicked = -1;
    bool rangeRequest = false;
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        Button* button = mRows[i].mButton;
        if (button == component) {
            // A shift click always leaves the clicked row on, even if it was selected before, so
            // it can serve as an end of the range.
            if (shift)
                button->SetToggleState(true);
            const bool on = button->GetToggleState();
            rangeRequest = on;
            int32_t destination = -1;
            if (on) {
                Ondrel::JuceOndrelLib::DeclarativeUI::KeysRecord::Give(*this);
                if (i < model.mSourceIds.size()
                    && !mManager.GetMappedDestinationParamIdAt(static_cast<uint32_t>(model.mSourceIds[i]),
                                                               destination, i))
                    destination = -1;
                selected.push_back(static_cast<int32_t>(i));
            }
            mManager.SetMapAssignTargetParam(destination);
            lastClicked = static_cast<int32_t>(i);
        } else if (button->GetToggleState()) {
            if (!shift && !command)
                button->SetToggleState(false);
            else
                selected.push_back(static_cast<int32_t>(i));
        }
    }
    // A single selected row is the start for a later shift click.
    if (selected.size() == 1) {
        mAnchorRow = selected.front();
        return;
    }
    if (selected.size() < 2)
        return;
    // An anchor that is no longer selected is replaced by the clicked row; the range then shrinks
    // to that one row.
    if ((shift || command) && std::find(selected.begin(), selected.end(), mAnchorRow) == selected.end())
        mAnchorRow = lastClicked;
    if (!shift || !rangeRequest)
        return;
    const int32_t lo = std::min(lastClicked, mAnchorRow);
    const int32_t hi = std::max(lastClicked, mAnchorRow);
    // The loop starts at the lowest selected row so that rows outside the range are switched off
    // too. With anchor 1 and rows 1 to 4 selected, a shift click on 2 gives lo 1 and hi 2: rows 1
    // and 2 stay on, 3 and up go off.
    for (int32_t r = std::min(selected.front(), lo); r >= 0 && r < static_cast<int32_t>(mRows.size()); ++r)
        mRows[static_cast<std::size_t>(r)].mButton->SetToggleState(r >= lo && r <= hi);
}

// Returning false lets JUCE offer the key to the parent components. Handled keys return true even
// if there was nothing to select or delete.
bool MacroContentPanel::keyPressed(const juce::KeyPress& key)
{
    MappedParameterModel model;
    if (!mManager.GetEditedMacroModelOfCurrentSlot(model))
        return false;
    const std::size_t n = BoundRowCount(model);
    const juce::juce_wchar character = key.getTextCharacter();
    const bool isA = key.getKeyCode() == 'A' || key.getKeyCode() == 'a' || character == 'a' || character == 'A';
    if (isA) {
        if (!key.getModifiers().isCommandDown())
            return false;
        if (n > 0) {
            // The first row decides for all: if it is off, every bound row is selected, even if
            // others were on already; if it is on, all are deselected.
            const bool on = !mRows[0].mButton->GetToggleState();
            for (std::size_t r = 0; r < n; ++r)
                mRows[r].mButton->SetToggleState(on);
        }
        return true;
    }
    const int code = key.getKeyCode();
    if (code != kBackspaceKey && code != kForwardDeleteKey && code != juce::KeyPress::backspaceKey
        && code != juce::KeyPress::deleteKey)
        return false;
    DeleteSelectedRowMappings(model);
    UpdateMappingRows();
    return true;
}

int MacroContentPanel::FindEnvelopeRow(const juce::MouseEvent& e) const
{
    // The press may land on the editor itself or on one of its handles.
    for (const juce::Component* c = e.eventComponent; c != nullptr; c = c->getParentComponent()) {
        const auto* editor = dynamic_cast<const BasicMultiPointEnvelopEditor*>(c);
        if (editor == nullptr)
            continue;
        for (std::size_t r = 0; r < mRows.size(); ++r)
            if (mRows[r].mMacroEnv == editor)
                return static_cast<int>(r);
        // The search ends at the nearest editor above the event; one that belongs to no row is not
        // a reason to look further up.
        return -1;
    }
    return -1;
}

// The row must be a valid index from FindEnvelopeRow. The slider is never null in a stored row
// that finished loading, and an unbound slider gives -1.
int32_t MacroContentPanel::MinimumParamOfRow(int row) const
{
    const ISlider* slider = mRows[static_cast<std::size_t>(row)].mMinSlider;
    const DUI::ParamId id = slider->GetParamIdFromIdx(0);
    return id == DUI::kNoParamId ? -1 : static_cast<int32_t>(id);
}

void MacroContentPanel::mouseDown(const juce::MouseEvent& e)
{
    // The panel also receives the editors' events as a mouse listener. Only its own presses may go
    // to the base class, which would otherwise treat a press in an envelope as one on the panel.
    if (e.eventComponent == this) {
        SmartComponent::mouseDown(e);
        return;
    }
    const int row = FindEnvelopeRow(e);
    if (row != -1)
        mManager.BeginPanelEdit(MinimumParamOfRow(row));
}

void MacroContentPanel::mouseUp(const juce::MouseEvent& e)
{
    if (e.eventComponent == this) {
        SmartComponent::mouseUp(e);
        return;
    }
    // JUCE sends the release to the component that took the press, even when the mouse has left
    // it, so the same row is found and the edit begun in mouseDown is ended.
    const int row = FindEnvelopeRow(e);
    if (row != -1)
        mManager.EndPanelEdit(MinimumParamOfRow(row));
}

} // namespace Ondrel::WrapperLib
