// The digit-image display: which frames a value or a value text shows and
// where the point goes, where each image is drawn, and the view built from
// XML on a generated 13-frame strip.
#include "PaintProbe.h"
#include "widgets/sliders/SliderFactoryFixture.h"
#include "widgets/sliders/views/ImageTextSlider.h"

#include <gtest/gtest.h>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

constexpr int B = DigitRow::kBlankFrame;
constexpr int M = DigitRow::kMinusFrame;
// The frame of digit n.
constexpr int D(int n) { return n + 1; }

TEST(DigitRow, ValuesAndTexts)
{
    struct Case {
        const char* what;
        double value;      // used without a text
        const char* text;  // a discrete parameter's text
        DigitRow::Settings settings;
        std::vector<int> frames;
        bool point;
        long long d;
    };
    const DigitRow::Settings defaults;
    DigitRow::Settings unsignedDigits;
    unsignedDigits.signedDigits = false;
    DigitRow::Settings four;
    four.digits = 4;
    four.floatPrecision = 2;
    DigitRow::Settings none;
    none.digits = 0;
    DigitRow::Settings plainZero;
    plainZero.zeroWithMinusSign = false;
    const Case cases[] = {
        {"12.5", 12.5, nullptr, defaults, {B, D(1), D(3)}, false, 0},
        {"1.25", 1.25, nullptr, defaults, {B, D(1), D(3)}, true, 2},
        {"-1.25", -1.25, nullptr, defaults, {M, D(1), D(3)}, true, 2},
        {"0", 0.0, nullptr, defaults, {B, M, B}, false, 0},
        {"0.004", 0.004, nullptr, defaults, {B, D(0), D(0)}, true, 2},
        // At most two digits beside the sign position: the leading ones.
        {"12345", 12345.0, nullptr, defaults, {B, D(1), D(2)}, false, 0},
        {"unsigned -1.25", -1.25, nullptr, unsignedDigits, {D(1), D(2), D(5)}, true, 1},
        {"4 digits, 2 decimals", 3.14159, nullptr, four, {B, D(3), D(1), D(4)}, true, 2},
        {"no positions", 12.0, nullptr, none, {}, false, 0},
        {"zero without the minus", 0.0, nullptr, plainZero, {B, D(0), D(0)}, true, 2},
        {"text 7", 0, "7", defaults, {B, B, D(7)}, false, 0},
        {"text 0", 0, "0", defaults, {B, M, B}, false, 0},
        {"text -2", 0, "-2", defaults, {B, M, D(2)}, false, 0},
        {"empty text", 0, "", defaults, {}, false, 0},
    };
    for (const Case& c : cases) {
        const DigitRow row = c.text != nullptr ? DigitRow::FromText(c.text, c.settings)
                                               : DigitRow::FromValue(c.value, c.settings);
        EXPECT_EQ(row.Frames(), c.frames) << c.what << " (text " << row.Text() << ")";
        EXPECT_EQ(row.HasPoint(), c.point) << c.what;
        if (c.point) {
            EXPECT_EQ(row.PointPosition(), c.d) << c.what;
        }
    }
}

TEST(DigitRow, PlacesOnTheSlider)
{
    // 100 x 40, spacing 0.85: span 85 from x 7; images drawn 20 wide (10 x 20 at the full height).
    for (const auto& [i, x] : {std::pair{0u, 7}, std::pair{1u, 39}, std::pair{2u, 72}})
        EXPECT_EQ(ImageTextSlider::DigitArea(100, 40, 0.85f, 1.0f, 3, i, 10, 20), juce::Rectangle<int>(x, 0, 20, 40));
    // A point drawn 10 wide with d = 2: centred on the boundary at two thirds.
    EXPECT_EQ(ImageTextSlider::PointArea(100, 40, 0.85f, 1.0f, 3, 2, 5, 20), juce::Rectangle<int>(58, 0, 10, 40));
    // Half the height, vertically centred.
    EXPECT_EQ(ImageTextSlider::DigitArea(100, 40, 0.85f, 0.5f, 3, 0, 10, 20), juce::Rectangle<int>(7, 10, 10, 20));
    // One position: its image in the middle of the span.
    EXPECT_EQ(ImageTextSlider::DigitArea(100, 40, 0.85f, 1.0f, 1, 0, 10, 20), juce::Rectangle<int>(39, 0, 20, 40));
}

