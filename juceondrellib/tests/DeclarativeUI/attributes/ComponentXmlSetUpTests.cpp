// A component configured from its GUI XML element.
#include "DeclarativeUI/attributes/GetSmartComponentAttribute.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GuiFixtures.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::MutableXml;

// A parent as the builder leaves it: named "P", with the per-component constants reset.
class ComponentSetUpTest : public ::testing::Test {
protected:
    ComponentSetUpTest() { mParent.setBounds(0, 0, 300, 200); }

    // Builds "N" (or name) from the element text inside the parent; kept as the parent's next smart child.
    SmartComponent& Build(const std::string& element, const std::string& name = "N")
    {
        mDocuments.push_back(std::make_unique<MutableXml>(element));
        auto component = std::make_unique<SmartComponent>(name);
        mParent.addAndMakeVisible(*component);
        for (const char* constant : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
            mShared.mNumericConstants[constant] = 0.0;
        mPending = std::move(component);
        GetSmartComponentAttribute(mDocuments.back()->Root(), *mPending, mShared);
        return *mPending;
    }
    // Hands the last built component to the parent as its last added child.
    void Keep() { mParent.AddSmartChild(std::move(mPending)); }

    std::string Error(const std::string& element)
    {
        return CExceptionMessage([&] { Build(element); });
    }

    SmartComponent mParent{"P"};
    SShared mShared;
    std::vector<std::unique_ptr<MutableXml>> mDocuments;
    std::unique_ptr<SmartComponent> mPending;
};

TEST_F(ComponentSetUpTest, PositionAndSizeFormulas)
{
    EXPECT_EQ(Build("<c x='10.9' y='0' w='50' h='20'/>").getBounds(), juce::Rectangle<int>(10, 0, 50, 20));
    EXPECT_EQ(Build("<c center-x='PW/2' y='0' w='100' h='20'/>").getX(), 100);
    EXPECT_EQ(Build("<c center-x='PW/2' y='0' w='FILL' h='20'/>").getBounds(), juce::Rectangle<int>(0, 0, 300, 20));
    EXPECT_EQ(Build("<c x='PW-20' y='0' w='FILL' h='FILL'/>").getBounds(), juce::Rectangle<int>(280, 0, 20, 200));
    EXPECT_EQ(Build("<c x='0' center-y='PH/2' w='10' h='40'/>").getY(), 80);
    EXPECT_EQ(mShared.mNumericConstants.count("THIS_W"), 0u);
    EXPECT_EQ(mShared.mNumericConstants.count("THIS_H"), 0u);

    // The second child follows the first with only offset-y.
    Build("<c x='20' y='30' w='40' h='10'/>", "first");
    Keep();
    EXPECT_EQ(Build("<c offset-y='5'/>", "second").getBounds(), juce::Rectangle<int>(20, 45, 40, 10));
    Keep();
    EXPECT_EQ(Build("<c offset-x='2' w='7'/>", "third").getBounds(), juce::Rectangle<int>(62, 45, 7, 10));
    EXPECT_DOUBLE_EQ(mShared.mNumericConstants.at("PXC"), 40.0);
}

TEST_F(ComponentSetUpTest, SizesFromImages)
{
    ResourceFolderFixture resources;
    resources.Write("img40x20.png", EncodePng(40, 20, juce::Colours::red));
    EXPECT_EQ(Build("<c bg-image='img40x20.png' x='0' y='0'/>").getBounds(), juce::Rectangle<int>(0, 0, 40, 20));
    EXPECT_EQ(Build("<c bg-image='img40x20.png' x='0' y='0' w='80' h='scale'/>").getBounds(),
              juce::Rectangle<int>(0, 0, 80, 40));
    EXPECT_EQ(Build("<c bg-image='img40x20.png' x='0' y='0' w='scale' h='10'/>").getBounds(),
              juce::Rectangle<int>(0, 0, 20, 10));
    EXPECT_EQ(Build("<c bg-image='img40x20.png' x='0' y='0'/>").GetImagePathForKey("bg-image-hover"),
              resources.Path() + "img40x20.png");
    EXPECT_EQ(Error("<c bg-image='img40x20.png' x='0' y='0' w='scale' h='scale'/>"),
              "N: can't use 'scale' for both w and h.");
    EXPECT_EQ(Error("<c bg-image='NO_IMAGE' x='0' y='0' h='5'/>"), "N: Attribute (w) required not defined");
    EXPECT_EQ(Error("<c bg-image='missing.png' x='0' y='0' w='5' h='5'/>"),
              "Can't find background image missing.png for component N");
    EXPECT_EQ(Error("<c x='0' y='0' w='5' h='scale'/>"),
              "N: 'scale' is available only when using an image to deduce the size.");
}

TEST_F(ComponentSetUpTest, PlacementErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<c y='0' w='5' h='5'/>", "N: Attribute (x) required not defined"},
        {"<c x='0' w='5' h='5'/>", "N: Attribute (y) required not defined"},
        // Without an image the default size is the component's own (0 here).
        {"<c x='0' y='0' h='5'/>", "Width is negative or null for component N (w=0.000000)"},
        {"<c x='0' y='0' w='0' h='5'/>", "Width is negative or null for component N (w=0.000000)"},
        {"<c x='0' y='0' w='0' h='0'/>", "Height is negative or null for component N (h=0.000000)"},
        {"<c x='-3' y='0' w='5' h='5'/>", "Position X is negative for component N (x=-3.000000)"},
        {"<c x='0' y='-1.5' w='5' h='5'/>", "Position Y is negative for component N (y=-1.500000)"},
        {"<c x='290' y='0' w='20' h='5'/>",
         "Horizontal Bounds Failure: N (x:290.000000,w:20.000000,right:310.000000) Parent : P (w:300)\n"},
        {"<c x='0' y='190' w='5' h='20'/>",
         "Vertical Bounds Failure: N (y:190.000000,h:20.000000,bot:210.000000) Parent : P (h:200)\n"},
        {"<c x='0' y='0' w='5' h='5' using-scale='1' using-desktop-scale='1'/>",
         "N: Can't use both 'using-scale' and 'using-desktop-scale'"},
        {"<c x='0' y='0' w='5' h='5' excluded-region='1,2,3'/>",
         "Excluded region must explicit x, y, w & h coordinates for component N"},
        {"<c x='0' y='0' w='5' h='5' extend-painting-bounds-by='1,2'/>",
         "Extended painting bounds must explicit l, t, r & b offsets for component N"},
        {"<c x='0' y='0' w='5' h='5' clip-children='1' excluded-region='0,0,1,1'/>",
         "N: excluded-region and clip-children are incompatible"},
        {"<c x='0' y='0' w='5' h='5' popup-position='10, 4'/>",
         "x and y position for popup must be integers for component N"},
        {"<c x='0' y='0' w='5' h='5' popup-position='7'/>",
         "Poupup position must be defined as a string \"x,y\" for component N"},
        {"<c x='0' y='0' w='5' h='5' popup-position='1,99999999999'/>",
         "x and y position for popup must be integers for component N"},
        {"<c x='0' y='0' w='5' h='5' fit-height-to-text='1' fit-width-to-text='1'/>",
         "N: fit-height-to-text and fit-width-to-text are incompatible"},
        {"<c x='0' y='0' w='5' h='5' fit-height-to-text='1' text-ellipsize='1'/>",
         "N: fit-height-to-text=\"1\" is not compatible with ellipsize=\"1\""},
        {"<c x='0' y='0' w='5' h='5' tooltip-container='T'/>", "The tooltip container T has not been found."},
        {"<c x='0' y='0' w='5' h='5' bg-noise='1'/>", "Attribute (bg-noise-texture) required not defined"},
        {"<c x='0' y='0' w='5' h='5'><graphics><foo title='T'/></graphics></c>",
         "Unknown drawable type : foo for drawable T"},
        {"<c x='0' y='0' w='5' h='5'><graphics><drawable/></graphics></c>",
         "Attribute (title) required not defined"},
        {"<c x='0' y='0' w='5' h='5'><graphics><drawable title='T' x='THIS_W'/></graphics></c>",
         "Unknown constant: THIS_W"},
        {"<c predefined-style='none' x='0' y='0' w='5' h='5'/>", "Style none not existing"},
    };
    for (const auto& [element, message] : cases)
        EXPECT_EQ(Error(element).substr(0, message.size()), message) << element;
    // The extra-drawable error carries the set-up's name as its location.
    try {
        Build("<c x='0' y='0' w='5' h='5'><graphics><foo title='T'/></graphics></c>");
        FAIL();
    } catch (const Ondrel::CException& error) {
        EXPECT_NE(std::string(error.what()).find("(GetSmartComponentAttribute:"), std::string::npos) << error.what();
    }
}

