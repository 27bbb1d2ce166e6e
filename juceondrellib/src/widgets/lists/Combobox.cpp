/*
 * Links a discrete parameter to a menu-style selector in both directions. Model changes arrive
 * through UpdateViewFromModel, which turns the normalized value into a value index, then into a
 * display slot, and refreshes the text. User choices go the other way: a slot or value index
 * becomes a normalized value, written between BeginEdit and EndEdit and then announced. Both
 * directions share the two tables mParamToDisplay and mDisplayToParam, which must stay inverse to
 * each other and as long as the controller's item list. A write can destroy the widget, so the
 * code that follows one checks a SafePointer first.
 */
#include "widgets/lists/Combobox.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "text/StringUtils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;
using Ondrel::LogDetail::LogValue;

namespace {

// Marks a display slot that holds no value. mDisplayToParam is unsigned, so it uses this mark
// where mParamToDisplay uses -1.
constexpr unsigned kNoParam = std::numeric_limits<unsigned>::max();

// A slot's colour text: a hexadecimal number read up to its first other
// character (leading blanks and "0x" skipped); the unset colour when the text
// does not begin with one.
juce::Colour ParseHexColour(const std::string& text)
{
    // strtoull reports overflow only through errno, hence the reset before the call and the test
    // after it. A number wider than 32 bits that still fits 64 is accepted and keeps its low 32
    // bits, read as ARGB: "ff00ff00" gives opaque green.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 16);
    if (end == begin || errno != 0)
        return kComboboxUnsetColour;
    return juce::Colour(static_cast<juce::uint32>(value));
}

// Normalized value to value index, by cutting 0..1 into count equal bands. The clamp is needed at
// the top: with 4 values, 1.0 * 4 gives 4, which must become 3. A count below 1 gives 0, so
// callers still have to check for an empty table.
int IndexOf(float value, int count)
{
    return count < 1 ? 0 : std::clamp(static_cast<int>(value * static_cast<float>(count)), 0, count - 1);
}

// Value index to normalized value, with the first value at 0 and the last at 1. IndexOf brings it
// back to the same index: for index 1 of 4, 1/3 is written, and 1/3 * 4 = 1.33 truncates to 1. A
// single value gives 0, which avoids dividing by zero.
float ValueOf(int index, int count)
{
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

} // namespace

// The tables are sized before the first UpdateViewFromModel, so that call finds matching sizes and
// has nothing to reset. Virtual calls made here run this class's versions, even when a derived
// object is being built.
Combobox::Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<DeclarativeUI::ParamId>& ids)
    : ComboboxView(name), IViewControlled(generator, ids, this)
{
    // An empty id list is checked as kNoParamId. A null controller is tolerated from here on: the
    // item count is then 0 and the tables stay empty.
    CheckParameterIsDiscrete(ids.empty() ? kNoParamId : ids.front());
    mClickOnMouseDown = true;
    const int count = HasController() ? GetParameterController(kNoParamId).GetItemCount() : 0;
    mDisabledItems.assign(static_cast<std::size_t>(std::max(count, 0)), false);
    ResetDisplayOrder(static_cast<std::size_t>(std::max(count, 0)));
    mDisplayValue = 0;
    UpdateViewFromModel(kNoParamId);
    UpdateTextValue();
}

Combobox::~Combobox() = default;

// --- display slots -------------------------------------------------------------------

void Combobox::ResetDisplayOrder(std::size_t valueCount)
{
    // Identity mapping: each value sits in the slot of its own index, all slots are in use and all
    // belong to the main menu. Any earlier order or exclusion is lost.
    mParamToDisplay.resize(valueCount);
    mDisplayToParam.resize(valueCount);
    for (std::size_t i = 0; i < valueCount; ++i) {
        mParamToDisplay[i] = static_cast<int>(i);
        mDisplayToParam[i] = static_cast<unsigned>(i);
    }
    mUsedSlotCount = static_cast<unsigned>(valueCount);
    mMainMenuSlotCount = valueCount;
}

