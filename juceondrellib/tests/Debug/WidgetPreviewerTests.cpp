/*
 * Checks the live preview of a single widget, from the text steps that prepare its XML to the
 * component that ends up on screen. Styles are expanded, constants replaced and the bounds check
 * switched off first; then a builder obtained from the main GUI builds the result under a preview
 * root. The tests read the outcome from that builder's shared component table, or from the text
 * shown in the preview area when a build fails. A build replaces the one before it, so pointers to
 * built components are fetched again after each build.
 */
#include "Debug/MainGuiPresets.h"
#include "Debug/WidgetPreviewer.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::Debug::ExpandPredefinedStyle;
using Ondrel::JuceOndrelLib::Debug::InsertCheckBoundsOff;
using Ondrel::JuceOndrelLib::Debug::MainGuiFileName;
using OrvexTest::MainGui;
using Ondrel::JuceOndrelLib::Debug::WidgetPreviewer;

// The previewer is given the addresses of the main GUI and the preview area, so it is declared
// last: it is built after them and destroyed before them.
class Preview : public ::testing::Test {
protected:
    // The centred positions expected below are worked out from this size.
    Preview() { mPreview.setSize(300, 200); }
    DUI::SmartComponent* Built(const std::string& name)
    {
        // There may be no builder at all, which gives the same null as an unknown name. Fetching
        // it on each call matters, because a new build brings a new builder.
        DUI::UIBuilder* builder = mPreviewer.GetPreviewBuilder();
        if (builder == nullptr)
            return nullptr;
        const auto found = builder->GetShared().mComponents.find(name);
        return found == builder->GetShared().mComponents.end() ? nullptr : found->second;
    }

    MainGui mMain;
    DUI::SmartComponent mPreview{"Preview"};
    WidgetPreviewer mPreviewer{&mMain, &mPreview};
};

