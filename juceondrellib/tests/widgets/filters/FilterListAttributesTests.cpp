// The filter list's attribute record: defaults, the style fallback, the
// readers of each kind and the errors.
#include "FilterListTestSupport.h"
#include "GuiTestSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;

// Runs the attribute parser on single elements without building a GUI; styles are put straight
// into the shared table.
class FilterListAttributesTest : public ::testing::Test {
protected:
    // The document is stored before its root is read, so the element stays valid during the call
    // and after it.
    OJ::SimpleFilledComponent::SFilledComponentData Parse(const std::string& attributes)
    {
        mDocuments.push_back(xml_tools::ParseString("<simplefilledcomponent " + attributes + "/>", false));
        return OJ::ParseSimpleFilledComponentAttributes(mDocuments.back()->Root(), mBench.Shared());
    }
    // The style is found by its key in the table, so the tag name used here does not matter. It
    // must be added before the Parse call that names it.
    void AddStyle(const std::string& name, const std::string& attributes)
    {
        mDocuments.push_back(xml_tools::ParseString("<style " + attributes + "/>", false));
        mBench.Shared().mPredefinedStyles[name] = mDocuments.back()->Root();
    }
    ButtonBench mBench;
    // Keeps the parsed documents alive for the whole test, because the style table refers to their
    // root elements.
    std::vector<std::unique_ptr<xml_tools::XmlDocument>> mDocuments;
};

TEST_F(FilterListAttributesTest, OnlyTheItemHeightGivesTheDefaults)
{
    const auto d = Parse("item-h='20'");
    EXPECT_EQ(d.mItemH, 20);
    EXPECT_EQ(d.mElemByRow, 0) << "the flow layout";
    EXPECT_EQ(d.mMaxRows, 0) << "no paging";
    EXPECT_EQ(d.mNotMatching, OJ::SimpleFilledComponent::kObscure);
    EXPECT_EQ(d.mImageType, "png");
    EXPECT_FLOAT_EQ(d.mHighlightAlpha, 0.6f);
    EXPECT_FLOAT_EQ(d.mTitleFontsizeRatio, 1.0f);
    // JUCE's centred justification: 4 for horizontally centred plus 32 for vertically centred.
    EXPECT_EQ(d.mTitleJustification, 36);
    EXPECT_TRUE(d.mMultipleSelection && d.mMultipleSelectionUsingCommand && d.mCloseOnClick);
    EXPECT_FALSE(d.mLastElement || d.mSeparator || d.mCross || d.mPreviewPanel || d.mAdaptToChildrenWidth);
    EXPECT_EQ(d.mItemBgColour, OJ::kUnsetColour);

    // A list without items yet has no first index, hence -1, and still reserves one row of 20.
    OJ::SimpleFilledComponent list("list", d);
    EXPECT_EQ(list.GetFirstIndex(), -1);
    EXPECT_TRUE(list.IsShowingAll());
    EXPECT_EQ(list.getHeight(), 20) << "as high as one item";
}

TEST_F(FilterListAttributesTest, TheStyleAppliesWhereTheElementIsSilent)
{
    // The padding is set here and on the element, so one parse shows both rules: 7 wins over 3,
    // and the other values come from the style.
    AddStyle("chips", "elem-by-row='4' padding='3' item-bg-color='ff102030' image-path='img/'");
    const auto d = Parse("item-h='20' predefined-style='chips' padding='7'");
    EXPECT_EQ(d.mElemByRow, 4);
    EXPECT_EQ(d.mPadding, 7) << "the element's own value";
    EXPECT_EQ(d.mItemBgColour, juce::Colour(0xff102030u));
    EXPECT_EQ(d.mImagePath, "img/");
}