// Rebuilds both tables from a list whose position is the slot and whose entry is the value index.
// Values left out keep -1 and so have no slot. With 3 values and order {2, 0}, mParamToDisplay
// becomes {1, -1, 0}, mDisplayToParam becomes {2, 0, kNoParam} and two slots are in use.
void Combobox::SetDisplayOrder(const std::vector<int>& order)
{
    std::fill(mParamToDisplay.begin(), mParamToDisplay.end(), -1);
    std::fill(mDisplayToParam.begin(), mDisplayToParam.end(), kNoParam);
    mUsedSlotCount = 0;
    const std::size_t n = mParamToDisplay.size();
    const std::string name = getName().toStdString();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int p = order[i];
        if (p < 0 || static_cast<std::size_t>(p) >= n)
            throw CException("display-order attribute on component " + name + " out of order for indexParam " +
                                 std::to_string(p),
                             "SetDisplayOrder", __LINE__);
        // Reached only when the list has more entries than there are values, which takes a
        // repeated index, since each entry has already passed the range test. It keeps the write
        // to mDisplayToParam[i] in bounds.
        if (i == n)
            throw CException("display-order attribute on component " + name + " out of order for indexDisplay " +
                                 std::to_string(n),
                             "SetDisplayOrder", __LINE__);
        mParamToDisplay[static_cast<std::size_t>(p)] = static_cast<int>(i);
        mDisplayToParam[i] = static_cast<unsigned>(p);
        ++mUsedSlotCount;
    }
    mMainMenuSlotCount = mUsedSlotCount;
    // The current value may have moved to another slot or lost its slot, so mDisplayValue is
    // worked out again from the controller.
    UpdateViewFromModel(kNoParamId);
}

int Combobox::GetParamIdxDisplayed()
{
    // -1 is a normal state, the current value being excluded from the display order, so it returns
    // without logging.
    if (mDisplayValue == -1)
        return -1;
    // With no tables, slot 0 stands for value 0, the same reading ApplyDisplayedIndex uses.
    if (mDisplayToParam.empty() && mDisplayValue == 0)
        return 0;
    if (mDisplayValue >= 0 && static_cast<std::size_t>(mDisplayValue) < mDisplayToParam.size()) {
        const unsigned p = mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
        return p == kNoParam ? -1 : static_cast<int>(p);
    }
    OLOG("parameters", CLog::kError, "Combobox::UpdateTextValue failed - invalid mDisplayValue",
         LogValue("mDisplayValue", mDisplayValue), LogValue("mDisplayToParam.size()", mDisplayToParam.size()));
    return -1;
}

// --- model to view ---------------------------------------------------------------------

void Combobox::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    if (!HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(kNoParamId);
    const int n = controller.GetItemCount();
    // The item list can change length while the widget lives. The tables are then rebuilt as
    // identity and the disabled flags cleared, because old slots and flags no longer match the new
    // values. This also keeps the index used below within mParamToDisplay.
    if (mParamToDisplay.size() != static_cast<std::size_t>(std::max(n, 0))) {
        ResetDisplayOrder(static_cast<std::size_t>(std::max(n, 0)));
        mDisabledItems.assign(static_cast<std::size_t>(std::max(n, 0)), false);
    }
    float value = controller.GetValue();
    // NaN compares false with everything, so it needs its own test. Without it, NaN would reach
    // the float-to-int conversion in IndexOf, whose result is then undefined.
    if (value < 0.0f || std::isnan(value)) {
        OLOG("gui", CLog::kError, "Combobox updated to a negative value", LogValue("getName()", getName().toStdString()),
             LogValue("param_value", value));
        value = 0.0f;
    } else if (value > 1.0f) {
        OLOG("gui", CLog::kError, "Combobox updated to a > 1 value", LogValue("getName()", getName().toStdString()),
             LogValue("param_value", value));
        value = 1.0f;
    }
    const int index = IndexOf(value, n);
    // Becomes -1 when the current value was left out of the display order.
    mDisplayValue = mParamToDisplay.empty() ? 0 : mParamToDisplay[static_cast<std::size_t>(index)];
    // When "update-selected-text" is off, a model change leaves the shown text alone, and since
    // SwitchIdx is emitted by UpdateTextValue, that signal is not sent from here either. The
    // discrete value change below is announced in both cases.
    if (mUpdateSelectedText)
        UpdateTextValue();
    EmitDiscreteParameterValueChanged(index);
}

