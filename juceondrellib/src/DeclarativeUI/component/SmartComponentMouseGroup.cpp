/*
 * Turns the group's enter and exit callbacks into named signals, which a slot can switch off.
 * Names known here are tried first; the rest go to SmartComponent. Once the GUI is loaded,
 * MouseIsOverGroup is emitted with 0, so a listener starts from the state "outside".
 */
#include "SmartComponentMouseGroup.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

SmartComponentMouseGroup::SmartComponentMouseGroup(const std::string& name)
    : SmartComponent(name), MouseEnterGroup(static_cast<juce::Component&>(*this))
{
}

SmartComponentMouseGroup::~SmartComponentMouseGroup() = default;

bool SmartComponentMouseGroup::RegisterSignalImpl(const std::string& name)
{
    if (name == "MouseEnterVoid")
        return MakeOwnedSignal(mMouseEnter, *this, name, e_void_void);
    if (name == "MouseExitVoid")
        return MakeOwnedSignal(mMouseExit, *this, name, e_void_void);
    if (name == "MouseIsOverGroup")
        return MakeOwnedSignal(mMouseIsOverGroup, *this, name, e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

bool SmartComponentMouseGroup::RegisterSlotImpl(const std::string& name)
{
    if (name == "DisableMouseEvents") {
        // The argument is a disable flag: 0 turns the events on, and other values, negative ones
        // included, turn them off. Switching emits nothing by itself.
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int v) { mEnabled = v == 0; }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

void SmartComponentMouseGroup::InitAfterAllGUILoaded(SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    // Emitted after the base class has initialised, and whatever mEnabled says.
    EmitOwnedSignal(mMouseIsOverGroup, 0);
}

void SmartComponentMouseGroup::OnGroupEnter(const juce::MouseEvent&)
{
    if (!mEnabled)
        return;
    EmitOwnedSignal(mMouseEnter);
    EmitOwnedSignal(mMouseIsOverGroup, 1);
}

void SmartComponentMouseGroup::OnGroupExit(const juce::MouseEvent&)
{
    if (!mEnabled)
        return;
    EmitOwnedSignal(mMouseExit);
    EmitOwnedSignal(mMouseIsOverGroup, 0);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
