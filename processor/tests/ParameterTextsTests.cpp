// Parameter value texts, as a host reads them: TOOLTIP_UPDATE names a
// parameter, the processor publishes its text once as output data 296.
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

namespace {

// The value written to this index is itself a parameter index sent as a float, so 36.0f asks for
// the text of parameter 36.
constexpr uint32_t kTooltipUpdate = 297;

// One row of the table: the settings, then the parameter whose text is requested, then the text
// the host should read. The row passes only on an exact match, including signs, leading spaces and
// the number of decimals.
struct TextCase {
    const char* name;
    std::vector<std::pair<uint32_t, float>> settings; // applied over the default patch
    int32_t parameter;
    const char* expected; // null: nothing is published
};

// Many texts depend on a second parameter, so a row sets that one too. With 118 at 0.5 parameter 2
// reads in semitones, with 118 at 0.1 in Hz. The semitone rows span 48 steps around 0.5: 23.5 / 48
// lies half a step below the centre and must read -1, not 0. The switches differ in direction: 142
// at 1 gives a free rate in Hz, while 138 at 1 gives a tempo division, read from 137 instead of
// 136.
const TextCase kCases[] = {
    {"AttackInSeconds", {{36, 1.0f}}, 36, "15.00 s"},
    {"AttackInMilliseconds", {{36, 0.5f}}, 36, "150.0 ms"},
    {"CoarseTuneCentred", {{118, 0.5f}, {2, 0.5f}}, 2, "0 Semitones"},
    {"CoarseTuneOneDown", {{118, 0.5f}, {2, 23.5f / 48.0f}}, 2, "-1 Semitone"},
    {"CoarseTuneUp", {{118, 0.5f}, {2, 1.0f}}, 2, "+24 Semitones"},
    {"CoarseTuneLowFrequency", {{118, 0.1f}, {2, 0.5f}}, 2, "1.0000 Hz"},
    {"FineTuneCentred", {{1, 0.5f}}, 1, "+0.00 %"},
    {"UnisonVoices", {{253, 0.5f}, {254, 1.0f}}, 253, "Unison 32 Voices"},
    {"UnisonSixteen", {{253, 0.5f}, {254, 0.9f}}, 253, "Unison 16 Voices"},
    {"UnisonThree", {{253, 0.5f}, {254, 0.25f}}, 253, "Unison 3 Voices"},
    {"Polyphonic", {{253, 0.0f}}, 253, "Polyphonic"},
    {"SyncSwitchOfOscillatorTwo", {}, 121, nullptr},
    {"BeyondTheTexts", {}, 283, nullptr},
    {"SampleHoldFree", {{142, 1.0f}, {57, 0.5f}}, 57, "5.00 Hz"},
    {"SampleHoldSynchronised", {{142, 0.0f}, {57, 0.5f}}, 57, "Tempo*2.0"},
    {"DelayTimeFree", {{138, 0.0f}, {136, 0.5f}}, 136, "200.00 ms"},
    {"DelayTimeDivided", {{138, 1.0f}, {137, 0.1f}}, 137, "Tempo/7.0"},
    {"TrackingRateBeat", {{143, 1.0f}, {78, 0.45f}}, 78, "Tempo"},
    {"Pan", {{48, 0.5f}}, 48, "Left:0.50 Right:0.50"},
    {"StepValueCentre", {{92, 0.5f}}, 92, "0 semitones"},
    {"StepValueTop", {{100, 1.0f}}, 100, "+24.00 semitones"},
    {"BendRangeTop", {{177, 1.0f}}, 177, "4 Octaves"},
    {"BendRangeBottom", {{177, 0.0f}}, 177, "1 Semitone"},
    {"BendRangeSemitones", {{177, 0.1f}}, 177, "5 Semitones"},
    {"FilterType", {{124, 0.9f}}, 124, "Low Pass 24 dB"},
    {"SteepResonance", {{124, 0.9f}, {26, 1.0f}}, 26, "1.00"},
    {"NotchCentre", {{27, 0.5f}}, 27, "1.00 (Notch)"},
    {"ChorusRate", {{86, 0.5f}}, 86, "1.00 Hz"},
    {"NoiseColour", {{54, 0.3f}}, 54, "    Pink Noise: 0.30"},
    {"MixProcessor", {{59, 0.25f}}, 59, "In 3: 75 %, In 4: 25 %"},
    {"SequencerFmSnapped", {{165, 0.0f}, {109, 0.7f}}, 109, "0.5000 ( ==  Frequency * 8)"},
    {"SequencerFmSynchronised", {{165, 1.0f}, {109, 0.7f}}, 109, "Frequency * 8"},
    {"KeyboardRepeat", {{255, 0.9f}}, 255, "Keyb Gate"},
    {"Volume", {{116, 0.7f}}, 116, "0.00 dB"},
    {"SequencerWidth", {{111, 0.5f}}, 111, "40 %"},
    {"ExternalFmNormalled", {{198, 1.0f / 64.0f}, {33, 0.5f}}, 33, "1.80"},
    {"ExternalFmPatched", {{198, 3.0f / 64.0f}, {33, 0.5f}}, 33, "0.20"},
};

class ParameterTexts : public ::testing::TestWithParam<TextCase> {};

// The settings are written before the tooltip request, so the text has to reflect the row's values
// and not the default patch.
TEST_P(ParameterTexts, PublishesTheTextOnce)
{
    const TextCase& c = GetParam();
    PatchedProcessor processor;
    for (const auto& [index, value] : c.settings)
        processor.Set(index, value);
    OutputDataParameter* records = nullptr;
    // Starting at -1 lets the test tell an untouched count from one set to 0 when nothing is
    // published.
    int32_t count = -1;
    processor.Set(kTooltipUpdate, static_cast<float>(c.parameter));
    const bool published = processor->GetOutputDataParameters(&records, &count);
    // Rows without a text end here, because records stays null and the checks below would
    // dereference it.
    if (c.expected == nullptr) {
        EXPECT_FALSE(published);
        EXPECT_EQ(nullptr, records);
        EXPECT_EQ(-1, count);
        return;
    }
    // These two are assertions, not expectations: a failure has to stop the test before records is
    // read.
    ASSERT_TRUE(published);
    ASSERT_NE(nullptr, records);
    EXPECT_EQ(1, count);
    EXPECT_EQ(296, records->mIndex);
    // The size is that of the whole 256-byte record, not of the text, so the comparison below
    // relies on the terminating zero.
    EXPECT_EQ(256u, records->mSize);
    EXPECT_STREQ(c.expected, static_cast<const char*>(records->mData));
    // The second call finds no new text.
    records = nullptr;
    // The pointer was reset first, so a null afterwards shows that this call left it alone and is
    // not a leftover of the first call.
    EXPECT_FALSE(processor->GetOutputDataParameters(&records, &count));
    EXPECT_EQ(nullptr, records);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits; GoogleTest rejects duplicates and spaces.
INSTANTIATE_TEST_SUITE_P(Table, ParameterTexts, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(ParameterTextsPublishing, AParameterWithoutTextKeepsThePublishedOne)
{
    PatchedProcessor processor;
    processor.Set(36, 1.0f);
    processor.Set(kTooltipUpdate, 36.0f);
    OutputDataParameter* records = nullptr;
    int32_t count = 0;
    ASSERT_TRUE(processor->GetOutputDataParameters(&records, &count));
    // The pointer is kept across the next request on purpose: a host may still be reading the
    // text, so its storage must stay valid and unchanged when the new request yields none.
    const char* text = static_cast<const char*>(records->mData);
    processor.Set(kTooltipUpdate, 121.0f);
    EXPECT_FALSE(processor->GetOutputDataParameters(&records, &count));
    EXPECT_STREQ("15.00 s", text);
    // A new text replaces it whole.
    processor.Set(kTooltipUpdate, 124.0f);
    ASSERT_TRUE(processor->GetOutputDataParameters(&records, &count));
    EXPECT_STREQ("Notch 12dB", static_cast<const char*>(records->mData));
}

TEST(ParameterTextsPublishing, NothingIsPublishedBeforeAnUpdateOrForAValueNamingNoParameter)
{
    PatchedProcessor processor;
    OutputDataParameter* records = nullptr;
    int32_t count = 0;
    EXPECT_FALSE(processor->GetOutputDataParameters(&records, &count));
    // An index has to be range-checked while still a float, since converting NaN or 1e30f to an
    // integer is undefined in C++. NaN also compares false with everything, so a test of the form
    // "below minimum or above maximum" would let it through.
    for (float value : {-5.0f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
             std::numeric_limits<float>::infinity()}) {
        processor.Set(kTooltipUpdate, value);
        EXPECT_FALSE(processor->GetOutputDataParameters(&records, &count)) << value;
    }
    // Rounding would select 37 instead. Only the fact of publication is checked here, not the
    // wording.
    processor.Set(kTooltipUpdate, 36.7f); // truncated: the first attack time
    EXPECT_TRUE(processor->GetOutputDataParameters(&records, &count));
}

} // namespace
