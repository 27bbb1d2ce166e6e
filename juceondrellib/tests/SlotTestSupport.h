#pragma once

#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "DeclarativeUI/signals/Slots.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace OrvexTest {

// Calls a named slot of the owner (created on this first request) with the arguments.
template <typename Sig, typename... Args>
void CallSlot(Ondrel::JuceOndrelLib::DeclarativeUI::Slots& owner, const std::string& name, Args&&... arguments)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(owner.GetSlot(name, info)) << name;
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<std::function<Sig>>(info.value)(std::forward<Args>(arguments)...);
}

} // namespace OrvexTest
