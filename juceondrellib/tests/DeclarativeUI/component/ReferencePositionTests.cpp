// Components placed next to a reference component.
#include "DeclarativeUI/component/ReferencePosition.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::MutableXml;

// Two-letter codes add up in either order: LITO and TOLI are both 16 + 1 = 17. A leading C adds
// nothing, so CRO equals RO, and text after the second code is ignored, as in TOLIxx. The text 0
// has a code of its own, 128.
TEST(ReferencePosition, AlignmentTexts)
{
    const std::vector<std::pair<std::string, int>> codes{{"C", 0},   {"CC", 0},   {"TO", 1},  {"TX", 2},
                                                         {"BO", 3},  {"BI", 4},   {"LO", 8},  {"LI", 16},
                                                         {"RI", 24}, {"RO", 32},  {"LITO", 17}, {"TOLIxx", 17},
                                                         {"0", 128}, {"CRO", 32}};
    for (const auto& [text, code] : codes)
        EXPECT_EQ(ReferencePosition::ParseAlignment(text), code) << text;
    // The message quotes the piece that failed: only XO for TOXO, whose first code is good, but
    // the whole text for TOL and CX.
    const std::vector<std::pair<std::string, std::string>> errors{
        {"X", "\"X\""}, {"TOL", "\"TOL\""}, {"XO", "\"XO\""}, {"", "\"\""}, {"TOXO", "\"XO\""}, {"CX", "\"CX\""}};
    for (const auto& [text, quoted] : errors)
        EXPECT_EQ(CExceptionMessage([&] { ReferencePosition::ParseAlignment(text); }),
                  "bad alignment syntax for reference position: " + quoted)
            << text;
}

// A parent 200 x 100 holding the reference R at (50, 40, 40, 20) and the component N (20 x 10).
class ReferencePositionTest : public ::testing::Test {
protected:
    ReferencePositionTest()
    {
        mParent.setBounds(0, 0, 200, 100);
        mParent.addAndMakeVisible(mReference);
        mParent.addAndMakeVisible(mComponent);
        mReference.setBounds(50, 40, 40, 20);
        mComponent.setBounds(0, 0, 20, 10);
    }

    // Reads the element, then registers the reference by hand, since placement looks it up in
    // references under currentReference.
    ReferencePosition Read(const std::string& element)
    {
        MutableXml xml(element);
        ReferencePosition position;
        position.ReadFromXml(xml.Root(), nullptr, "N", mShared);
        position.references["R"] = &mReference;
        position.currentReference = "R";
        return position;
    }
    // Reading happens inside the lambda too, so errors of the parse and of the placement are both
    // reported.
    std::string InitError(const std::string& element)
    {
        return CExceptionMessage([&] {
            ReferencePosition position = Read(element);
            position.InitRefPosition(mComponent);
        });
    }

    SShared mShared;
    SmartComponent mParent{"P"};
    SmartComponent mReference{"R"};
    SmartComponent mComponent{"N"};
};

TEST_F(ReferencePositionTest, AlignedPlacementsAreClampedIntoTheParent)
{
    ReferencePosition below = Read("<p rf-alignment='BO' rf-padding-alignment='4'/>");
    EXPECT_EQ(below.paddingX, 4);
    below.InitRefPosition(mComponent);
    // After InitRefPosition the position is a fraction of the parent's size, hence the factors.
    // The padding pulls the component back over the reference: 40 + 20 - 4 = 56, stored as 0.56.
    // Across, it is centred: 50 + 10 = 60, stored as 0.3.
    EXPECT_FLOAT_EQ(below.rfY * 100.0f, 40.0f + 20.0f - 4.0f);
    EXPECT_FLOAT_EQ(below.rfX * 200.0f, 50.0f + (40.0f - 20.0f) * 0.5f);
    EXPECT_FALSE(below.absolute);

    // Above a reference at y 2 the component would start at 2 - 10 = -8, so it is held at 0.
    // ComputeAlignedPosition leaves pixels, not fractions.
    mReference.setBounds(50, 2, 40, 20);
    ReferencePosition above = Read("<p rf-alignment='TO'/>");
    above.ComputeAlignedPosition(mComponent);
    EXPECT_FLOAT_EQ(above.rfY, 0.0f);
    mReference.setBounds(50, 95, 40, 20);
    ReferencePosition beyond = Read("<p rf-alignment='BO'/>");
    beyond.ComputeAlignedPosition(mComponent);
    // Below the reference would be 95 + 20 = 115; the lowest place that fits is 100 - 10 = 90.
    EXPECT_FLOAT_EQ(beyond.rfY, 90.0f);

    // Nothing happens without a reference.
    ReferencePosition none = Read("<p rf-alignment='BO'/>");
    none.currentReference = "missing";
    none.InitRefPosition(mComponent);
    // -1 is the mark of a coordinate not set yet.
    EXPECT_FLOAT_EQ(none.rfY, -1.0f);
}

