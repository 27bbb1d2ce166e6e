#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3Screen2L.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

// A keyboard page that edits a few settings: controls, each with one active
// parameter (0: none, 1.. the parameters) and a value text. The pages say
// what their controls and parameters are; this class owns the slots the file
// and the browser drive them with, and the back button.
class CV3ParamControlScreen : public CV3Screen2L {
public:
    CV3ParamControlScreen(const std::string& name, const OutputHWManager& manager);
    ~CV3ParamControlScreen() override;

    // Keeps the file's line colours as the page's defaults.
    void OnAllLoaded(SysexShared& shared) override;
    bool HandleHardwareEvent(HardwareEvent& event) override;

    void SetActiveControl(int control);
    void SetControlActiveParam(int control, int param);
    // param counts from 0, the active parameter from 1.
    void SetParamValue(const std::string& text, int control, int param);

    virtual int GetActiveControl() const = 0;
    virtual int GetControlCount() const = 0;
    virtual void SetActiveControlIndex(std::size_t control) = 0;
    virtual int GetControlActiveParam(std::size_t control) const = 0;
    virtual int GetParamCount() const = 0;
    virtual void SetControlActiveParamIndex(std::size_t control, std::size_t param) = 0;
    // True when the page swallows the encoder for this control.
    virtual bool IsControlIdle(std::size_t control) const = 0;
    virtual std::string GetControlValueText(std::size_t control) const = 0;
    virtual void SetControlValueText(std::size_t control, const std::string& text) = 0;
    virtual std::string_view GetParamName(std::size_t control, int param) const = 0;

protected:
    std::optional<uint32_t> mDefaultLine1Colour;
    std::optional<uint32_t> mDefaultLine2Colour;
    bool mBackClosesScreen = true;
};

} // namespace Ondrel::WrapperLib