// Takes the index from the controller and not from mDisplayValue, so a value without a display
// slot still gets its text. SwitchIdx is emitted on each call that gets as far as showing a text,
// even if the text is unchanged.
void Combobox::UpdateTextValue()
{
    if (!HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(kNoParamId);
    const int index = controller.GetItemIndex();
    if (index == -1)
        return;
    const std::vector<std::string> texts = controller.GetItemList();
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) {
        OLOG("parameters", CLog::kError, "Combobox::UpdateTextValue failed", LogValue("item_index", index),
             LogValue("getName()", getName().toStdString()), LogValue("GetParameterController().GetTextArray().size()", texts.size()));
        return;
    }
    const std::string& valueText = texts[static_cast<std::size_t>(index)];
    std::string shown = valueText;
    // Order of preference: a replacement keyed by the value text, then an item text keyed by the
    // value index, then the value text itself. A value renamed through AddRenamedElements
    // therefore ignores SetItemText here.
    if (const auto renamed = mReplacementTexts.find(valueText); renamed != mReplacementTexts.end())
        shown = renamed->second;
    else if (const auto item = mItemTexts.find(index); item != mItemTexts.end())
        shown = item->second;
    SetDisplayedText(shown);
    DeclarativeUI::EmitOwnedSignal(mSwitchIdx, index);
}

// --- view to model ----------------------------------------------------------------------

void Combobox::ApplyDisplayedIndex()
{
    if (!HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(kNoParamId);
    controller.BeginEdit();
    // A slot outside the table has no value: nothing is written (the gesture still closes).
    int p = -1;
    if (mDisplayToParam.empty())
        p = 0;
    else if (mDisplayValue >= 0 && static_cast<std::size_t>(mDisplayValue) < mDisplayToParam.size()) {
        const unsigned stored = mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
        p = stored == kNoParam ? -1 : static_cast<int>(stored);
    }
    // BeginEdit has already run, so this early exit must close the gesture too.
    if (p == -1) {
        controller.EndEdit();
        return;
    }
    const float value = ValueOf(p, controller.GetItemCount());
    const SafePointer<Combobox> self(this);
    // Rewriting an equal value is skipped unless "force-notify-param" is set. The announcement
    // below is made either way, so listeners hear of a choice that changed nothing.
    if (mForceNotifyParam || controller.GetValue() != value)
        SetSelectedValue(true, value);
    // When the widget is gone, the controller reference may be gone with it, so the gesture is not
    // closed and no signal is sent.
    if (self == nullptr)
        return; // the write rebuilt the GUI
    controller.EndEdit();
    EmitParameterValueChangedWithParamId(GetParamIdFromIdx(0), value);
}

// Takes a value index, not a display slot, and writes even when the value is already current.
// Index 2 of 5 writes 0.5. mDisplayValue is not touched here: it follows when UpdateViewFromModel
// runs.
void Combobox::SwitchToIndex(int index)
{
    if (!HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(kNoParamId);
    const float value = ValueOf(index, controller.GetItemCount());
    const SafePointer<Combobox> self(this);
    controller.BeginEdit();
    SetSelectedValue(true, value);
    if (self == nullptr)
        return;
    controller.EndEdit();
    EmitParameterValueChangedWithParamId(GetParamIdFromIdx(0), value);
}

// The index is a value index, so the flag stays with its value whatever the display order. Indices
// outside the list are ignored. The flag governs how an item is presented: SwitchToIndex and the
// stepping slots do not consult it.
void Combobox::SetItemDisabled(int index, int disabled)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mDisabledItems.size())
        return;
    mDisabledItems[static_cast<std::size_t>(index)] = disabled != 0;
}

