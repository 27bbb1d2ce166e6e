// The function editor's attributes: defaults, node before style, the
// selected fill following "point-color", and the feedback types.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "widgets/sequencers/FunctionEditorAttributes.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FunctionEditorAttributes;

// Reads the attributes from an element built on the spot. They are spliced into the XML as they
// stand, so the caller has to quote their values, and a style they name has to be in the bench's
// shared data beforehand.
FunctionEditorAttributes Read(ButtonBench& bench, const std::string& attributes)
{
    auto node = xml_tools::ParseString("<paramdata-functioneditor title='f' " + attributes + "/>", false);
    FunctionEditorAttributes read;
    read.ReadFunctionEditorAttributes(node->Root(), bench.Shared());
    return read;
}

TEST(FunctionEditorAttributes, DefaultsAndTheSelectedFillFollowingThePointColour)
{
    ButtonBench bench;
    const FunctionEditorAttributes defaults = Read(bench, "");
    EXPECT_TRUE(defaults.mEdgeContinuity);
    EXPECT_EQ(defaults.mPointSize, 40);
    EXPECT_EQ(defaults.mSegmentHandleSize, 30);
    EXPECT_EQ(defaults.mPointsLimit, 32u);
    EXPECT_FLOAT_EQ(defaults.mMaxTension, 1000.0f);
    // A negative width stands for none given; the editor then works one out itself, 40 when it is
    // 400 pixels wide.
    EXPECT_FLOAT_EQ(defaults.mFeedbackWidth, -1.0f);
    EXPECT_EQ(defaults.mPointSpecificColour, juce::Colour(0xFF7FFF00));
    EXPECT_EQ(defaults.mGridColour, juce::Colour(0xFFD3D3D3));
    EXPECT_EQ(defaults.mCurveColour, juce::Colour(0xFFFF0000));
    EXPECT_EQ(defaults.mFeedbackType, FunctionEditorAttributes::kSmoothScanner);
    EXPECT_FLOAT_EQ(defaults.mPinSize, 0.07f) << "the looper pins' attributes come along";

    const FunctionEditorAttributes coloured = Read(bench, "point-color='FF112233'");
    EXPECT_EQ(coloured.mSelectedFillPointColour, juce::Colour(0xFF112233));
    // Given explicitly, the selected fill no longer follows the point colour.
    const FunctionEditorAttributes both = Read(bench, "point-color='FF112233' selected-fill-point-color='FF445566'");
    EXPECT_EQ(both.mSelectedFillPointColour, juce::Colour(0xFF445566));
}

TEST(FunctionEditorAttributes, NodeBeforeStyle)
{
    ButtonBench bench;
    auto style = xml_tools::ParseString(
        "<style points-limit='16' edge-continuity='0' midi-curve='1' preset-folder='Styled' pin-size='0.1'/>", false);
    bench.Shared().mPredefinedStyles["S"] = style->Root();
    // The points limit is set on both sides, and the node's 8 beats the style's 16. Attributes
    // that only the style has still arrive, down to the looper pins' size, and the maximum tension
    // comes from the node alone.
    const FunctionEditorAttributes read = Read(bench, "predefined-style='S' points-limit='8' max-tension='300'");
    EXPECT_EQ(read.mPointsLimit, 8u);
    EXPECT_FALSE(read.mEdgeContinuity);
    EXPECT_TRUE(read.mMidiCurve);
    EXPECT_FLOAT_EQ(read.mMaxTension, 300.0f);
    EXPECT_EQ(read.mPresetFolder, "Styled");
    EXPECT_FLOAT_EQ(read.mPinSize, 0.1f);
}

TEST(FunctionEditorAttributes, FeedbackTypes)
{
    ButtonBench bench;
    struct Case {
        const char* text;
        int type;
    };
    // An empty value counts as the smooth scanner, not as an unknown type.
    for (const Case& c : {Case{"", 0}, Case{"smooth-scanner", 0}, Case{"hard-scanner", 1}, Case{"vertical-bar", 2},
                          Case{"point", 3}})
        EXPECT_EQ(Read(bench, std::string("feedback-type='") + c.text + "'").mFeedbackType, c.type) << c.text;
    EXPECT_EQ(Read(bench, "feedback-type='point' feedback-point-size='12'").mFeedbackPointSize, 12);
    // 35 is the size that stays when the attribute is ignored.
    EXPECT_EQ(Read(bench, "feedback-type='vertical-bar' feedback-point-size='12'").mFeedbackPointSize, 35)
        << "read only for the point type";
    // Names are compared with their case: "point" is a type, "Point" is an error that quotes the
    // text as given.
    EXPECT_EQ(CExceptionMessage([&] { Read(bench, "feedback-type='Point'"); }),
              "[FunctionEditor] Unknown feedback type Point");
}

} // namespace
