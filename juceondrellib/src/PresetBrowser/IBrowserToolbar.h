#pragma once

namespace Ondrel::JuceOndrelLib {

// TEMPORARY until the preset toolbar exists: what the browser controller
// asks of it; the toolbar attaches itself and is never owned.
class IBrowserToolbar {
public:
    virtual ~IBrowserToolbar() = default;
    // Shows the current (or newly selected) preset again.
    virtual void RefreshPresetDisplay() = 0;
    // One of its two pop-ups is on screen.
    virtual bool IsPopupShowing() const = 0;
};

} // namespace Ondrel::JuceOndrelLib