// Reads "old,new" pairs separated by semicolons: "Off,Muted;On,Live" shows "Muted" for the value
// text "Off". An entry without exactly two parts is logged and skipped, and the others still
// apply. Pairs are added to those already known, and a repeated old text takes its last
// replacement.
void Combobox::AddRenamedElements(const std::string& list)
{
    if (list.empty())
        return;
    std::vector<std::string> entries;
    StringUtils::Split(list, entries, ";", false);
    std::map<std::string, std::string> pairs;
    const std::string name = getName().toStdString();
    for (const std::string& entry : entries) {
        std::vector<std::string> parts;
        StringUtils::Split(entry, parts, ",", false);
        if (parts.size() == 2)
            pairs[parts[0]] = parts[1];
        else
            [&] {
                OLOG("gui", CLog::kError, "Combobox " + name + " received a badly formatted replacement text: " + entry);
            }();
    }
    // Without a controller this list is empty, so each pair is then logged as not valid and none
    // is stored.
    const std::vector<std::string> texts =
        HasController() ? GetParameterController(kNoParamId).GetItemList() : std::vector<std::string>{};
    for (const auto& [oldText, newText] : pairs) {
        if (std::find(texts.begin(), texts.end(), oldText) == texts.end()) {
            const char* const function = "AddMainViewReplacementText";
            CSingleton<CLog>::GetInstance()->LogArgs(
                "gui", CLog::kError, Ondrel::LogDetail::SourceTag{__FILE__, __LINE__, function},
                "Combobox " + name + " received a non valid replacement text: " + oldText);
            continue;
        }
        mReplacementTexts[oldText] = newText;
        UpdateTextValue();
    }
}

// --- signals and slots --------------------------------------------------------------------

void Combobox::EmitClickOnItem(int slot)
{
    DeclarativeUI::EmitOwnedSignal(mClickOnItem, slot);
}

// Sends the text form of a choice, beside the number sent by EmitClickOnItem.
void Combobox::EmitClickOnItemString(const std::string& text)
{
    DeclarativeUI::EmitOwnedSignal(mClickOnItemString, text);
}

bool Combobox::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // The signal members are filled when their name is asked for. Names not known here go on to
    // the base class, which decides the result.
    if (name == "SwitchIdx")
        return MakeOwnedSignal(mSwitchIdx, *this, name, e_void_int);
    if (name == "ClickOnItem")
        return MakeOwnedSignal(mClickOnItem, *this, name, e_void_int);
    if (name == "ClickOnItemString")
        return MakeOwnedSignal(mClickOnItemString, *this, name, e_void_string);
    return ComboboxView::RegisterSignalImpl(name);
}

bool Combobox::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    using Text = std::function<void(const std::string&)>;
    // Steps through display slots, so excluded values are passed over and the order is the one
    // shown, not the parameter's own.
    if (name == "SetNextItem" || name == "SetPreviousItem") {
        const int step = name == "SetNextItem" ? 1 : -1;
        RegisterSlot(name, e_void_void, Void([this, step] {
                         // No slot in use: nothing to step through.
                         if (mUsedSlotCount == 0)
                             return;
                         const int count = static_cast<int>(mUsedSlotCount);
                         // Adding count before the second remainder keeps the result non-negative,
                         // because % keeps the sign in C++. With 3 slots, stepping back from slot
                         // 0 gives (-1 % 3 + 3) % 3 = 2. From -1, a value without a slot, stepping
                         // forward lands on slot 0.
                         mDisplayValue = ((mDisplayValue + step) % count + count) % count;
                         ApplyDisplayedIndex();
                     }));
    } else if (name == "SwitchToIdx")
        RegisterSlot(name, e_void_int, Int([this](int index) { SwitchToIndex(index); }));
    else if (name == "SetItemDisabled")
        RegisterSlot(name, e_void_int_int,
                     std::function<void(int, int)>([this](int index, int disabled) { SetItemDisabled(index, disabled); }));
    else if (name == "SetAllItemDisabled")
        RegisterSlot(name, e_void_int, Int([this](int disabled) {
                         std::fill(mDisabledItems.begin(), mDisabledItems.end(), disabled != 0);
                     }));
    else if (name == "SetItemText")
        RegisterSlot(name, e_void_string_int,
                     std::function<void(const std::string&, int)>([this](const std::string& text, int index) {
                         // Keyed by value index and kept even for an index that has no value yet.
                         // The refresh matters when the text belongs to the current value.
                         mItemTexts[index] = text;
                         UpdateTextValue();
                     }));
    else if (name == "OpenDropDown")
        RegisterSlot(name, e_void_void, Void([this] { ShowMenu(); }));
    else if (name == "SetTextColorHover")
        RegisterSlot(name, e_void_string,
                     Text([this](const std::string& hex) { GetHoverDrawable().Text().SetColour(ParseHexColour(hex)); }));
    else if (name == "SetDropDownColor")
        RegisterSlot(name, e_void_string, Text([this](const std::string& hex) { mDropDownColour = ParseHexColour(hex); }));
    else if (name == "SetDropDownColorHover")
        RegisterSlot(name, e_void_string, Text([this](const std::string& hex) {
                         mDropDownHoverColour = ParseHexColour(hex);
                         repaint();
                     }));
    else if (name == "AddRenamedElements")
        RegisterSlot(name, e_void_string, Text([this](const std::string& list) { AddRenamedElements(list); }));
    else
        return ComboboxView::RegisterSlotImpl(name);
    return true;
}

