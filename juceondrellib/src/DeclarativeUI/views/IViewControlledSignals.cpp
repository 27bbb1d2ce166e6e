// The named signals and slots that a parameter binding offers through its owner.
#include "IViewControlled.h"

#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <exception>
#include <functional>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Answers the owner's request for a named signal. Each of the three names has its own member and
// its own argument signature, and connections must match that signature: a double, an int with a
// float, or an int.
bool IViewControlled::onSmartComponentSignalRegistered(SmartComponent*, const std::string& name)
{
    // The signal is made on the owner, so without one there is nothing to make it on and the name
    // is reported as not handled.
    if (mOwner == nullptr)
        return false;
    if (name == "ParameterValueChanged")
        return MakeOwnedSignal(mValueChanged, *mOwner, name, e_void_double);
    if (name == "ParameterValueChangedWithParamId")
        return MakeOwnedSignal(mValueChangedWithId, *mOwner, name, e_void_int_float);
    if (name == "DiscreteParameterValueChanged")
        return MakeOwnedSignal(mDiscreteValueChanged, *mOwner, name, e_void_int);
    // False means that the name is not one of this binding's signals.
    return false;
}

void IViewControlled::EmitParameterValueChanged(double value)
{
    EmitOwnedSignal(mValueChanged, value);
}

void IViewControlled::EmitParameterValueChangedWithParamId(int id, float value)
{
    EmitOwnedSignal(mValueChangedWithId, id, value);
}

void IViewControlled::EmitDiscreteParameterValueChanged(int index)
{
    EmitOwnedSignal(mDiscreteValueChanged, index);
}

// Registers the slot asked for on the owner and tells whether the name was known. The registered
// lambdas capture this binding by pointer, so they may be called only while it lives.
bool IViewControlled::onSmartComponentSlotRegistered(SmartComponent*, const std::string& name)
{
    if (mOwner == nullptr)
        return false;
    SmartComponent& owner = *mOwner;
    using IntSlot = std::function<void(int)>;
    using VoidSlot = std::function<void()>;
    using IntIntSlot = std::function<void(int, int)>;
    // Visits the entries that have a controller, whether selected or not. The two assignment slots
    // below copy this lambda, which holds just the this pointer, so it stays usable after this
    // function returns.
    const auto selectForMidi = [this](bool unselect) {
        for (Entry& entry : mEntries)
            if (entry.controller)
                entry.controller->SelectForMidiLearn(unselect, true);
    };
    if (name == "SwitchParam")
        owner.RegisterSlot(name, e_void_int, IntSlot([this](int index) { SetCurrentParamIdx(index); }));
    else if (name == "ResetParam")
        owner.RegisterSlot(name, e_void_string, std::function<void(const std::string&)>([this](const std::string&) {
                               // Without a controller the default cannot be read: logged, the
                               // emission that called the slot goes on.
                               try {
                                   // The string argument is ignored. One default, that of the
                                   // current or first parameter, goes to all selected entries:
                                   // with defaults 0.2 and 0.7, both selected and the first
                                   // current, both become 0.2. ResetAllToDefault instead gives
                                   // each entry its own default.
                                   SetSelectedValue(true, GetParamDefaultValue(kNoParamId));
                               } catch (const std::exception& error) {
                                   OLOG("gui", CLog::kError, "Slot ResetParam in component '", OwnerName("none"),
                                        "': ", error.what());
                               }
                           }));
    else if (name == "SetParamValue")
        owner.RegisterSlot(name, e_void_double, std::function<void(double)>([this](double value) {
                               // The signal carries a double while parameters take a float, so the
                               // value is narrowed before it is written to the selected entries.
                               SetSelectedValue(true, static_cast<float>(value));
                           }));
    else if (name == "Parameter_NotifyAll")
        owner.RegisterSlot(name, e_void_void, VoidSlot([this] { SelectAll(true); }));
    else if (name == "Parameter_NotifyFirst")
        owner.RegisterSlot(name, e_void_void, VoidSlot([this] {
                               // Clearing comes first, so that exactly the first entry ends up
                               // selected; in the other order its flag would be wiped again. With
                               // an empty list nothing is selected.
                               SelectAll(false);
                               if (!mEntries.empty())
                                   mEntries.front().selected = true;
                           }));
    else if (name == "Parameter_NotifyIdx")
        owner.RegisterSlot(name, e_void_int_int, IntIntSlot([this](int index, int flag) {
                               SetParamIdxSelected(index, flag);
                           }));
    else if (name == "SetParamIdForIndex")
        owner.RegisterSlot(name, e_void_int_int, IntIntSlot([this](int index, int id) {
                               // The signal carries plain ints, so the id is converted here, and
                               // the change is made with notification on.
                               SetParamIdForIndex(index, static_cast<ParamId>(id), true);
                           }));
    else if (name == "UnselectControllerForAssignment")
        owner.RegisterSlot(name, e_void_void, VoidSlot([selectForMidi] { selectForMidi(true); }));
    else if (name == "SelectControllerForAssignment")
        owner.RegisterSlot(name, e_void_void, VoidSlot([selectForMidi] { selectForMidi(false); }));
    else
        return false;
    // Reached only after one of the branches registered a slot; an unknown name has already
    // returned false.
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