TEST(WidgetPreviewText, BoundsCheckIsSwitchedOffBeforeTheFirstClose)
{
    // The attribute goes in front of the first closing mark, be it "/>" or ">", so a child element
    // is left alone. Text without a closing mark comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"<smartcomponent title='a'/>", "<smartcomponent title='a' check-bounds=\"0\"/>"},
        {"<smartcomponent title='a'><label/></smartcomponent>",
         "<smartcomponent title='a' check-bounds=\"0\"><label/></smartcomponent>"},
        {"<smartcomponent title='a'", "<smartcomponent title='a'"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(InsertCheckBoundsOff(text), expected) << text;
}

TEST(WidgetPreviewText, StylesExpandWithTheirBasesAndACycleEnds)
{
    // The title "A:B" defines style A on top of base B. A's own attributes come first and those of
    // the base follow, which gives h before w. An unknown style expands to nothing.
    const std::vector<std::string> styles = {R"(<predefined-style title="B" w="5"/>)",
                                             R"(<predefined-style title="A:B" h="6"/>)"};
    EXPECT_EQ(ExpandPredefinedStyle("A", styles), R"( h="6" w="5")");
    EXPECT_EQ(ExpandPredefinedStyle("C", styles), "");

    // Two styles with the same title both contribute, in list order.
    const std::vector<std::string> twice = {R"(<predefined-style title="B" w="5"/>)",
                                            R"(<predefined-style title="B" h="7"/>)"};
    EXPECT_EQ(ExpandPredefinedStyle("B", twice), R"( w="5" h="7")");

    // A and B name each other as base, and S names itself. A style already used is not expanded
    // again, so each contributes its attributes once and the expansion ends.
    const std::vector<std::string> cycle = {R"(<predefined-style title="A:B" h="6"/>)",
                                            R"(<predefined-style title="B:A" w="5"/>)",
                                            R"(<predefined-style title="S:S" x="1"/>)"};
    EXPECT_EQ(ExpandPredefinedStyle("A", cycle), R"( h="6" w="5")");
    EXPECT_EQ(ExpandPredefinedStyle("S", cycle), R"( x="1")");
}

TEST_F(Preview, TheWidgetIsCentredWithoutBoundsCheckAndItsStylesInline)
{
    const std::string widget = R"(<smartcomponent title="a" x="10" y="20" w="30" h="40"/>)";
    mPreviewer.BuildPreview(widget, {}, {});
    DUI::SmartComponent* built = Built("a");
    ASSERT_NE(built, nullptr) << mPreviewer.GetPreviewBuilder()->GetLastError();
    EXPECT_EQ(built->getParentComponent(), &mPreviewer.GetPreviewRoot());
    EXPECT_EQ(mPreviewer.GetPreviewRoot().getParentComponent(), &mPreview);
    EXPECT_EQ(mPreviewer.GetPreviewRoot().getBounds(), mPreview.getLocalBounds());
    // Centred in 300 x 200: (300 - 30) / 2 = 135 and (200 - 40) / 2 = 80. The widget's own x of 10
    // and y of 20 play no part.
    EXPECT_EQ(built->getBounds(), juce::Rectangle<int>(135, 80, 30, 40));
    // The document text still has the widget's own x and y, so the centring is not part of this
    // text. PW and PH stay as names too.
    EXPECT_EQ(WidgetPreviewer::PreviewDocumentText(mPreviewer.ProcessWidgetText(widget, {}, {})),
              R"(<components title="GUI" x="0" y="0" w="PW" h="PH">)"
              R"(<smartcomponent title="a" x="10" y="20" w="30" h="40" check-bounds="0"/>)"
              R"(<smartcomponent title="Toolbar_bottom_BG" x="0" y="0" w="PW" h="PH" hide="1"/> </components>)");

    // A first attribute named x is no position to centre: it stays.
    mPreviewer.BuildPreview(R"(<smartcomponent x="7" title="b" y="9" w="10" h="10"/>)", {}, {});
    ASSERT_NE(Built("b"), nullptr);
    EXPECT_EQ(Built("b")->getX(), 7);
    // Here y is centred although x is not: (200 - 10) / 2 = 95.
    EXPECT_EQ(Built("b")->getY(), 95);

    const std::vector<std::string> styles = {R"(<predefined-style title="B" w="5"/>)",
                                             R"(<predefined-style title="A:B" h="6"/>)"};
    // The style reference is replaced by the expanded attributes, which bring their own leading
    // blank; hence the two blanks after the title.
    EXPECT_EQ(mPreviewer.ProcessWidgetText(R"(<smartcomponent title="c" predefined-style="A" x="0"/>)", styles, {}),
              R"(<smartcomponent title="c"  h="6" w="5" x="0" check-bounds="0"/>)");
    mPreviewer.BuildPreview(R"(<smartcomponent title="c" predefined-style="A" x="0" y="0"/>)", styles, {});
    ASSERT_NE(Built("c"), nullptr);
    // The widget gives no size itself, so 5 and 6 can only come from the inlined style and its
    // base.
    EXPECT_EQ(Built("c")->getWidth(), 5);
    EXPECT_EQ(Built("c")->getHeight(), 6);
}

TEST_F(Preview, NumericConstantsOfTheMainGuiAreSubstitutedExceptTheLayoutOnes)
{
    MainGui main("<double name='KNOB_M' value='36'/>"
                 "<double name='BIG' value='1000000'/>");
    WidgetPreviewer previewer(&main, &mPreview);
    // KNOB_M becomes 36, while PW, PXE, PH, PYE and FILL are kept as names. A name is also
    // replaced inside an expression, and a large value is written in exponent form: 1000000 turns
    // into 1e+06.
    EXPECT_EQ(previewer.ProcessWidgetText(R"(<a w="KNOB_M" h="PW/2" x="PXE" y="PH" d="FILL" e="BIG+PYE"/>)", {}, {}),
              R"(<a w="36" h="PW/2" x="PXE" y="PH" d="FILL" e="1e+06+PYE" check-bounds="0"/>)");
    // Variables of the loop the component was found in, in the main GUI's brace syntax.
    EXPECT_EQ(previewer.ProcessWidgetText(R"(<a title="k ${I}"/>)", {}, {{"I", "3"}}),
              R"(<a title="k 3" check-bounds="0"/>)");
}

TEST_F(Preview, EveryFailureShowsItsMessageInThePreview)
{
    // Empty text is not a failure: the build does nothing, so the earlier text stays and no
    // builder is asked for.
    mPreview.SetText("before");
    mPreviewer.BuildPreview("", {}, {});
    EXPECT_EQ(mPreview.GetText(), "before");
    EXPECT_EQ(mMain.created, 0);

    // A widget that is not closed is refused before the main GUI is asked for a builder, so the
    // count stays at 0.
    mPreviewer.BuildPreview("<smartcomponent title='a'", {}, {});
    EXPECT_NE(mPreview.GetText(), "");
    EXPECT_NE(mPreview.GetText(), "before");
    EXPECT_EQ(mMain.created, 0);

    mPreviewer.BuildPreview(R"(<nosuchwidget title="a" x="0" y="0"/>)", {}, {});
    EXPECT_EQ(mPreview.GetText(), WidgetPreviewer::kNotAvailableText);

    // The main GUI was built from this file long before. Emptying it now makes a valid widget fail
    // as well, so the file matters at the time of each preview, and the failed build leaves no
    // child in the preview root.
    mMain.Resources().Write(MainGuiFileName(), "");
    mPreviewer.BuildPreview(R"(<smartcomponent title="a" x="0" y="0" w="5" h="5"/>)", {}, {});
    EXPECT_EQ(mPreview.GetText(), WidgetPreviewer::kNotAvailableText);
    EXPECT_TRUE(mPreviewer.GetPreviewRoot().GetSmartChildren().empty());

    // This main GUI hands out no builder, which ends in the same message as a widget that cannot
    // be built.
    MainGui noBuilder("", false);
    WidgetPreviewer previewer(&noBuilder, &mPreview);
    previewer.BuildPreview(R"(<smartcomponent title="a" x="0" y="0" w="5" h="5"/>)", {}, {});
    EXPECT_EQ(mPreview.GetText(), WidgetPreviewer::kNotAvailableText);
}

TEST_F(Preview, EachBuildReplacesThePreviousPreview)
{
    mPreviewer.BuildPreview(R"(<smartcomponent title="a" x="0" y="0" w="5" h="5"/>)", {}, {});
    ASSERT_NE(Built("a"), nullptr);
    mPreviewer.BuildPreview(R"(<smartcomponent title="b" x="0" y="0" w="5" h="5"/>)", {}, {});
    // The lookup goes to the newest builder, whose table knows only the second widget.
    EXPECT_EQ(Built("a"), nullptr);
    ASSERT_NE(Built("b"), nullptr);
    // One builder is taken for each build; none is reused.
    EXPECT_EQ(mMain.created, 2);
    EXPECT_EQ(mPreviewer.GetPreviewRoot().getNumChildComponents(), 2); // the widget and the hidden toolbar background
    EXPECT_EQ(mPreview.GetText(), "");
}

} // namespace
