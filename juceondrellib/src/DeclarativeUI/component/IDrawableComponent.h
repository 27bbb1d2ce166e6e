#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A component whose own mouse editing can be switched off by a widget laid
// over it: while the flag is false the component skips its drag and release
// handling (the widget above owns the gesture).
class IDrawableComponent {
public:
    virtual ~IDrawableComponent() = default;

    bool IsMouseEditingEnabled() const { return mMouseEditingEnabled; }
    void SetMouseEditingEnabled(bool enabled) { mMouseEditingEnabled = enabled; }

private:
    bool mMouseEditingEnabled = true;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