TEST_F(ComponentSetUpTest, BoundsChecksCanBeSwitchedOffAndFailuresKeepEarlierSteps)
{
    mParent.setBounds(0, 0, 100, 50);
    EXPECT_EQ(Error("<c x='90' y='0' w='20' h='5'/>"),
              "Horizontal Bounds Failure: N (x:90.000000,w:20.000000,right:110.000000) Parent : P (w:100)\n");
    EXPECT_EQ(Build("<c x='-3' y='0' w='200' h='5' check-bounds='0'/>").getBounds(),
              juce::Rectangle<int>(-3, 0, 200, 5));
    mShared.mCheckPositions = false;
    EXPECT_EQ(Build("<c x='-3' y='0' w='5' h='5'/>").getX(), -3);
    mShared.mCheckPositions = true;
    // A bad colour after the bounds: the bounds stay.
    EXPECT_NE(Error("<c x='1' y='2' w='3' h='4' hover-color='not a colour'/>"), "(no exception)");
    EXPECT_EQ(mPending->getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
}

TEST_F(ComponentSetUpTest, LayoutModesRegionsAndPopupPosition)
{
    EXPECT_EQ(Build("<c x='0' y='0' w='5' h='5' using-desktop-scale='0'/>").mLayoutMode, 0);
    EXPECT_EQ(Build("<c x='0' y='0' w='5' h='5' using-scale='1'/>").mLayoutMode, 2);
    EXPECT_EQ(Build("<c x='0' y='0' w='5' h='5' using-desktop-scale='1'/>").mLayoutMode, 3);
    EXPECT_EQ(Build("<c x='0' y='0' w='5' h='5' is-resizing='0'/>").mLayoutMode, 0);
    EXPECT_EQ(Build("<c x='0' y='0' w='5' h='5' using-scale='0'/>").mLayoutMode, 1);

    SmartComponent& region = Build("<c x='0' y='0' w='100' h='50' excluded-region='c,c,20,10'/>");
    EXPECT_EQ(region.GetExcludedRegion(), juce::Rectangle<float>(0.4f, 0.4f, 0.2f, 0.2f));
    SmartComponent& extended = Build("<c x='0' y='0' w='100' h='50' extend-painting-bounds-by='10,0,10,0'/>");
    EXPECT_DOUBLE_EQ(extended.GetExtendedPaintingBounds().getX(), -0.1);
    EXPECT_DOUBLE_EQ(extended.GetExtendedPaintingBounds().getWidth(), 1.2);
    EXPECT_DOUBLE_EQ(extended.GetExtendedPaintingBounds().getHeight(), 1.0);

    EXPECT_EQ(Build("<c x='0' y='0' w='5' h='5' popup-position='10,-4'/>").GetPopupPosition(),
              (std::array<int32_t, 2>{10, -4}));
    EXPECT_EQ(Build("<c x='0' y='0' w='5' h='5'/>").GetPopupPosition(),
              (std::array<int32_t, 2>{2147483647, 2147483647}));
    SmartComponent& clipped = Build("<c x='0' y='0' w='5' h='5' clip-children='1' clip-inside-borders='1'/>");
    EXPECT_TRUE(clipped.mClipChildren);
    EXPECT_TRUE(clipped.mClipInsideBorders);
}

TEST_F(ComponentSetUpTest, MouseFlagsMarginsRotationAndColours)
{
    SmartComponent& plain = Build("<c x='0' y='0' w='50' h='20' intercept-mouse='1' allow-click-on-children='1'/>");
    bool self = false;
    bool children = false;
    bool freshSelf = false;
    bool freshChildren = false;
    SmartComponent("fresh").getInterceptsMouseClicks(freshSelf, freshChildren);
    plain.getInterceptsMouseClicks(self, children);
    EXPECT_EQ(self, freshSelf);
    EXPECT_EQ(children, freshChildren);
    SmartComponent& off = Build("<c x='0' y='0' w='50' h='20' intercept-mouse='0' allow-click-on-children='1'/>");
    off.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);

    auto component = std::make_unique<SmartComponent>("N");
    mParent.addAndMakeVisible(*component);
    component->setBroughtToFrontOnMouseClick(true);
    component->SetRotation(30.0f);
    component->mBgImageMarginX = 3.0f;
    MutableXml xml("<c x='0' y='0' w='50' h='20' bg-image-margin-x='50' bg-image-margin-y='4' tooltip='tip' "
                   "hover-color='ff112233' disable-color='ff445566' bg-disable-color='ff010203' url='u'/>");
    GetSmartComponentAttribute(xml.Root(), *component, mShared);
    EXPECT_FALSE(component->isBroughtToFrontOnMouseClick());
    EXPECT_FALSE(component->isTransformed());
    EXPECT_FLOAT_EQ(component->mBgImageMarginX, 3.0f); // equal to the width: ignored
    EXPECT_FLOAT_EQ(component->mBgImageMarginY, 4.0f);
    EXPECT_EQ(component->mTooltip, "tip");
    EXPECT_EQ(component->GetUrl(), "u");
    EXPECT_EQ(component->GetHoverDrawable().Background().GetColour(), juce::Colour(0xff112233));
    EXPECT_EQ(component->GetDisableDrawable().Background().GetColour(), juce::Colour(0xff010203));
    EXPECT_EQ(component->mDisableColour, juce::Colour(0xff445566));
    EXPECT_TRUE(component->RepaintsOnMouseActivity());
    EXPECT_EQ(component->mTooltipOffsetX, 1);

    SmartComponent container("T");
    mShared.mTooltipContainers["T"] = &container;
    EXPECT_EQ(Build("<c x='0' y='0' w='5' h='5' tooltip-container='T' hide='1'/>").mTooltipContainer, &container);
    EXPECT_FALSE(mPending->isVisible());
    EXPECT_FALSE(Build("<c x='0' y='0' w='5' h='5' disable='true'/>").isEnabled());
    EXPECT_TRUE(Build("<c x='0' y='0' w='5' h='5' fx1='drop-shadow' fx1-drop-shadow-color='ff000000'/>").HasFXStack());
    EXPECT_FALSE(Build("<c x='0' y='0' w='5' h='5'/>").HasFXStack());
}