TEST_F(ReferencePositionTest, CoordinatesDefaultsAndChecks)
{
    // Neither alignment nor coordinates: right above the reference, left edges aligned.
    ReferencePosition plain = Read("<p/>");
    plain.InitRefPosition(mComponent);
    EXPECT_FLOAT_EQ(plain.rfX * 200.0f, 50.0f);
    // 40 less the component's height of 10.
    EXPECT_FLOAT_EQ(plain.rfY * 100.0f, 30.0f);
    EXPECT_TRUE(plain.changeCompPos);

    ReferencePosition fixed = Read("<p rf-x='10' rf-y='20' rf-change-comp-pos='0'/>");
    fixed.InitRefPosition(mComponent);
    EXPECT_TRUE(fixed.absolute);
    EXPECT_FALSE(fixed.changeCompPos);
    // 10 pixels of a parent 200 wide.
    EXPECT_FLOAT_EQ(fixed.rfX, 0.05f);

    // One coordinate without the other is an error, and the message shows the -1 of the missing
    // one.
    EXPECT_EQ(InitError("<p rf-x='10'/>"), "Component not well positionned - y:-1.000000");
    EXPECT_EQ(InitError("<p rf-y='10'/>"), "Component not well positionned - x:-1.000000");
    // 190 + 20 goes past the width of 200, while 180 + 20 just reaches it and is accepted. Given
    // coordinates are refused when they don't fit, whereas aligned ones are clamped.
    EXPECT_EQ(InitError("<p rf-x='190' rf-y='0'/>"), "Component too large - x:190.000000 w:20 pw:200 for component R");
    EXPECT_EQ(InitError("<p rf-x='180' rf-y='0'/>"), "(no exception)");
    EXPECT_EQ(InitError("<p rf-x='0' rf-y='95'/>"), "Component too high - y:95.000000 h:10 ph:100 for component R");
    EXPECT_EQ(InitError("<p rf-x='10' rf-alignment='TO'/>"), "N : rf-alignment is not compatible with rf-{x|y}[-rel]");
    // Alignment 0 is the exception that may stand beside a coordinate.
    EXPECT_EQ(Read("<p rf-x='10' rf-alignment='0'/>").alignment, 128);
    // Only the start of the message is compared: rfind at position 0 is a test for a prefix.
    EXPECT_EQ(InitError("<p rf-change-comp-pos='maybe'/>").rfind("Invalid argument for attribute", 0), 0u);
}

TEST_F(ReferencePositionTest, OldNamesStillWorkWithAWarning)
{
    GuiLogRecorder log;
    ReferencePosition old = Read("<p custom-comp-x='12' padding-around-comp='3' custom-comp-placement='0'/>");
    EXPECT_FLOAT_EQ(old.rfX, 12.0f);
    EXPECT_EQ(old.paddingX, 3);
    EXPECT_EQ(log.CountGui("warning", "Old xml parameter used for component N: replace custom-comp-x by rf-x"), 1u);
    // The old relative value turns into a centred alignment with a padding, rounded and not cut:
    // 2.6 gives 3.
    ReferencePosition relative = Read("<p custom-comp-x-rel='2.6'/>");
    EXPECT_EQ(relative.alignment, 0);
    EXPECT_EQ(relative.paddingX, 3);
    EXPECT_EQ(log.CountGui("warning", "Old xml parameter used for component N: replace custom-comp-x-rel by "
                                      "alignment and padding."),
              1u);
}

} // namespace
