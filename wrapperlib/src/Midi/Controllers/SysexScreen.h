#pragma once

#include "Midi/Controllers/SysexComponent.h"

#include <string>

namespace Ondrel::WrapperLib {

class MidiControllerBrowser;
class OutputHWManager;

// A full screen of a controller with a display: it computes what it shows
// from the controller browser's state.
class SysexScreen : public SysexComponent {
public:
    // Throws "[SYXML] Controller browser not initialized " when the manager has no browser.
    SysexScreen(const std::string& name, const OutputHWManager& manager);

    // Recomputes the content; shows it when display is true.
    virtual void UpdateScreenContent(bool display) = 0;

protected:
    MidiControllerBrowser* mControllerBrowser;
};

} // namespace Ondrel::WrapperLib