// --- mouse ----------------------------------------------------------------------------------

bool Combobox::RunClickHook(const juce::MouseEvent& e)
{
    return HasController() && GetParameterController(kNoParamId).SelectForMidiLearn(e.mods.isPopupMenu(), false);
}

bool Combobox::ControllerHasValues()
{
    return HasController() && !GetParameterController(kNoParamId).GetItemList().empty();
}

void Combobox::mouseDown(const juce::MouseEvent& e)
{
    // A click the hook handled (MIDI learn) is not the widget's.
    const bool handled = RunClickHook(e);
    if (!IsMouseBlocked() && !handled && ControllerHasValues()) {
        // Calls SmartComponent directly, passing over ComboboxView's handling of the press. With
        // "show-popup" off, the press is still processed there but no menu opens.
        SmartComponent::mouseDown(e);
        if (mShowPopup)
            ShowMenu();
        return;
    }
    // Only an absent controller is reported. A blocked widget, a handled click or an empty value
    // list ends silently.
    if (!HasController()) {
        const int id = GetEntries().empty() ? -1 : static_cast<int>(GetEntries().front().paramId);
        OLOG("parameters", CLog::kError, "invalid controller for param " + std::to_string(id));
    }
}

// --- build phases and painting ----------------------------------------------------------------

void Combobox::UpdateAfterChildrenLoading()
{
    // The ratio needs the widget's final height, hence its place in this phase: an item height of
    // 20 in a widget 40 high gives 0.5. Without a positive item height or widget height, the
    // default of 1 stays.
    if (mItemHeight > 0 && getHeight() > 0)
        mIconItemHeightRatio = static_cast<float>(mItemHeight) / static_cast<float>(getHeight());
    LayoutDropDown();
    UpdateViewFromModel(kNoParamId);
}

void Combobox::PaintAdditionalContent(juce::Graphics& g)
{
    if (IsMouseBlocked() || !HasController())
        return;
    if (!GetMidiAssignable(kNoParamId).PaintMidiLearnOverlay(g))
        return;
    const juce::Image& image = GetImage("bg-image");
    // The last argument makes JUCE use the image's alpha as a mask filled with the current brush,
    // so the overlay follows the outline of the background image instead of covering its whole
    // rectangle.
    if (image.isValid())
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight(), true);
    else
        g.fillRect(getLocalBounds());
}

Combobox::ComboboxAH::ComboboxAH(Combobox& combobox) : SmartComponentAH(combobox, juce::AccessibilityRole::comboBox) {}

std::unique_ptr<juce::AccessibilityHandler> Combobox::createAccessibilityHandler()
{
    return std::make_unique<ComboboxAH>(*this);
}

} // namespace Ondrel::JuceOndrelLib
