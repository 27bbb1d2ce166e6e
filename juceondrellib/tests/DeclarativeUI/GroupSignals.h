#pragma once

#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "SignalTestOwner.h"

#include <string>
#include <utility>
#include <vector>

namespace OrvexTest {

// Records a group's enter, exit and is-over signals as "Enter()", "Exit()" and "Over(n)".
struct GroupSignals {
    std::vector<std::string> calls;
    SignalTesting::Owner owner{&calls};
    GroupSignals(Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& group, const char* enter, const char* exit,
                 const char* over)
    {
        owner.AddSlot<void()>("Enter");
        owner.AddSlot<void()>("Exit");
        owner.AddSlot<void(int)>("Over");
        Ondrel::JuceOndrelLib::DeclarativeUI::SignalConnector connector(group, owner);
        EXPECT_TRUE(connector.Connect(enter, "Enter"));
        EXPECT_TRUE(connector.Connect(exit, "Exit"));
        EXPECT_TRUE(connector.Connect(over, "Over"));
    }
    // The calls so far, then none.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

} // namespace OrvexTest
