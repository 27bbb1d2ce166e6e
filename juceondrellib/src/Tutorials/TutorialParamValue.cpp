/*
 * Converts a step's parameter setting to the normalised scale, by item index for a discrete
 * parameter and by range and curve otherwise.
 */
#include "Tutorials/TutorialParamValue.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "mapping/PotardMappingVariant.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::Tutorials {

float NormalisedSettingValue(const ParamSetting& setting, const DeclarativeUI::IParameterController& controller)
{
    if (!setting.mapped)
        return setting.value;
    if (controller.IsDiscrete()) {
        const int count = controller.GetItemCount();
        // Keeps the division by count - 1 below away from zero.
        if (count <= 1)
            return 0.0f;
        // The fraction is cut off: 2.7 with 5 items gives index 2, hence 2 / 4 = 0.5.
        const int index = static_cast<int>(setting.value);
        return static_cast<float>(index) / static_cast<float>(count - 1);
    }
    const MappingTools::PotardMappingVariant& mapping = controller.GetMapping();
    float value = setting.value;
    const float minimum = mapping.GetMin();
    const float maximum = mapping.GetMax();
    if (!mapping.IsCustom() && maximum - minimum != 0.0f) {
        // std::clamp needs ordered bounds, so a reversed range is sorted for it; the signed
        // division copes by itself: 2.5 in 10..0 gives -7.5 / -10 = 0.75.
        value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
        value = (value - minimum) / (maximum - minimum);
    }
    value = mapping.Mapping().Unmap(value);
    if (mapping.IsFlipped())
        value = 1.0f - value;
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
