/*
 * Binds one parameter of the controller to a GUI view. Edits go out through SetValue, SetData and
 * the BeginEdit/EndEdit pair to the controller, tagged with this binding's source tag. Changes
 * come back through ParamChangedNotification, which updates the assignment overlay, passes host
 * changes of a macro on to the view's selected entries and then calls the base class. To hear
 * about learn, map and transfer modes, a binding also attaches itself to reserved parameters,
 * chosen at construction from the descriptor's flags. Nearly all metadata getters read that
 * descriptor and have a fallback for when it is null, while the value getters go to the live
 * parameter.
 */
#include "GUI/JucedGuiParamController.h"

#include "DeclarativeUI/views/IViewControlled.h"
#include "GUI/UnitValueText.h"
#include "Midi/MidiAssignmentRecord.h"
#include "MidiLearn/MidiAssignable.h"
#include "mapping/PotardMappingVariant.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/controller/BaseController.h"
#include "VST3/controller/ControllerLog.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>

namespace Ondrel::WrapperLib {
namespace {

// Reserved internal parameters of part 0.
constexpr int kMidiAssignIndex = 2;        // "MIDI Assign"
// Its float value is the id of the selected parameter, which OnSelectionChanged compares with the
// binding's own id.
constexpr int kSelectedForLearnIndex = 3;  // "CurrentParamIdSelectedForMidiCCAssignment"
// Carries a MidiAssignmentRecord as raw data, not a float, so OnAssignmentChanged checks its size
// before decoding it.
constexpr int kAssignmentChangedIndex = 4; // "ParamIdMidiAssignmentChanged"
constexpr size_t kAssignmentRecordSize = JuceOndrelLib::MidiAssignmentRecord::kSize;
constexpr size_t kMacroRecordSize = 8;
// The source of host automation and that of changes made on behalf of the controller.
constexpr uint32_t kHostSource = 5;
constexpr int32_t kMacroRelaySource = 2;

int CommonIndex(const char* name)
{
    return ReservedParamIds::CommonIndex(name);
}

// Cuts off the fraction: 41.9 gives 41. The mode and selection parameters carry ids as floats, and
// this turns them back into integers for comparison.
int ToInt(float value)
{
    return static_cast<int>(value);
}

// Copies up to size bytes of value's data into out (the rest stays zero).
template <size_t N>
std::array<uint8_t, N> LeadingBytes(const ParamValue& value)
{
    std::array<uint8_t, N> out{};
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun: with N = 8 a
    // 12-byte value gives its first 8 bytes, and a 4-byte one leaves the last 4 at zero.
    std::memcpy(out.data(), value.GetData(), std::min(N, value.GetSize()));
    return out;
}

// GetItemNames returns a reference, so its empty case needs an object that outlives the call.
const std::vector<std::string> kNoItems;

} // namespace

JucedGuiParamController::JucedGuiParamController(BaseController* controller, uint32_t paramId,
                                                 SmartComponent* editContext, IViewControlled* view,
                                                 const ParameterDescriptor* descriptor)
    : GuiParamController(controller, paramId), mController(controller), mBoundId(paramId), mEditContext(editContext),
      mView(view), mDescriptor(descriptor)
{
    // The attachments below depend on descriptor flags, so mDescriptor must be set by the
    // initializer list before this body runs.
    Register();
    const bool macroAssignable = IsMacroAssignable();
    // The selection parameter serves all three kinds of binding, the two MIDI parameters only
    // those that can take a MIDI controller. A plain parameter with none of these flags attaches
    // to nothing here and gets no such notifications.
    if (IsMidiAssignable() || IsMappable() || macroAssignable) {
        AttachReserved(InternalId(kSelectedForLearnIndex));
        if (IsMidiAssignable()) {
            AttachReserved(InternalId(kAssignmentChangedIndex));
            AttachReserved(InternalId(kMidiAssignIndex));
        }
    }
    if (IsMappable() || macroAssignable) {
        AttachReserved(CommonId(CommonIndex("MapAssignModeOn")));
        AttachReserved(CommonId(CommonIndex("CurrentMapAssignTargetParamId")));
        AttachReserved(CommonId(CommonIndex("MacroAssignedParamIdChanged")));
    }
    if (IsParamTransferTarget())
        AttachReserved(CommonId(CommonIndex("ParamTransferAssignModeOn")));
}

JucedGuiParamController* JucedGuiParamController::Create(BaseController* controller, uint32_t paramId,
                                                         SmartComponent* editContext, IViewControlled* view)
{
    // Taking the address of the controller's own descriptor is what later makes OwnMetadataApplies
    // true, so units and mapping come from the controller. The controller must not be null, and
    // the descriptor has to outlive the binding, which keeps only the pointer.
    return new JucedGuiParamController(controller, paramId, editContext, view, &controller->GetParamDescriptor(paramId));
}

// A binding made for a reserved parameter can have its own id in the list; that id is skipped here
// and only the additional attachments are undone.
JucedGuiParamController::~JucedGuiParamController()
{
    // A rebinding may have changed the descriptor: leave what construction attached to.
    if (mController != nullptr)
        for (const uint32_t id : mReservedAttached)
            if (id != GetParamId())
                mController->UnregisterController(id, this);
}

uint32_t JucedGuiParamController::InternalId(int index) const
{
    // The 64-bit word can say "not found" apart from the id itself. That case becomes kInvalid,
    // which AttachReserved and HandleOverlay both ignore.
    const uint64_t word = mController->GetReservedInternalParamId(index, 0);
    return OptionalParamId::IsFound(word) ? static_cast<uint32_t>(OptionalParamId::IdOf(word)) : ParamIds::kInvalid;
}

uint32_t JucedGuiParamController::CommonId(int index) const
{
    // A name that the reserved table does not know arrives as a negative index and must not be
    // used for the lookup.
    if (index < 0)
        return ParamIds::kInvalid;
    const uint64_t word = mController->GetCommonParamId(index, 0);
    return OptionalParamId::IsFound(word) ? static_cast<uint32_t>(OptionalParamId::IdOf(word)) : ParamIds::kInvalid;
}

void JucedGuiParamController::AttachReserved(uint32_t id)
{
    if (id == ParamIds::kInvalid)
        return;
    // Passing this as second argument makes the call an attachment and not just a lookup, so the
    // id has to be remembered for the destructor.
    mController->GetParamInterface(id, this);
    mReservedAttached.push_back(id);
}

ParamInterface* JucedGuiParamController::Parameter() const
{
    // Looked up by the current id on each call and not cached, so a Rebind takes effect for the
    // next read.
    return mController->GetParamInterface(GetParamId());
}

void JucedGuiParamController::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    // HandleOverlay and its helpers use mMidiAssignable without testing it, so this check must
    // stay in front of them. Display-only changes leave the overlay alone.
    if (source != kDisplayOnlySource && mMidiAssignable != nullptr)
        HandleOverlay(id, value);
    // Only changes from the host are relayed. The relay itself writes with a different source, so
    // a notification carrying that source does not start another relay.
    if (source == kHostSource)
        RelayMacroValue(id, value);
    // Runs for every notification, whether or not the overlay or the relay used it.
    GuiParamController::ParamChangedNotification(id, value, source);
}

