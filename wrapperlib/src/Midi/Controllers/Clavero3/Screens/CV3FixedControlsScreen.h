/*
 * Stores an active parameter and a value text per control and composes the two display lines from
 * them. Derived pages supply the parameter names and the overview's icon, title and text. The
 * index setters only store, so a change of control or parameter reaches the lines through a later
 * UpdateScreenContent, whereas SetControlValueText asks for a redraw itself.
 */
#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3ParamControlScreen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

// A parameter control page with a fixed number of controls, each with up to
// four parameters: a parameter page shows the value above the parameter's
// name; with no parameter the page shows its overview.
template <std::size_t Controls>
class CV3FixedControlsScreen : public CV3ParamControlScreen {
public:
    // Index 0 stands for the overview, so valid indices run from 0 to 4 and GetParamCount gives 5.
    static constexpr int kParams = 4;

    using CV3ParamControlScreen::CV3ParamControlScreen;

    void UpdateScreenContent(bool display) override
    {
        if (mActiveControl >= Controls)
            return;
        const int32_t param = mActiveParam[mActiveControl];
        if (param > 0) {
            mLeftIcon.reset();
            mLine1 = {FirstLine(mValueText[mActiveControl]), std::nullopt};
            mLine2 = {FirstLine(std::string(GetParamName(mActiveControl, param))), mDefaultLine2Colour};
        } else {
            mLeftIcon = OverviewIcon();
            mLine1 = {OverviewTitle(), mDefaultLine1Colour};
            mLine2 = {FirstLine(OverviewText()), std::nullopt};
        }
        mParamPage = param > 0;
        if (display)
            Display(false);
    }
    int GetActiveControl() const override { return static_cast<int>(mActiveControl); }
    int GetControlCount() const override { return static_cast<int>(Controls); }
    void SetActiveControlIndex(std::size_t control) override
    {
        // Ignoring an index out of range keeps mActiveControl usable as an array index elsewhere.
        if (control < Controls)
            mActiveControl = control;
    }
    int GetControlActiveParam(std::size_t control) const override
    {
        // An unknown control gives 5, one past the last valid index, so it cannot be mistaken for
        // the overview or a parameter.
        return control < Controls ? mActiveParam[control] : kParams + 1;
    }
    int GetParamCount() const override { return kParams + 1; }
    void SetControlActiveParamIndex(std::size_t control, std::size_t param) override
    {
        if (control < Controls && param <= static_cast<std::size_t>(kParams))
            mActiveParam[control] = static_cast<int32_t>(param);
    }
    bool IsControlIdle(std::size_t control) const override { return control < Controls && mActiveParam[control] == 0; }
    std::string GetControlValueText(std::size_t control) const override
    {
        return control < Controls ? mValueText[control] : std::string();
    }
    // An unchanged text draws nothing.
    void SetControlValueText(std::size_t control, const std::string& text) override
    {
        if (control >= Controls || text == mValueText[control])
            return;
        // Stored for inactive controls too, so UpdateScreenContent finds the text once that
        // control becomes active.
        mValueText[control] = text;
        if (control == mActiveControl)
            mLine1.text = FirstLine(text);
        Display(false);
    }

protected:
    virtual uint16_t OverviewIcon() const = 0;
    virtual std::string OverviewTitle() const = 0;
    virtual std::string OverviewText() const = 0;

    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

    std::size_t mActiveControl = 0;
    // Value-initialised to 0, so each control starts on its overview.
    std::array<int32_t, Controls> mActiveParam{};
    std::array<std::string, Controls> mValueText;
};

} // namespace Ondrel::WrapperLib
