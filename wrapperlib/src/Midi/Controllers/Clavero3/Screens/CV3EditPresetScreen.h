#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3FixedControlsScreen.h"

#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

// The preset editing page: part 1 and part 2 (pan, volume) and the master
// (bass, mid, treble, volume).
class CV3EditPresetScreen : public CV3FixedControlsScreen<3> {
public:
    static constexpr std::size_t kMaster = 2;

    using CV3FixedControlsScreen::CV3FixedControlsScreen;

    std::string_view GetParamName(std::size_t control, int param) const override;

protected:
    uint16_t OverviewIcon() const override { return 77; }
    std::string OverviewTitle() const override { return "EDIT PRESET"; }
    std::string OverviewText() const override;
};

} // namespace Ondrel::WrapperLib
