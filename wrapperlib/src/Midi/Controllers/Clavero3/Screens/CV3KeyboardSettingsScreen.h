#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3ParamControlScreen.h"

#include <array>
#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

// The keyboard settings of the preset: for each of two controls (the parts of
// a two-part preset) its key range, transposition or octave.
class CV3KeyboardSettingsScreen : public CV3ParamControlScreen {
public:
    static constexpr int kControls = 2;
    static constexpr int kParams = 4;

    using CV3ParamControlScreen::CV3ParamControlScreen;

    void UpdateScreenContent(bool display) override;
    int GetActiveControl() const override { return mActiveControl; }
    int GetControlCount() const override { return kControls; }
    void SetActiveControlIndex(std::size_t control) override;
    int GetControlActiveParam(std::size_t control) const override;
    int GetParamCount() const override { return kParams + 1; }
    void SetControlActiveParamIndex(std::size_t control, std::size_t param) override;
    bool IsControlIdle(std::size_t control) const override;
    std::string GetControlValueText(std::size_t control) const override;
    void SetControlValueText(std::size_t control, const std::string& text) override;
    std::string_view GetParamName(std::size_t control, int param) const override;

private:
    int32_t mActiveControl = 0;
    std::array<int32_t, kControls> mActiveParam{};
    std::array<std::string, kControls> mValueText;
};

} // namespace Ondrel::WrapperLib
