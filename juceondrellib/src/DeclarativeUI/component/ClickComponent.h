#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SmartComponent;

// Clicks a component from code as a user would: nothing for a missing one
// or one that a user could not click (disabled, and not reacting to the
// mouse when disabled).
void ClickComponent(SmartComponent* component);

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
