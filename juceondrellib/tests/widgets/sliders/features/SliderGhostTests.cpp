// The ghost mix-in: the span from the slider's value to the value pushed from outside.
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// The fixture adds nothing of its own; the tests work through the bench's parameter table, its
// shared styles and the lines the slider journals.
class SliderGhost : public ::testing::Test, public SliderFeatureBench {};

TEST_F(SliderGhost, SpanFromThePositionToTheExternalValue)
{
    struct Case {
        const char* attributes;
        float value;
        float external;
        const char* line; // empty: nothing drawn
    };
    // Start and length are in drawn positions, so a negative length runs towards lower ones. With
    // reverse, value 0.25 starts at 0.750 and external 0.5 stays at 0.5, giving a length of
    // -0.250.
    const Case cases[] = {
        {"", 0.25f, -1.0f, ""}, // nothing pushed yet
        {"", 0.25f, 0.25f, "span c=3FFFFFFF b=0 s=0.250 l=0.000"},
        {"", 0.25f, 0.75f, "span c=3FFFFFFF b=0 s=0.250 l=0.500"},
        {R"(reverse="1")", 0.25f, 0.5f, "span c=3FFFFFFF b=0 s=0.750 l=-0.250"},
        {R"(ghost-color="FF00FF00")", 0.5f, 0.0f, "span c=FF00FF00 b=0 s=0.500 l=-0.500"},
        {R"(predefined-style="ghosts")", 0.5f, 1.0f, "span c=80112233 b=0 s=0.500 l=0.500"},
        {R"(predefined-style="ghosts" ghost-color="FF000000")", 0.5f, 1.0f, "span c=FF000000 b=0 s=0.500 l=0.500"},
    };
    // Registered before the loop, because the rows that name the style are built there. The last
    // row shows that the slider's own ghost-color wins over the style's.
    MutableXml style(R"(<style ghost-color="80112233"/>)");
    shared.mPredefinedStyles["ghosts"] = style.Root();
    for (const Case& c : cases) {
        table.params[0].value = c.value;
        auto slider = Journal<Ghost>(std::string(R"(<slider param="P0" )") + c.attributes + "/>");
        // A negative external value stands for no push at all, so the call is left out.
        if (c.external >= 0.0f)
            slider->SetExternalValue(0, c.external);
        const std::vector<std::string> lines = slider->PaintLines();
        EXPECT_EQ(lines, *c.line == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.line})
            << c.attributes;
    }
}

TEST_F(SliderGhost, APushRepaintsOnlyAGhostSlider)
{
    auto ghost = Journal<Ghost>(R"(<slider param="P0"/>)");
    ghost->SetExternalValue(0, 0.4f);
    EXPECT_EQ(ghost->lines, (std::vector<std::string>{"repaint"}));
    auto fader = Journal<Fader>(R"(<slider param="P0" fader-size="10"/>)");
    fader->SetExternalValue(0, 0.4f);
    EXPECT_TRUE(fader->lines.empty());
    // The fader stores the pushed value although it journals no repaint for it.
    EXPECT_FLOAT_EQ(fader->GetExternalValue(), 0.4f);
}

} // namespace