bool JucedGuiParamController::HandleOverlay(uint32_t id, const ParamValue& value)
{
    // InternalId and CommonId return kInvalid for a parameter that the controller does not have.
    // Without this test an invalid id would match the first such branch.
    if (id == ParamIds::kInvalid)
        return false;
    if (id == InternalId(kMidiAssignIndex)) {
        if (IsMidiAssignable())
            mMidiAssignable->SetMidiLearnOn(value.GetFloat() > 0.0f);
    } else if (id == InternalId(kSelectedForLearnIndex)) {
        OnSelectionChanged(id);
    } else if (id == InternalId(kAssignmentChangedIndex)) {
        OnAssignmentChanged(id, value);
    } else if (id == CommonId(CommonIndex("MacroAssignedParamIdChanged"))) {
        OnMacroAssigned(id, value);
    } else if (id == CommonId(CommonIndex("CurrentMapAssignTargetParamId"))) {
        if (IsMacroAssignable())
            mMidiAssignable->SetMappingTargetSelected(ToInt(value.GetFloat()) == static_cast<int>(GetParamId()));
    } else if (id == CommonId(CommonIndex("MapAssignModeOn"))) {
        // One mode drives two overlay states: a parameter that is mappable but not macro
        // assignable gets the first only, a macro assignable one gets both.
        const bool on = value.GetFloat() > 0.0f;
        if (IsMappable() || IsMacroAssignable())
            mMidiAssignable->SetMappingModeOn(on); // no mapped destination has items yet
        if (IsMacroAssignable())
            mMidiAssignable->SetMappingTargetModeOn(on);
    } else if (id == CommonId(CommonIndex("ParamTransferAssignModeOn"))) {
        if (IsParamTransferTarget()) {
            mMidiAssignable->SetSecondMappingModeOn(value.GetFloat() > 0.0f);
            mMidiAssignable->SetSecondMappingSelected(false); // no parameter-transfer view yet
        }
    } else {
        // The id is none of the reserved ones, as with an ordinary change of the bound parameter.
        return false;
    }
    return true;
}

