#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A widget that sets the window's size (the window-resizer buttons); the
// builder tells it after every resolution change.
class IWindowResizer {
public:
    virtual ~IWindowResizer() = default;
    // Re-applies the window size at the current scale.
    virtual void OnResolutionChanged() = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
