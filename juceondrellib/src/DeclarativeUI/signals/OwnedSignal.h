#pragma once

#include "NamedSignal.h"
#include "Signals.h"

#include <memory>
#include <string_view>
#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A signal that an object creates on first request, owns, and registers by
// pointer in its Signals. A second request keeps the registered signal and its
// connections (the table keeps the first registration of a name).
template <typename Sig>
bool MakeOwnedSignal(std::unique_ptr<NamedSignal<Sig>>& member, Signals& owner, std::string_view name,
                     SignalType type)
{
    if (!member) {
        member = std::make_unique<NamedSignal<Sig>>();
        owner.RegisterSignal(name, type, member.get());
    }
    return true;
}

// Emits the signal when it was ever asked for.
template <typename Sig, typename... Args>
void EmitOwnedSignal(const std::unique_ptr<NamedSignal<Sig>>& member, Args&&... arguments)
{
    if (member)
        (*member)(std::forward<Args>(arguments)...);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