void JucedGuiParamController::OnSelectionChanged(uint32_t id)
{
    if (!IsMidiAssignable() && !IsMappable())
        return;
    // The parameter's current value, not the notified one.
    const int selected = ToInt(mController->GetParamInterface(id)->GetValue().GetFloat());
    // A controller without the map mode parameter counts as having the mode off.
    const uint32_t mapMode = CommonId(CommonIndex("MapAssignModeOn"));
    const bool mapOn = mapMode != ParamIds::kInvalid && mController->GetParamInterface(mapMode)->GetValue().GetFloat() > 0.0f;
    // With map-assign mode on only a mapped destination can be selected; there is none yet.
    mMidiAssignable->SetLearnTargetSelected(!mapOn && selected == static_cast<int>(GetParamId()));
}

void JucedGuiParamController::OnAssignmentChanged(uint32_t id, const ParamValue& value)
{
    // A wrong size is logged in both directions, but only a short record is dropped. A longer one
    // goes on, and its leading bytes are decoded.
    if (value.GetSize() != kAssignmentRecordSize) {
        ControllerLog().LogArgs("gui", CLog::kError, "ParamIdMidiAssignmentChanged data value size is wrong for param :",
                                id, ", is ", value.GetSize(), " should be :", kAssignmentRecordSize);
        // Reading a short record would run past its end: ignore it.
        if (value.GetSize() < kAssignmentRecordSize)
            return;
    }
    if (value.IsFloat() || !IsMidiAssignable())
        return;
    const auto bytes = LeadingBytes<kAssignmentRecordSize>(value);
    const auto record = JuceOndrelLib::MidiAssignmentRecord::FromBytes(bytes.data());
    const int32_t assigned = record.paramId;
    const IParameterController* macro = mView != nullptr ? mView->GetMacroController() : nullptr;
    const auto* macroBinding = dynamic_cast<const JucedGuiParamController*>(macro);
    // The record concerns this binding in three cases: it names no single parameter (-1), it names
    // the bound one, or it names the macro that controls the view. With id 20 under macro 7,
    // records for -1, 20 and 7 apply and one for 21 does not.
    const bool applies = assigned == -1 || static_cast<uint32_t>(assigned) == GetParamId() ||
                         (macroBinding != nullptr && static_cast<uint32_t>(assigned) == macroBinding->GetParamId());
    if (!applies)
        return;
    mMidiAssignable->SetAssignedController(record.controller, record.channel);
    if (mView != nullptr)
        mView->SetExternalValue(GetParamId(), -1.0f);
}

// Three outcomes: true or false when the record settles the state of boundId, and no value when it
// says nothing about it, so that the caller leaves the overlay as it is.
std::optional<bool> JucedGuiParamController::MacroAssignedState(uint32_t notifyingId, const ParamValue& value,
                                                               uint32_t boundId)
{
    if (value.GetSize() != kMacroRecordSize) {
        ControllerLog().LogArgs("gui", CLog::kError, "MacroAssignedParamIdChanged data value size is wrong for param :",
                                notifyingId, ", is ", value.GetSize(), " should be :", kMacroRecordSize);
        // Reading a short record would run past its end: ignore it.
        if (value.GetSize() < kMacroRecordSize)
            return std::nullopt;
    }
    if (value.IsFloat())
        return std::nullopt;
    const auto bytes = LeadingBytes<kMacroRecordSize>(value);
    // The record is two 32-bit integers in native byte order, the parameter id and then the flag.
    // For boundId 12, {12, 1} gives true, {12, 0} gives false, {-1, 1} gives false and {13, 1}
    // gives no value.
    int32_t param = 0;
    int32_t flag = 0;
    std::memcpy(&param, bytes.data(), 4);
    std::memcpy(&flag, bytes.data() + 4, 4);
    if (static_cast<uint32_t>(param) == boundId)
        return flag != 0;
    // An id of -1 clears the state on each binding that receives it, whatever the flag says.
    if (param == -1)
        return false;
    return std::nullopt;
}

