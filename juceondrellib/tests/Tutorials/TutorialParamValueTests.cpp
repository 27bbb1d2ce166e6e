/*
 * Converts tutorial parameter settings through a fake controller and compares the results with a
 * table. Each row describes a parameter, either as a number of named items or as a continuous
 * range, and the loop builds that parameter anew before converting.
 */
#include "Tutorials/TutorialParamValue.h"

#include "mapping/PotardMappingVariant.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Ondrel::JuceOndrelLib::Tutorials::NormalisedSettingValue;
using Ondrel::JuceOndrelLib::Tutorials::ParamSetting;
using Ondrel::MappingTools::PotardMappingVariant;

struct ValueCase {
    const char* label;
    float value;
    bool mapped;
    int items;                            // named items; 0: continuous
    std::optional<std::pair<float, float>> range; // continuous: the range of the linear curve
    bool flipped;
    float expected;
};

TEST(TutorialParamValue, ConvertsMappedValuesThroughTheParameter)
{
    // With 5 items the index is cut to a whole number and divided by 4: 2.7 gives 2 / 4 = 0.5, and
    // 9 gives 2.25 because nothing clamps it. A continuous 10 lies below the range 20 to 20000 and
    // ends at 0, or at 1 when flipped. Reversed bounds give (0.25 - 1) / (0 - 1) = 0.75, while
    // equal bounds return the value unchanged.
    const std::vector<ValueCase> cases = {
        {"index of 5 items", 2.7f, true, 5, {}, false, 0.5f},
        {"index beyond the list", 9.0f, true, 5, {}, false, 2.25f},
        {"one item", 3.0f, true, 1, {}, false, 0.0f},
        {"bottom of the range", 10.0f, true, 0, std::pair{20.0f, 20000.0f}, false, 0.0f},
        {"top of the range", 20000.0f, true, 0, std::pair{20.0f, 20000.0f}, false, 1.0f},
        {"reversed flag", 10.0f, true, 0, std::pair{20.0f, 20000.0f}, true, 1.0f},
        {"reversed bounds", 0.25f, true, 0, std::pair{1.0f, 0.0f}, false, 0.75f},
        {"equal bounds", 0.3f, true, 0, std::pair{5.0f, 5.0f}, false, 0.3f},
        {"unmapped", 1.7f, false, 5, {}, false, 1.7f},
    };
    for (const ValueCase& valueCase : cases) {
        SCOPED_TRACE(valueCase.label);
        OrvexTest::FakeParameter parameter;
        for (int item = 0; item < valueCase.items; ++item)
            parameter.items.push_back("item" + std::to_string(item));
        // Rows without a range leave the parameter with no mapping at all.
        if (valueCase.range) {
            auto mapping = std::make_shared<PotardMappingVariant>();
            mapping->SetRange(valueCase.range->first, valueCase.range->second);
            mapping->SetFlipped(valueCase.flipped);
            parameter.mapping = mapping;
        }
        const OrvexTest::FakeController controller(parameter);
        EXPECT_FLOAT_EQ(NormalisedSettingValue(ParamSetting{1, valueCase.value, valueCase.mapped}, controller),
                        valueCase.expected);
    }
}

} // namespace
