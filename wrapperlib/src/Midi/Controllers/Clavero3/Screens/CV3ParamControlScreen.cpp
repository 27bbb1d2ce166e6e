/*
 * Connects a parameter page's slots and hardware events to the page's own storage, which is
 * reached only through virtual accessors. Each slot lambda forwards to a method that can also be
 * called directly. The two index setters check their arguments, hand them to the page and redraw
 * with UpdateScreenContent, or log a warning and leave the page as it was. Value texts are
 * filtered by the active parameter.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3ParamControlScreen.h"

#include "log/CLog.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"

namespace Ondrel::WrapperLib {

namespace UI = JuceOndrelLib::DeclarativeUI;

CV3ParamControlScreen::CV3ParamControlScreen(const std::string& name, const OutputHWManager& manager)
    : CV3Screen2L(name, manager)
{
    RegisterSlot<void(int)>("SetActiveControl", UI::e_void_int, [this](int control) { SetActiveControl(control); });
    RegisterSlot<void(int, int)>("SetControlActiveParam", UI::e_void_int_int,
                                 [this](int control, int param) { SetControlActiveParam(control, param); });
    RegisterSlot<void(const std::string&, int, int)>(
        "SetParamValue", UI::e_void_string_int_int,
        [this](const std::string& text, int control, int param) { SetParamValue(text, control, param); });
}

CV3ParamControlScreen::~CV3ParamControlScreen()
{
    // The slot lambdas capture this, so the connections end while this part of the object still
    // exists.
    EndSlotConnections();
}

void CV3ParamControlScreen::OnAllLoaded(SysexShared& shared)
{
    CV3Screen2L::OnAllLoaded(shared);
    // Copied after the base class has finished loading, so the defaults hold the colours as
    // loaded.
    mDefaultLine1Colour = mLine1.colour;
    mDefaultLine2Colour = mLine2.colour;
}

void CV3ParamControlScreen::SetActiveControl(int control)
{
    // Signed on purpose: a negative control passes and the page's own range check refuses it.
    if (control < GetControlCount()) {
        SetActiveControlIndex(static_cast<std::size_t>(control));
        UpdateScreenContent(true);
        return;
    }
    OLOG("controllers", CLog::kWarning, "[SYXML] CV3 Param Control Screen ", mName,
         " - Trying to update the active control with a non existing value ", control);
}

void CV3ParamControlScreen::SetControlActiveParam(int control, int param)
{
    // The parameter bound is inclusive because 0 stands for none: with three parameters, 0 to 3
    // are accepted and 4 is logged.
    if (control < GetControlCount() && param <= GetParamCount()) {
        SetControlActiveParamIndex(static_cast<std::size_t>(control), static_cast<std::size_t>(param));
        UpdateScreenContent(true);
        return;
    }
    OLOG("controllers", CLog::kWarning, "[SYXML] CV3 Param Control Screen ", mName,
         " - Trying to set an active parameter that does not exists ", param, " for control ", control);
}

void CV3ParamControlScreen::SetParamValue(const std::string& text, int control, int param)
{
    // Converts between the two counts: a text for param 2 is kept only while the active parameter
    // is 3. Texts for other parameters are dropped without a log entry.
    if (GetControlActiveParam(static_cast<std::size_t>(control)) == param + 1)
        SetControlValueText(static_cast<std::size_t>(control), text);
}

bool CV3ParamControlScreen::HandleHardwareEvent(HardwareEvent& event)
{
    const bool idle = IsControlIdle(static_cast<std::size_t>(GetActiveControl()));
    // Returning true marks the encoder event as handled, so an idle control neither reacts nor
    // passes it on.
    if (idle && (event.kind == HardwareEvent::kEncoderTurn || event.kind == HardwareEvent::kEncoderClick))
        return true;
    if (event.kind == HardwareEvent::kFlag && event.pressed != 0 && mBackClosesScreen && mControllerBrowser != nullptr) {
        mControllerBrowser->SetState(0, false);
        return true;
    }
    return false;
}

} // namespace Ondrel::WrapperLib