void JucedGuiParamController::OnMacroAssigned(uint32_t id, const ParamValue& value)
{
    const auto state = MacroAssignedState(id, value, GetParamId());
    if (state && IsMacroAssignable())
        mMidiAssignable->SetMappingSourceSelected(*state);
}

// When the host moves the macro, the selected entries of the view have to follow, since the host
// changed only the macro's own parameter. Changes of any other id end at the second check.
void JucedGuiParamController::RelayMacroValue(uint32_t id, const ParamValue& value)
{
    if (mView == nullptr)
        return;
    const auto* macro = dynamic_cast<const JucedGuiParamController*>(mView->GetMacroController());
    if (macro == nullptr || macro->GetParamId() != id)
        return;
    for (const auto& entry : mView->GetEntries()) {
        if (!entry.selected)
            continue;
        // Each entry gets a fresh copy, so nothing done to it in one call carries over to the next
        // entry.
        ParamValue copy = value;
        mController->SetParamValue(kMacroRelaySource, entry.paramId, copy);
    }
}

// The value is ignored because the view reads the model again by id.
void JucedGuiParamController::NotifyParamChanged(const ParamValue& /*value*/)
{
    if (mView != nullptr)
        mView->UpdateViewFromModel(GetParamId());
}

// Changes only what the view shows; the parameter keeps its value. Data values are ignored, as the
// view takes a float here.
void JucedGuiParamController::SetDisplayedValue(const ParamValue& value)
{
    if (mView != nullptr && value.IsFloat())
        mView->SetExternalValue(GetParamId(), value.GetFloat());
}

float JucedGuiParamController::GetValue() const
{
    return Parameter()->GetValue().GetFloat();
}

float JucedGuiParamController::GetDefaultValue() const
{
    return Parameter()->GetDefaultValue();
}

const std::vector<std::string>& JucedGuiParamController::GetItemNames() const
{
    return mDescriptor != nullptr && mDescriptor->mItemList != nullptr ? mDescriptor->mItemList->mItemNames : kNoItems;
}

int JucedGuiParamController::GetItemCount() const
{
    return static_cast<int>(GetItemNames().size());
}

int JucedGuiParamController::GetItemIndex() const
{
    const int count = GetItemCount();
    if (count <= 0)
        return 0;
    // Splits 0..1 into equal steps, one for each item. With 4 items, 0.5 gives 2 and 0.99 gives 3;
    // 1.0 would give 4, one past the end, so the clamp brings it back to 3.
    return std::clamp(static_cast<int>(GetValue() * static_cast<float>(count)), 0, count - 1);
}

const std::string& JucedGuiParamController::GetDescriptorName() const
{
    static const std::string kEmpty;
    return mDescriptor != nullptr ? mDescriptor->mName : kEmpty;
}

std::string JucedGuiParamController::GetName() const
{
    return Parameter()->GetName();
}

std::string JucedGuiParamController::GetDisplayName() const
{
    // A renamed parameter shows its new name; otherwise the name the panel gives it.
    std::string name = GetName();
    // A name equal to the descriptor's means that nobody renamed the parameter. With mName "Cut"
    // and display name "Cutoff", "Cut" shows as "Cutoff", but a parameter renamed to "Bass" shows
    // as "Bass".
    if (mDescriptor == nullptr || mDescriptor->mDisplayName.empty() || name != mDescriptor->mName)
        return name;
    return mDescriptor->mDisplayName;
}

const std::string& JucedGuiParamController::GetDescription() const
{
    static const std::string kEmpty;
    return mDescriptor != nullptr ? mDescriptor->mTextDesc : kEmpty;
}

std::string JucedGuiParamController::GetLabel() const
{
    return mDescriptor == nullptr ? std::string() : mDescriptor->mMidiPrefixName;
}

std::string JucedGuiParamController::GetUnit() const
{
    if (mDescriptor == nullptr)
        return {};
    // The instance's own units when it changed them; the bound descriptor's otherwise.
    return OwnMetadataApplies() ? mController->GetParamUnit(GetParamId()) : mDescriptor->mUnit;
}

uint32_t JucedGuiParamController::GetDescriptionNumber() const
{
    // UINT32_MAX stands for "no descriptor", so callers must test for it before using the number
    // as an index.
    return mDescriptor != nullptr ? mDescriptor->mEngineParamIndex.Load() : UINT32_MAX;
}