TEST_F(ComponentSetUpTest, FitToText)
{
    SmartComponent& single = Build("<c x='0' y='0' w='50' h='7' text='one line' fit-height-to-text='1'/>");
    EXPECT_TRUE(single.IsFittingHeightToText());
    EXPECT_EQ(single.getHeight(), 7);
    SmartComponent& multi =
        Build("<c x='0' y='0' w='50' h='7' text='one line' text-multiline='1' fit-height-to-text='1'/>");
    EXPECT_TRUE(multi.IsFittingHeightToText());
    EXPECT_GT(multi.getHeight(), 7);
    EXPECT_EQ(Error("<c x='0' y='0' w='50' h='7' text-multiline='1' fit-width-to-text='1'/>"),
              "N: fit-width-to-text and text-multiline are incompatible");
    SmartComponent& wide = Build("<c x='0' y='0' w='5' h='7' text='some text' fit-width-to-text='1'/>");
    EXPECT_TRUE(wide.IsFittingWidthToText());
    EXPECT_GT(wide.getWidth(), 5);
}

TEST_F(ComponentSetUpTest, ExtraDrawablesSeeTheComponentSize)
{
    Build("<c x='5' y='5' w='20' h='10'/>", "first");
    Keep();
    SmartComponent& c = Build("<c x='0' y='30' w='80' h='40'><graphics>"
                              "<drawable title='a' bg-color='ff0000ff'/><line title='b'/><drawable-image title='c'/>"
                              "</graphics></c>");
    ASSERT_EQ(c.GetExtraDrawables().size(), 3u);
    EXPECT_EQ(c.GetExtraDrawables()[0]->GetTitle(), "a");
    EXPECT_DOUBLE_EQ(mShared.mNumericConstants.at("PW"), 80.0);
    EXPECT_DOUBLE_EQ(mShared.mNumericConstants.at("PH"), 40.0);
    for (const char* gone : {"PXB", "PXE", "PXC", "PYB", "PYE", "PYC", "FILL", "THIS_W", "THIS_H"})
        EXPECT_EQ(mShared.mNumericConstants.count(gone), 0u) << gone;
}

