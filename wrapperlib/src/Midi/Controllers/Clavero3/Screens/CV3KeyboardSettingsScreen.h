#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3FixedControlsScreen.h"

#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

// The keyboard settings of the preset: for each of two controls (the parts of
// a two-part preset) its key range, transposition or octave.
class CV3KeyboardSettingsScreen : public CV3FixedControlsScreen<2> {
public:
    using CV3FixedControlsScreen::CV3FixedControlsScreen;

    std::string_view GetParamName(std::size_t control, int param) const override;

protected:
    uint16_t OverviewIcon() const override { return 66; }
    std::string OverviewTitle() const override { return "KEYBOARD SETTINGS"; }
    std::string OverviewText() const override;
};

} // namespace Ondrel::WrapperLib