std::string JucedGuiParamController::GetValueText() const
{
    const float value = GetValue();
    const auto& items = GetItemNames();
    const std::string unit = GetUnit();
    if (!items.empty()) {
        // Uses the same steps as GetItemIndex, and the two must stay in agreement or the text
        // would name another item than the index. An item "Slow" with unit "Hz" reads "Slow Hz".
        const int count = static_cast<int>(items.size());
        std::string text = items[static_cast<size_t>(
            std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1))];
        if (!unit.empty())
            text += " " + unit;
        return text;
    }
    // For a continuous parameter the view makes the number's text, so without a view there is
    // none.
    if (mView == nullptr)
        return {};
    return FormatUnitValueText(unit, mView->GetValueText(GetParamId()));
}

std::size_t JucedGuiParamController::GetDataSize() const
{
    // This is the size of the default value; GetData reports the size of the current one, and the
    // two can differ.
    return mDescriptor != nullptr ? mDescriptor->mDefaultValue.GetSize() : 0;
}

std::pair<const void*, int32_t> JucedGuiParamController::GetData() const
{
    const ParamValue& value = Parameter()->GetValue();
    // Hands out the value's own bytes without copying them, so use the pointer before the
    // parameter changes.
    return {value.GetData(), static_cast<int32_t>(value.GetSize())};
}

std::string JucedGuiParamController::GetValueAsString() const
{
    const auto [data, size] = GetData();
    if (data == nullptr || size <= 0)
        return {};
    const char* text = static_cast<const char*>(data);
    // The data need not end in a zero byte, so the search stops at its size. Eight bytes holding
    // "abc" and zeros give "abc"; eight bytes without a zero give all eight.
    return std::string(text, strnlen(text, static_cast<size_t>(size)));
}

bool JucedGuiParamController::HasName() const
{
    return !GetDescriptorName().empty();
}

bool JucedGuiParamController::IsDiscrete() const
{
    return mDescriptor != nullptr && mDescriptor->mHasItemList;
}

float JucedGuiParamController::GetMappedValue() const
{
    // A discrete parameter maps to its item index and bypasses the mapping: with 4 items, 0.5
    // gives 2.0.
    if (IsDiscrete())
        return static_cast<float>(GetItemIndex());
    return GetMapping().PositionToValue(GetValue());
}

const MappingTools::PotardMappingVariant& JucedGuiParamController::GetMapping() const
{
    // Static because a reference is returned; it serves bindings without a descriptor.
    static const MappingTools::PotardMappingVariant kLinear;
    if (mDescriptor == nullptr)
        return kLinear;
    return OwnMetadataApplies() ? mController->GetParamMapping(GetParamId()) : mDescriptor->mMapping;
}

bool JucedGuiParamController::OwnMetadataApplies() const
{
    // A binding made over a record of its own (not the controller's descriptor) shows that record.
    return mController != nullptr && &mController->GetParamDescriptor(GetParamId()) == mDescriptor;
}

std::string JucedGuiParamController::GetMidiPrefixName() const
{
    return mDescriptor != nullptr ? mDescriptor->mMidiPrefixName : std::string();
}

int32_t JucedGuiParamController::GetProcessorBinding() const
{
    return mDescriptor != nullptr ? mDescriptor->mProcessorInstance : -1;
}

bool JucedGuiParamController::IsResetable() const
{
    return mDescriptor != nullptr && mDescriptor->mResetable;
}

bool JucedGuiParamController::IsMidiAssignable() const
{
    return mDescriptor != nullptr && mDescriptor->HasFlag(ParamFlags::kMidiAssignable);
}

bool JucedGuiParamController::IsMappable() const
{
    return mDescriptor != nullptr && (mDescriptor->mMappingFlags & MappingFlags::kMappable) != 0;
}

bool JucedGuiParamController::IsMacroAssignable() const
{
    // Needs both: the host may automate the parameter, and it has fewer than two mappings.
    return mDescriptor != nullptr && (mDescriptor->mVstFlags & VstFlags::kCanAutomate) != 0 &&
           mDescriptor->mNbMapping < 2;
}

bool JucedGuiParamController::IsParamTransferTarget() const
{
    return mDescriptor != nullptr && mDescriptor->HasFlag(ParamFlags::kParamTransferTarget);
}

bool JucedGuiParamController::SetsPresetModified() const
{
    if (mDescriptor == nullptr)
        return true;
    // False only when kNotSetModified is set and the value is saved in neither the state nor a
    // preset. Either saved flag overrides kNotSetModified, because the edit then changes something
    // that is stored.
    return !(mDescriptor->HasFlag(ParamFlags::kNotSetModified) && !mDescriptor->HasFlag(ParamFlags::kSavedInState) &&
             !mDescriptor->HasFlag(ParamFlags::kSavedInPreset));
}

