// The multi-band EQ's band bound from a "band" node over fake parameters: its
// binding errors, the built-in mappings, the response of each type, edits of
// frequency, gain and Q, and the on/off threshold.
#include "ButtonTestSupport.h"
#include "MutableXml.h"

#include "widgets/eq/EQBand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Band;

// Ids: F 0, G 1, Q 2, On 3, FC 4, X 5.
class BandBench : public ButtonBench, public Band::Owner {
public:
    // The order of the list gives the ids named above the class. The empty build creates no view,
    // but the bands made later need what it sets up.
    BandBench()
    {
        mParameters = {FakeParameter{"F"}, FakeParameter{"G"}, FakeParameter{"Q"}, FakeParameter{"On"},
                       FakeParameter{"FC"}, FakeParameter{"X"}};
        if (!Build(""))
            throw std::runtime_error(Error());
    }
    // Creates a band with index 3 and this bench as its owner. The XML node lives only for the
    // duration of the call, while the returned band is owned by the caller.
    std::unique_ptr<Band> Make(const std::string& attributes, const std::string& roles)
    {
        MutableXml node("<band " + attributes + ">" + roles + "</band>");
        return Band::Create(node.Root(), this, 3, Shared());
    }
    // Returns the message thrown while making a band. The cut is at the last "(" before the final
    // ".cpp:", so brackets inside the message, as in "parameter(s)", survive. A text without a
    // source position is returned whole.
    std::string Failure(const std::string& attributes, const std::string& roles)
    {
        std::string text = CExceptionMessage([&] { Make(attributes, roles); });
        // Without the thrower's "(file:line)".
        const std::size_t source = text.rfind(".cpp:");
        const std::size_t cut = source == std::string::npos ? std::string::npos : text.rfind('(', source);
        return cut == std::string::npos ? text : text.substr(0, cut);
    }
    // Records the index alone. The tests use the list to count notifications and to see that the
    // index given to Create comes back.
    void OnBandChanged(Band*, int index) override { changes.push_back(index); }
    // Sets a parameter's position as the host would and tells the band.
    static void Set(Band& band, int id, float position)
    {
        auto* controller = dynamic_cast<FakeController*>(band.FindParameterController(static_cast<uint32_t>(id)));
        ASSERT_NE(controller, nullptr);
        controller->SetValueFromHost(position);
        band.UpdateViewFromModel(static_cast<uint32_t>(id));
    }
    std::vector<int> changes;
};

std::string Role(const std::string& role, const std::string& parameter)
{
    return "<multiple_params title='" + role + "' param='" + parameter + "'/>";
}

// The flags are spelled both '1' and 'true', and both spellings must switch the built-in mapping
// on.
const std::string kDefaults = "default-freq-mapping='1' default-gain-mapping='true' default-q-mapping='1'";
const std::string kAllRoles = Role("Freq", "F") + Role("Gain", "G") + Role("Q", "Q") + Role("Active", "On");

TEST(EQBand, BindingErrors)
{
    BandBench bench;
    struct Case {
        std::string attributes;
        std::string roles;
        std::string error;
    };
    // Six roles are one too many for this band, even though FreqControl is accepted elsewhere.
    // With no roles at all the error names Freq, so that one is reported before Gain. A missing Q
    // or Active is no error.
    for (const Case& c :
         {Case{"type='Notch'", kAllRoles, "[MultiBandEQ] Unknown band type : Notch."},
          Case{"", kAllRoles, "Attribute (type) required not defined"},
          Case{"type='Peak'", kAllRoles + Role("FreqControl", "FC") + Role("Other", "X"),
               "[MultiBandEQ] Too many parameters for a band."},
          Case{"type='Peak'", "", "[MultiBandEQ] Unable to find mandatory parameter(s) : Freq."},
          Case{"type='Peak'", Role("Gain", "G"), "[MultiBandEQ] Unable to find mandatory parameter(s) : Freq."},
          Case{"type='Peak'", Role("Freq", "F"), "[MultiBandEQ] Unable to find mandatory parameter(s) : Gain."}})
        EXPECT_EQ(bench.Failure(c.attributes, c.roles), c.error) << c.attributes << c.roles;
}

TEST(EQBand, BuiltInMappings)
{
    BandBench bench;
    auto band = bench.Make("type='Peak' " + kDefaults, kAllRoles);
    // No FreqControl role is bound here, so its id is that of Freq, 0.
    EXPECT_EQ(band->GetRoleId(Band::FreqControl), 0) << "FreqControl falls back on Freq";
    struct Case {
        float position;
        float hertz;
        float tolerance;
    };
    // The middle position gives 968 Hz. The geometric middle of 20 and 20000 would be about 632
    // Hz, so the mapping is not a plain logarithmic one.
    for (const Case c : {Case{0.0f, 20.0f, 0.01f}, Case{1.0f, 20000.0f, 1.0f}, Case{0.5f, 968.0f, 1.0f}}) {
        BandBench::Set(*band, 0, c.position);
        EXPECT_NEAR(band->GetFrequency(), c.hertz, c.tolerance) << c.position;
    }
    BandBench::Set(*band, 1, 1.0f);
    EXPECT_FLOAT_EQ(band->GetGain(), 15.0f);
    BandBench::Set(*band, 2, 0.0f);
    EXPECT_FLOAT_EQ(band->GetQ(), 0.1f);
    // Five calls to Set, three for the frequency and one each for gain and Q, give five entries.
    EXPECT_EQ(bench.changes, (std::vector<int>{3, 3, 3, 3, 3})) << "the owner hears of each change, with the index";
}