TEST_F(ComponentSetUpTest, FlexItemsOfAFlexParent)
{
    class FlexParent : public SmartComponent {
    public:
        using SmartComponent::SmartComponent;
        bool IsFlexContainer() const override { return true; }
    };
    FlexParent flex("F");
    flex.setBounds(0, 0, 100, 100);
    MutableXml good("<c x='0' y='0' w='5' h='5' align-self='center' flex='2' flex-margin-top='3'/>");
    MutableXml bad("<c x='0' y='0' w='5' h='5' align-self='middle'/>");
    SmartComponent child("C");
    flex.addAndMakeVisible(child);
    GetSmartComponentAttribute(good.Root(), child, mShared);
    EXPECT_EQ(child.mFlexItem.alignSelf, 3);
    EXPECT_EQ(child.mFlexItem.grow, 2);
    EXPECT_EQ(child.mFlexItem.marginTop, 3);
    EXPECT_EQ(child.mFlexItem.marginLeft, 0);
    EXPECT_EQ(CExceptionMessage([&] { GetSmartComponentAttribute(bad.Root(), child, mShared); }),
              "middle: 'middle' doesn't exist.");
    EXPECT_EQ(child.mFlexItem.grow, 2);
    flex.removeChildComponent(&child);
}

} // namespace