bool JucedGuiParamController::IsBypass() const
{
    return mDescriptor != nullptr && (mDescriptor->mVstFlags & VstFlags::kBypass) == VstFlags::kBypass;
}

bool JucedGuiParamController::IsDataParam() const
{
    // Judged by the type of the default value, not of the current one.
    return mDescriptor != nullptr && !mDescriptor->mDefaultValue.IsFloat();
}

bool JucedGuiParamController::IsAudioSamplePath() const
{
    return mDescriptor != nullptr && mDescriptor->HasFlag(ParamFlags::kAudioSamplePath);
}

bool JucedGuiParamController::IsAudioSampleObject() const
{
    return mDescriptor != nullptr && mDescriptor->HasFlag(ParamFlags::kAudioSampleObject);
}

bool JucedGuiParamController::BeginEdit()
{
    // Must be matched by EndEdit with the same source tag and id, so avoid a Rebind between the
    // two.
    mController->BeginEdit(static_cast<int32_t>(GetSourceTag()), GetParamId());
    return true;
}

bool JucedGuiParamController::EndEdit()
{
    mController->EndEdit(static_cast<int32_t>(GetSourceTag()), GetParamId());
    return true;
}

bool JucedGuiParamController::SelectForMidiLearn(bool remove, bool toggleLearn)
{
    const uint32_t mapMode = CommonId(CommonIndex("MapAssignModeOn"));
    const bool mapOn = mapMode != ParamIds::kInvalid && mController->GetParamInterface(mapMode)->GetValue().GetFloat() > 0.0f;
    const auto* macro =
        mView != nullptr ? dynamic_cast<const JucedGuiParamController*>(mView->GetMacroController()) : nullptr;
    // In map mode a view under a macro refuses the selection, and nothing has been changed at this
    // point.
    if (macro != nullptr && mapOn)
        return false;
    // Under a macro the macro's parameter is selected in place of the bound one, so learning
    // assigns the controller to the macro.
    mController->SetLastSelectedParameterId(macro != nullptr ? macro->GetParamId() : GetParamId(), remove, toggleLearn);
    // Asked after the call above, so the answer reflects the learn state as that call leaves it.
    // While learning, every parameter but the "MIDI Assign" switch itself reports true.
    if (mController->IsMidiLearnActive())
        return InternalId(kMidiAssignIndex) != GetParamId();
    return IsMacroAssignable() && mapOn;
}

void JucedGuiParamController::SetData(const void* data, int32_t size, bool notify)
{
    // A negative size is treated as empty; converted directly to size_t it would become a huge
    // length.
    ParamValue value = ParamValue::FromData(data, size > 0 ? static_cast<size_t>(size) : 0);
    mController->SetParamValue(static_cast<int32_t>(GetSourceTag()), GetParamId(), value);
    if (notify && mView != nullptr)
        mView->UpdateViewFromModel(GetParamId());
}

void JucedGuiParamController::SetValue(bool notify, float value)
{
    ControllerLog().LogArgs("gui", CLog::kInfo, "Gui change to ", value, " - update value for parameter ",
                            GetDescriptorName(), " id:", GetParamId());
    ParamValue record = ParamValue::FromFloat(value);
    mController->SetParamValue(static_cast<int32_t>(GetSourceTag()), GetParamId(), record);
    // The refresh comes after the write because the view reads the value back from the model.
    if (notify && mView != nullptr)
        mView->UpdateViewFromModel(GetParamId());
}

bool JucedGuiParamController::IsSelectedForMidiLearn() const
{
    return mController->IsMidiLearnActive() && mController->MIDICCAssignmentParamChanged() == GetParamId();
}

void JucedGuiParamController::ClearMidiLearnSelection()
{
    mController->ClearLastSelectedParameterId();
}

bool JucedGuiParamController::IsControllerBusy() const
{
    return mController->IsBusy();
}

// The descriptor and id must change together, since OwnMetadataApplies compares the descriptor
// with the one the controller has for the current id. The descriptor is set before SetParamId, so
// anything that call triggers already sees the new one. The reserved attachments are not redone
// here.
void JucedGuiParamController::Rebind(uint32_t paramId, const ParameterDescriptor* descriptor)
{
    mBoundId = paramId;
    mDescriptor = descriptor;
    SetParamId(paramId);
}

} // namespace Ondrel::WrapperLib