TEST(EQBand, ResponseOfEachType)
{
    for (const char* type : {"LowShelf", "HiShelf", "Peak"}) {
        BandBench bench;
        auto band = bench.Make(std::string("type='") + type + "' " + kDefaults, kAllRoles);
        // The caller chooses the frequencies, and ComputeResponse yields one magnitude for each,
        // in the same order.
        band->mResponseFrequencies = {20.0f, 100.0f, 1000.0f, 5000.0f, 20000.0f};
        BandBench::Set(*band, 0, 0.5f);
        BandBench::Set(*band, 1, 0.5f); // 0 dB
        band->ComputeResponse(false);
        // The comparison is exact: at 0 dB the result must be 1 itself, with no rounding error
        // left from the filter's formula.
        for (const float m : band->GetMagnitudes())
            EXPECT_EQ(m, 1.0f) << type << ": 0 dB is exactly flat";

        // The gain mapping spans -15 to 15 dB, so position 0.9 is 0.9 * 30 - 15 = 12 dB.
        BandBench::Set(*band, 1, 0.9f); // +12 dB
        band->mResponseFrequencies = {band->GetFrequency()};
        band->ComputeResponse(false);
        // At its own frequency a peak has its full 12 dB, a factor of about 3.98. A shelf is
        // halfway there, at 6 dB or about 2.0.
        const float expected = std::string(type) == "Peak" ? std::pow(10.0f, 12.0f / 20.0f) : std::pow(10.0f, 12.0f / 40.0f);
        EXPECT_NEAR(band->GetMagnitudes()[0], expected, 1e-4f) << type << " at its own frequency";
    }
    BandBench bench;
    auto shelf = bench.Make("type='LowShelf' " + kDefaults, kAllRoles);
    BandBench::Set(*shelf, 0, 0.5f);
    BandBench::Set(*shelf, 1, 0.9f);
    // The shelf's frequency is about 968 Hz, so 20 Hz and 20000 Hz lie far out on either side,
    // where the response has levelled off.
    shelf->mResponseFrequencies = {20.0f, 20000.0f};
    shelf->ComputeResponse(false);
    EXPECT_NEAR(shelf->GetMagnitudes()[0], std::pow(10.0f, 12.0f / 20.0f), 0.05f) << "the full gain on its side";
    EXPECT_NEAR(shelf->GetMagnitudes()[1], 1.0f, 0.01f) << "unity on the other";
}

TEST(EQBand, EditsWriteTheirParameters)
{
    BandBench bench;
    auto band = bench.Make("type='Peak' " + kDefaults, kAllRoles + Role("FreqControl", "FC"));
    bench.Calls().values.clear();
    // Both values are out of range: 10 Hz is raised to 20 and 40 dB lowered to 15. The band's own
    // values and the written positions must agree on the clamped result.
    band->SetFreqAndGain(10.0f, 40.0f);
    EXPECT_FLOAT_EQ(band->GetFrequency(), 20.0f) << "clamped";
    EXPECT_FLOAT_EQ(band->GetGain(), 15.0f);
    ASSERT_EQ(bench.Calls().values.size(), 2u);
    // The order of the writes is fixed, frequency before gain. Since FreqControl is bound in this
    // band, id 4 receives the edit instead of Freq's id 0.
    EXPECT_EQ(bench.Calls().values[0].id, 4) << "the frequency goes to FreqControl";
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 0.0f);
    EXPECT_FALSE(bench.Calls().values[0].notify);
    EXPECT_EQ(bench.Calls().values[1].id, 1);
    EXPECT_FLOAT_EQ(bench.Calls().values[1].value, 1.0f);

    BandBench::Set(*band, 2, 0.9f);
    bench.Calls().values.clear();
    // AdjustQ adds to the position, not to Q itself: 0.9 + 0.5 is held at 1, which maps to Q 2.0.
    // The -5 below is held at 0, which maps to 0.1.
    band->AdjustQ(0.5f);
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 1.0f) << "the end of the range";
    EXPECT_FLOAT_EQ(band->GetQ(), 2.0f);
    band->AdjustQ(-5.0f);
    EXPECT_FLOAT_EQ(bench.Calls().values.back().value, 0.0f);
    EXPECT_FLOAT_EQ(band->GetQ(), 0.1f);
}

TEST(EQBand, TwoRoleBandAndTheOnThreshold)
{
    BandBench bench;
    auto simple = bench.Make("type='Peak' " + kDefaults, Role("Freq", "F") + Role("Gain", "G"));
    // Without a Q role the band uses a fixed 0.7, and without an Active role it counts as on.
    EXPECT_FLOAT_EQ(simple->GetQ(), 0.7f);
    EXPECT_TRUE(simple->IsActive());
    bench.Calls().values.clear();
    simple->AdjustQ(0.2f);
    EXPECT_TRUE(bench.Calls().values.empty()) << "no Q to edit";
    EXPECT_FLOAT_EQ(simple->GetQ(), 0.7f);

    auto band = bench.Make("type='Peak' " + kDefaults, kAllRoles);
    // The comparison is strict: a switch must be above 0.5 to count as on, so exactly 0.5 is still
    // off.
    BandBench::Set(*band, 3, 0.5f);
    EXPECT_FALSE(band->IsActive()) << "0.5 is off";
    BandBench::Set(*band, 3, 0.51f);
    EXPECT_TRUE(band->IsActive());
}

} // namespace
