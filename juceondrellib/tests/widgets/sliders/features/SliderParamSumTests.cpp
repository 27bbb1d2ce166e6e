// The parameter-sum mix-in: result = base + offset kept between three
// parameters, on positions (positive, negative or bipolar offsets) or on
// mapped values, the echoes of its own writes, a busy plug-in and the errors.
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// P0 is the result (listed first), P1 the base, P2 the offset.
const std::string kRoles = R"(<multiple_params param="P1" title="sum-base"/><multiple_params param="P2" title="sum-offset"/>)";

class SliderParamSum : public ::testing::Test, public SliderFeatureBench {
protected:
    std::unique_ptr<ISlider> Make(const std::string& attributes, const std::string& roles = kRoles)
    {
        return Compose<ISlider, ParameterSum>(R"(<slider param="P0" )" + attributes + ">" + roles + "</slider>");
    }
    float& Result() { return table.params[0].value; }
    float& Base() { return table.params[1].value; }
    float& Offset() { return table.params[2].value; }
};

TEST_F(SliderParamSum, KeepsTheSumWhicheverParameterMoves)
{
    struct Row {
        const char* what;
        const char* attributes;
        float result, base, offset; // positions before the change
        int changed;
        float resultAfter, offsetAfter;
    };
    const Row rows[] = {
        {"bipolar offset 0.5 on 0.3", "", 0.0f, 0.3f, 0.75f, 2, 0.8f, 0.75f},
        {"bipolar: the result moved to 0.5", "", 0.5f, 0.3f, 0.75f, 0, 0.5f, 0.6f},
        {"the base moved: result kept", "", 0.8f, 0.4f, 0.75f, 1, 0.8f, 0.7f},
        {"positive, over the top", R"(sum-offset-type="positive")", 0.0f, 0.7f, 0.6f, 2, 1.0f, 0.6f},
        {"positive: the result moved", R"(sum-offset-type="positive")", 0.9f, 0.7f, 0.6f, 0, 0.9f, 0.2f},
        {"negative offset", R"(sum-offset-type="negative")", 0.0f, 0.7f, 0.2f, 2, 0.5f, 0.2f},
        {"negative: written as it is read", R"(sum-offset-type="negative")", 0.4f, 0.7f, 0.2f, 0, 0.4f, 0.3f},
        {"another parameter", "", 0.0f, 0.3f, 0.75f, 3, 0.0f, 0.75f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto slider = Make(r.attributes);
        Result() = r.result;
        Base() = r.base;
        Offset() = r.offset;
        Notify(*slider, r.changed);
        EXPECT_NEAR(Result(), r.resultAfter, 1e-5f);
        EXPECT_NEAR(Base(), r.base, 1e-6f); // the base is never written
        EXPECT_NEAR(Offset(), r.offsetAfter, 1e-5f);
    }
}

TEST_F(SliderParamSum, MappedValuesEchoesAndABusyPlugIn)
{
    // Mapped: 30 Hz + 25 Hz = 55 on a 0..100 result.
    table.params[0].mapping = LinearMapping(0.0f, 100.0f);
    table.params[1].mapping = LinearMapping(0.0f, 100.0f);
    table.params[2].mapping = LinearMapping(-50.0f, 50.0f);
    auto mapped = Make(R"(sum-mapped-values="1")");
    Base() = 0.3f;
    Offset() = 0.75f;
    Notify(*mapped, 2);
    EXPECT_NEAR(Result(), 0.55f, 1e-5f);
    Result() = 0.2f; // 20 = 30 - 10
    Notify(*mapped, 0);
    EXPECT_NEAR(Offset(), 0.4f, 1e-5f);

    // A write equal to the current position is not made; the feature's own writes do not echo back.
    for (auto& p : table.params)
        p.mapping = PotardMappingVariant();
    auto slider = Make("");
    Base() = 0.3f;
    Offset() = 0.75f;
    table.journal.calls.clear();
    Notify(*slider, 2);
    Notify(*slider, 2);
    EXPECT_EQ(table.journal.Without("begin"), std::vector<std::string>{"set 0 0.8"});

    // While the plug-in loads a state the offset stays; offset changes still move the result.
    table.params[0].busy = true;
    Base() = 0.5f;
    Notify(*slider, 1);
    EXPECT_NEAR(Offset(), 0.75f, 1e-5f);
    Offset() = 0.5f;
    Notify(*slider, 2);
    EXPECT_NEAR(Result(), 0.5f, 1e-5f);
}

TEST_F(SliderParamSum, ResultRoleAndErrors)
{
    // A "sum-result" entry takes the place of the first listed parameter.
    auto slider = Make("", kRoles + R"(<multiple_params param="P3" title="sum-result"/>)");
    Base() = 0.3f;
    Offset() = 0.75f;
    Notify(*slider, 2);
    EXPECT_NEAR(table.params[3].value, 0.8f, 1e-5f);
    EXPECT_EQ(Result(), 0.0f);

    const std::string missing = R"((s) WithParamSum misses multiple-param with title "sum-base" or "sum-offset")";
    EXPECT_EQ(CExceptionMessage([&] { Make("", R"(<multiple_params param="P1" title="sum-base"/>)"); }).rfind(missing, 0),
              0u);
    EXPECT_EQ(CExceptionMessage([&] { Make("", R"(<multiple_params param="P2" title="sum-offset"/>)"); }).rfind(missing, 0),
              0u);
    EXPECT_EQ(CExceptionMessage([&] { Make(R"(sum-offset-type="sideways")"); }).rfind(
                  "(s) WithParamSum invalid offset type sideways", 0),
              0u);
    EXPECT_NO_THROW(Make(R"(sum-offset-type="")"));
}

} // namespace