TEST_F(FilterListAttributesTest, EachReaderTakesItsOwnForm)
{
    // A word in the wrong case is not an error; it falls back to the default, obscure.
    EXPECT_EQ(Parse("item-h='20' not-matching='HIDE'").mNotMatching, OJ::SimpleFilledComponent::kObscure)
        << "the comparison is exact";
    EXPECT_EQ(Parse("item-h='20' not-matching='hide'").mNotMatching, OJ::SimpleFilledComponent::kHide);
    EXPECT_EQ(Parse("item-h='20' not-matching='show'").mNotMatching, OJ::SimpleFilledComponent::kShow);

    // The name is read only when last-element is on, and it may then be left out, which gives an
    // empty name.
    const auto last = Parse("item-h='20' last-element='1'");
    EXPECT_TRUE(last.mLastElement);
    EXPECT_EQ(last.mLastElementName, "");
    EXPECT_EQ(Parse("item-h='20' last-element='1' last-element-name='More'").mLastElementName, "More");
    const auto nameOnly = Parse("item-h='20' last-element-name='More'");
    EXPECT_FALSE(nameOnly.mLastElement);
    EXPECT_EQ(nameOnly.mLastElementName, "") << "ignored without last-element";

    // Read as a number that must be above zero: 0.5 is on, so it is not cut to an integer first,
    // and -1 is off although it is not zero.
    for (const auto& [value, expected] : {std::pair{"0.5", true}, std::pair{"0", false}, std::pair{"-1", false}})
        EXPECT_EQ(Parse(std::string("item-h='20' separator='") + value + "'").mSeparator, expected) << value;

    // The column count is evaluated as an expression, 2 * 3 = 6, while the ellipsis length takes
    // just the leading digits of "12abc".
    EXPECT_EQ(Parse("item-h='20' elem-by-row='2*3' nb-char-before-ellipsize='12abc'").mElemByRow, 6);
    EXPECT_EQ(Parse("item-h='20' nb-char-before-ellipsize='12abc'").mNbCharBeforeEllipsize, 12);
    // JUCE's flags for left (1) and top (8) added together.
    EXPECT_EQ(Parse("item-h='20' title-justification='lt'").mTitleJustification, 9);
    EXPECT_TRUE(Parse("item-h='20' bottom-padding='true'").mBottomPadding);
}

TEST_F(FilterListAttributesTest, BoundsTextsBecomeFourNumbersOrNothing)
{
    struct Case {
        const char* text;
        std::vector<int> bounds;
    };
    // Empty fields are skipped before counting, so ",5,,6,7,8" still gives four numbers. Three or
    // five numbers give an empty list, not a shortened or padded one.
    for (const Case& c : {Case{"0,20,100,14", {0, 20, 100, 14}}, Case{"0,20,100", {}}, Case{"", {}},
                          Case{"1,2,3,4,5", {}}, Case{",5,,6,7,8", {5, 6, 7, 8}}}) {
        OJ::SimpleFilledComponent list("list", Parse(std::string("item-h='20' title-bounds='") + c.text +
                                                     "' element-bounds='" + c.text + "'"));
        EXPECT_EQ(list.GetTitleBounds(), c.bounds) << c.text;
        EXPECT_EQ(list.GetElementBounds(), c.bounds) << c.text;
    }
    // The count of four is right here, so the conversion is tried and its exception reaches the
    // caller.
    EXPECT_THROW(OJ::SimpleFilledComponent("list", Parse("item-h='20' title-bounds='a,b,c,d'")), std::invalid_argument);
}

TEST_F(FilterListAttributesTest, ErrorsNameTheirAttribute)
{
    // The item height is the one attribute without a default.
    EXPECT_EQ(CExceptionMessage([&] { Parse("elem-by-row='3'"); }), "Attribute (item-h) required not defined");
    // The first value is above the largest float, about 3.4e38, and the second above the largest
    // 32-bit int, 2147483647.
    for (const char* attribute : {"highlight-alpha='1000000000000000000000000000000000000000'", "item-border-thickness='3000000000'"}) {
        const std::string message = CExceptionMessage([&] { Parse(std::string("item-h='20' ") + attribute); });
        // The expected name is the text before the equals sign, so each message must name the
        // attribute that caused it.
        const std::string name = std::string(attribute).substr(0, std::string(attribute).find('='));
        EXPECT_NE(message.find("attribute " + name + " too big"), std::string::npos) << message;
    }
    EXPECT_THROW(Parse("item-h='20' dynamic-width='maybe'"), std::exception);
    // An unknown style is an error, even though the element itself has all it needs.
    EXPECT_EQ(CExceptionMessage([&] { Parse("item-h='20' predefined-style='Missing'"); }), "Style Missing not existing");
}

} // namespace
