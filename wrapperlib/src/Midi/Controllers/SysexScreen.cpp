/*
 * Base of the full screens: it takes the browser pointer from the manager, throws without one, and
 * adds slots that redraw the screen or have the subclass recompute it.
 */
#include "Midi/Controllers/SysexScreen.h"

#include "log/CException.h"
#include "Midi/OutputHWManager.h"

namespace Ondrel::WrapperLib {

namespace UI = JuceOndrelLib::DeclarativeUI;

SysexScreen::SysexScreen(const std::string& name, const OutputHWManager& manager)
    : SysexComponent(name), mControllerBrowser(manager.GetControllerBrowser())
{
    if (mControllerBrowser == nullptr)
        throw Ondrel::CException("[SYXML] Controller browser not initialized ", "SysexScreen", __LINE__);
    RegisterSlot<void()>("DisplayScreen", UI::e_void_void, [this] { Display(true); });
    // UpdateScreenContent is pure virtual here, so this slot must not be called until the subclass
    // is constructed.
    RegisterSlot<void()>("UpdateScreenContent", UI::e_void_void, [this] { UpdateScreenContent(false); });
    RegisterSlot<void()>("UpdateScreenContentAndDisplay", UI::e_void_void, [this] { UpdateScreenContent(true); });
}

} // namespace Ondrel::WrapperLib
