// The twenty built-in signals of a component, created on first request.
#include "SmartComponent.h"

#include "DeclarativeUI/signals/IRegisterSignalSlotListener.h"
#include "DeclarativeUI/signals/NamedSignal.h"

#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// One row per signal: the exact name it is requested by, and the signature tag that decides which
// NamedSignal type is created and which Raise overload may call it.
struct BuiltInSignalInfo {
    std::string_view name;
    SignalType type;
};

// In the order of SmartComponent::BuiltInSignal.
constexpr BuiltInSignalInfo kBuiltInSignals[] = {
    {"ComponentChanged", e_void_string},  {"MouseDown", e_void_string},
    {"MouseDownVoid", e_void_void},       {"MouseUpVoid", e_void_void},
    {"MouseClick", e_void_int},           {"MouseDoubleClickVoid", e_void_void},
    {"MouseHover", e_void_int},           {"IsVisible", e_void_void},
    {"IsNotVisible", e_void_void},        {"VisibilityChanged", e_void_int},
    {"SwitchToVisible", e_void_void},     {"SwitchToNotVisible", e_void_void},
    {"IsShown", e_void_int},              {"EnablementChanged", e_void_int},
    {"HeightChanged", e_void_int},        {"WidthChanged", e_void_int},
    {"ComponentDraggedY", e_void_int},    {"TextChanged", e_void_string},
    {"TextChangedVoid", e_void_void},     {"NewTooltipMessage", e_void_string},
};
// Checks the count alone. The order is just as binding, since a row's position is used as its
// BuiltInSignal value: a new signal goes to the same place in both lists.
static_assert(std::size(kBuiltInSignals) == SmartComponent::kBuiltInSignalCount);

template <typename Sig>
void DestroySignal(void* signal)
{
    // The holder keeps a plain void pointer, so the type the signal was created with has to be
    // restored here for its destructor to run.
    delete static_cast<NamedSignal<Sig>*>(signal);
}

} // namespace

bool SmartComponent::RegisterSignalImpl(const std::string& name)
{
    for (int i = 0; i < kBuiltInSignalCount; ++i) {
        const BuiltInSignalInfo& info = kBuiltInSignals[i];
        if (info.name != name)
            continue;
        // A repeated direct request keeps the signal the table already points at.
        if (mBuiltInSignals[i])
            return true;
        // The holder takes ownership before RegisterSignal sees the pointer, and its deleter is
        // picked from the same signature as the object.
        auto make = [&](auto* typed) {
            using Signal = std::remove_pointer_t<decltype(typed)>;
            mBuiltInSignals[i] = SignalHolder(typed, SignalDeleter{&DestroySignal<typename Signal::signature_type>});
            RegisterSignal(info.name, info.type, typed);
        };
        switch (info.type) {
        case e_void_void:
            make(new NamedSignal<void()>());
            break;
        case e_void_int:
            make(new NamedSignal<void(int)>());
            break;
        // The table uses three types, so what arrives here is e_void_string.
        default:
            make(new NamedSignal<void(const std::string&)>());
            break;
        }
        return true;
    }
    // A name outside the table is offered to the listener, whose answer becomes the result.
    if (mSignalSlotListener != nullptr)
        return mSignalSlotListener->onSmartComponentSignalRegistered(this, name);
    return false;
}

// A signal that was not requested has an empty holder, and raising it does nothing. The cast is
// unchecked: this overload fits e_void_void rows such as MouseDownVoid.
void SmartComponent::Raise(BuiltInSignal which)
{
    if (void* signal = mBuiltInSignals[static_cast<int>(which)].get())
        (*static_cast<NamedSignal<void()>*>(signal))();
}

// For e_void_int rows: MouseClick, for example, but not MouseDown, which carries text.
void SmartComponent::Raise(BuiltInSignal which, int value)
{
    if (void* signal = mBuiltInSignals[static_cast<int>(which)].get())
        (*static_cast<NamedSignal<void(int)>*>(signal))(value);
}

void SmartComponent::Raise(BuiltInSignal which, const std::string& text)
{
    if (void* signal = mBuiltInSignals[static_cast<int>(which)].get())
        (*static_cast<NamedSignal<void(const std::string&)>*>(signal))(text);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