class ImageTextView : public SliderFactoryFixture {
protected:
    // 13 frames of 10 x 20: digit n in grey level 10 n, minus red, blank transparent, point blue.
    std::string DigitStrip()
    {
        std::vector<std::string> frames;
        for (int n = 0; n < 10; ++n)
            frames.push_back(EncodePng(10, 20, Digit(n)));
        frames.push_back(EncodePng(10, 20, juce::Colours::red));
        frames.push_back(EncodePng(10, 20, juce::Colours::transparentBlack));
        frames.push_back(EncodePng(10, 20, juce::Colours::blue));
        mResources.Write("digits.astr", EncodeStrip(10, 20, frames));
        return mResources.Write("digits.png", frames.front());
    }
    static juce::Colour Digit(int n) { return juce::Colour::greyLevel(static_cast<float>(10 * n + 100) / 255.0f); }
};

TEST_F(ImageTextView, DrawsTheRowFromTheStrip)
{
    const std::string strip = DigitStrip();
    mTable.params[2].mapping = LinearMapping(-10.0f, 10.0f);
    mTable.params[2].value = 0.5625f; // 1.25
    auto slider = Build(R"(<slider view="imagetextslider" param="Cutoff" image=")" + strip + R"("/>)");
    slider->setBounds(0, 0, 100, 40);
    slider->UpdateAfterChildrenLoading();
    auto& view = dynamic_cast<ImageTextSlider&>(*slider);
    EXPECT_FLOAT_EQ(view.mDigitHeightRatio, 0.5f); // the minus frame's height at the first size
    EXPECT_EQ(view.CurrentRow().Frames(), (std::vector<int>{B, D(1), D(3)}));
    EXPECT_NE(view.GetAttributesMap().Find("image-nb"), nullptr); // the image slider's entries

    PaintProbe probe(100, 40, juce::Colours::transparentBlack, "digits");
    probe.PaintComponent(*slider);
    probe.Save("1.25");
    // Images 10 x 20 at x 7, 44 and 82 (span 85 - 10 over two steps), y 10; the point at 7 + 56 - 5.
    EXPECT_EQ(probe.At(10, 20).getAlpha(), 0);
    EXPECT_TRUE(NearColour(probe.At(48, 20), Digit(1), 2));
    EXPECT_TRUE(NearColour(probe.At(86, 20), Digit(3), 2));
    EXPECT_TRUE(NearColour(probe.At(63, 20), juce::Colours::blue, 2));
    EXPECT_EQ(probe.At(48, 5).getAlpha(), 0);

    // A discrete parameter shows its value text.
    mTable.params[2].items = {"-2", "0", "7"};
    mTable.params[2].value = 0.0f;
    EXPECT_EQ(view.CurrentRow().Frames(), (std::vector<int>{B, M, D(2)}));
}

TEST_F(ImageTextView, ReadsItsAttributesAndFails)
{
    const std::string strip = DigitStrip();
    auto slider = Build(R"(<slider view="imagetextslider" param="Cutoff" image=")" + strip +
                        R"(" nb-digits="5" signed-digits="0" display-zero-with-minus-sign="false" float-precision="2"
                           image-horizontal-spacing="0.5"/>)");
    const auto& view = dynamic_cast<const ImageTextSlider&>(*slider);
    EXPECT_EQ(view.mDigits.digits, 5u);
    EXPECT_FALSE(view.mDigits.signedDigits);
    EXPECT_FALSE(view.mDigits.zeroWithMinusSign);
    EXPECT_EQ(view.mDigits.floatPrecision, 2);
    EXPECT_FLOAT_EQ(view.mHorizontalSpacing, 0.5f);

    EXPECT_EQ(Error(R"(<slider view="imagetextslider" param="Cutoff"/>)"), "s: Attribute (image) required not defined");
    EXPECT_EQ(Error(R"(<slider view="imagetextslider" param="Cutoff" image="nothere.png"/>)"),
              "Can't find image strip nothere.png for slider s");
    EXPECT_NE(Error(R"(<slider view="imagetextslider" param="Cutoff" image=")" + strip + R"(" nb-digits="65"/>)"), "");
}

} // namespace
