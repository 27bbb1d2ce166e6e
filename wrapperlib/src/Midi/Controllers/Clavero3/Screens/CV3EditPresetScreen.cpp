/*
 * Names the parameters of two parts and a master, and words the overview for the active control,
 * so control 0 reads "EDITING PART 1".
 */
#include "Midi/Controllers/Clavero3/Screens/CV3EditPresetScreen.h"

namespace Ondrel::WrapperLib {

std::string_view CV3EditPresetScreen::GetParamName(std::size_t control, int param) const
{
    static constexpr std::string_view kPartNames[] = {"PAN", "VOLUME"};
    static constexpr std::string_view kMasterNames[] = {"BASS", "MID", "TREBLE", "VOLUME"};
    // Parts have two names, so their parameters 3 and 4 give an empty one.
    if (control < kMaster && param >= 1 && param <= 2)
        return kPartNames[param - 1];
    if (control == kMaster && param >= 1 && param <= kParams)
        return kMasterNames[param - 1];
    return {};
}

std::string CV3EditPresetScreen::OverviewText() const
{
    return mActiveControl == kMaster ? std::string("EDITING MASTER") : "EDITING PART " + std::to_string(mActiveControl + 1);
}

} // namespace Ondrel::WrapperLib
