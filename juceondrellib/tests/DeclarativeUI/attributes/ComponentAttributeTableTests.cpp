// Every attribute of a component, by name.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// Counts the calls that derived widgets may override.
class ProbeComponent : public SmartComponent {
public:
    using SmartComponent::SmartComponent;
    void RepaintWholePaintingArea() override
    {
        ++repaints;
        SmartComponent::RepaintWholePaintingArea();
    }
    void Close() override
    {
        ++closes;
        SmartComponent::Close();
    }
    void SetWidth(int w) override
    {
        ++widths;
        SmartComponent::SetWidth(w);
    }
    int repaints = 0;
    int closes = 0;
    int widths = 0;
};

// A widget whose table copies the component's and replaces one entry.
class Widget : public SmartComponent {
public:
    using SmartComponent::SmartComponent;
    const AttributesMap& GetAttributesMap() const override
    {
        static const AttributesMap map = [] {
            AttributesMap m("widget", SmartComponent("base").SmartComponent::GetAttributesMap());
            m.DefAccessors(
                "tooltip", [](const Widget&) { return std::string("fixed"); }, [](Widget&, const std::string&) {},
                std::string());
            return m;
        }();
        return map;
    }
};

AttributeValue Get(const SmartComponent& c, std::string_view name)
{
    return c.GetAttributesMap().GetEntry(name).getter(c);
}

void Set(SmartComponent& c, std::string_view name, const AttributeValue& value)
{
    c.GetAttributesMap().GetEntry(name).setter(c, value);
}

template <class T>
T GetAs(const SmartComponent& c, std::string_view name)
{
    return ConvertAttribute<T>(Get(c, name));
}

TEST(ComponentAttributeTable, HoldsTheDrawableEntriesTheirCopiesAndTheOwnNames)
{
    SmartComponent a("A");
    SmartComponent b("B");
    const AttributesMap& table = a.GetAttributesMap();
    EXPECT_EQ(&table, &b.GetAttributesMap());
    EXPECT_EQ(&table, &static_cast<const IDrawable&>(a).GetAttributesMap());
    EXPECT_EQ(table.GetName(), "smartcomponent");

    const ADrawable plain;
    const AttributesMap& drawable = plain.GetAttributesMap();
    for (const auto& [name, entry] : drawable.GetEntries()) {
        EXPECT_NE(table.Find(name), nullptr) << name;
        EXPECT_NE(table.Find("hover-" + name), nullptr) << name;
        EXPECT_NE(table.Find("disable-" + name), nullptr) << name;
    }
    const std::vector<std::string> own{
        "title", "x", "y", "w", "h", "bg-image", "bg-image-hover", "disable-bg-image", "bg-image-margin-x",
        "bg-image-margin-y", "bg-image-corners", "hover-color", "disable", "tooltip", "react-to-mouse-when-disabled",
        "bg-disable-color", "text-disable-color", "border-disable-color", "url", "tooltip-delay-ms", "check-bounds",
        "should-save-bounds", "alpha-hit-test", "alpha-hit-test-threshold", "intercept-mouse",
        "allow-click-on-children", "hide", "is-resizing", "using-scale", "using-desktop-scale",
        "save-buffer-to-image", "is-opaque", "fit-height-to-text", "fit-width-to-text", "padding-for-fit-to-text",
        "flex", "flex-order", "flex-margin-left", "flex-margin-right", "flex-margin-top", "flex-margin-bottom",
        "min-width", "max-width", "min-height", "max-height", "align-self", "force-scale-resize",
        "bring-to-front-on-click", "juceRepaintOnMouseActivity"};
    ASSERT_EQ(own.size(), 49u);
    for (const std::string& name : own)
        EXPECT_NE(table.Find(name), nullptr) << name;
    // "title" replaces the drawable's entry; nothing else overlaps.
    EXPECT_EQ(table.GetEntries().size(), 3 * drawable.GetEntries().size() + own.size() - 1);
    EXPECT_TRUE(HasFlag(table.GetEntry("title").flags, AttributeFlags::NoCopy));
    EXPECT_TRUE(HasFlag(table.GetEntry("hover-title").flags, AttributeFlags::NoCopy));
    EXPECT_TRUE(HasFlag(table.GetEntry("disable-title").flags, AttributeFlags::NoCopy));
    EXPECT_TRUE(HasFlag(table.GetEntry("bg-image").flags, AttributeFlags::Image));

    const Widget widget("W");
    const AttributesMap& derived = widget.GetAttributesMap();
    EXPECT_EQ(derived.GetName(), "widget");
    EXPECT_EQ(derived.GetEntries().size(), table.GetEntries().size());
    EXPECT_EQ(ConvertAttribute<std::string>(derived.GetEntry("tooltip").getter(widget)), "fixed");
}

TEST(ComponentAttributeTable, TitleTextsAndConversionErrors)
{
    SmartComponent a("A");
    SmartComponent b("B");
    Set(a, "title", std::string("renamed"));
    EXPECT_EQ(GetAs<std::string>(a, "title"), "renamed");
    EXPECT_EQ(a.getName(), "renamed");
    Set(b, "tooltip", std::string("tip"));
    AttributesMap::CopyValues(b, a);
    EXPECT_EQ(GetAs<std::string>(b, "title"), "B");
    EXPECT_EQ(GetAs<std::string>(b, "tooltip"), "");

    // A tooltip read earlier shows the new text.
    const AttributeValue tooltip = Get(a, "tooltip");
    Set(a, "tooltip", std::string("new text"));
    EXPECT_EQ(ConvertAttribute<std::string>(tooltip), "new text");

    EXPECT_THROW(Set(a, "title", 3), std::invalid_argument);
    EXPECT_EQ(a.GetTitle(), "renamed");
    EXPECT_THROW(Set(a, "hover-color", std::string("red")), std::invalid_argument);
    EXPECT_EQ(GetAs<juce::Colour>(a, "hover-color"), juce::Colour());
    EXPECT_THROW(Set(a, "align-self", 7), std::out_of_range);
}

TEST(ComponentAttributeTable, FlagsLayoutModesAndVisibility)
{
    ProbeComponent c("C");
    Set(c, "fit-width-to-text", true);
    Set(c, "fit-height-to-text", true);
    EXPECT_TRUE(GetAs<bool>(c, "fit-height-to-text"));
    EXPECT_FALSE(GetAs<bool>(c, "fit-width-to-text"));
    Set(c, "fit-width-to-text", false);
    EXPECT_TRUE(GetAs<bool>(c, "fit-height-to-text"));

    c.mLayoutMode = SmartComponent::ByScale;
    EXPECT_TRUE(GetAs<bool>(c, "is-resizing"));
    EXPECT_TRUE(GetAs<bool>(c, "using-scale"));
    Set(c, "using-scale", false);
    EXPECT_EQ(c.mLayoutMode, SmartComponent::ByScale);
    Set(c, "is-resizing", true);
    EXPECT_EQ(c.mLayoutMode, SmartComponent::RelativeToParent);
    EXPECT_FALSE(GetAs<bool>(c, "using-scale"));

    SmartComponent parent("P");
    SmartComponent grandParent("G");
    grandParent.addAndMakeVisible(parent);
    parent.addAndMakeVisible(c);
    Set(c, "hide", true);
    EXPECT_EQ(c.closes, 1);
    EXPECT_TRUE(GetAs<bool>(c, "hide"));
    Set(c, "hide", false);
    parent.setVisible(false);
    EXPECT_FALSE(GetAs<bool>(c, "hide"));
    grandParent.setEnabled(false);
    EXPECT_TRUE(GetAs<bool>(c, "disable"));
    grandParent.setEnabled(true);
    EXPECT_FALSE(GetAs<bool>(c, "disable"));
    parent.removeChildComponent(&c);
    grandParent.removeChildComponent(&parent);

    Set(c, "intercept-mouse", false);
    EXPECT_FALSE(GetAs<bool>(c, "intercept-mouse"));
    Set(c, "allow-click-on-children", true);
    EXPECT_FALSE(GetAs<bool>(c, "intercept-mouse"));
    EXPECT_TRUE(GetAs<bool>(c, "allow-click-on-children"));
}

TEST(ComponentAttributeTable, HoverAndDisabledColours)
{
    SmartComponent c("C");
    EXPECT_EQ(GetAs<juce::Colour>(c, "hover-color"), juce::Colour()); // transparent black
    Set(c, "hover-color", juce::Colour(0xff00ff00));
    EXPECT_EQ(GetAs<juce::Colour>(c, "hover-color"), juce::Colour(0xff00ff00));
    EXPECT_TRUE(GetAs<bool>(c, "juceRepaintOnMouseActivity"));
    c.SetBackgroundColour(juce::Colour(0xff123456));
    Set(c, "hover-color", juce::Colours::transparentWhite);
    EXPECT_EQ(GetAs<juce::Colour>(c, "hover-color"), juce::Colour(0xff123456));
    EXPECT_FALSE(GetAs<bool>(c, "juceRepaintOnMouseActivity"));

    Set(c, "bg-disable-color", juce::Colour(0xff010203));
    Set(c, "text-disable-color", juce::Colour(0xff040506));
    Set(c, "border-disable-color", juce::Colour(0xff070809));
    EXPECT_EQ(c.GetDisableDrawable().Background().GetColour(), juce::Colour(0xff010203));
    EXPECT_EQ(GetAs<juce::Colour>(c, "text-disable-color"), juce::Colour(0xff040506));
    EXPECT_EQ(GetAs<juce::Colour>(c, "disable-border-color"), juce::Colour(0xff070809));
    Set(c, "hover-bg-color", juce::Colour(0xffaabbcc));
    EXPECT_EQ(c.GetHoverDrawable().Background().GetColour(), juce::Colour(0xffaabbcc));
}

TEST(ComponentAttributeTable, NumbersRepaintOnlyOnChangeAndSizesGoThroughTheVirtuals)
{
    ProbeComponent c("C");
    c.setBounds(1, 2, 30, 40);
    Set(c, "bg-image-margin-x", 0.0);
    // The value conversion refuses a NaN for a float member; either way nothing changes.
    try {
        Set(c, "bg-image-margin-x", std::numeric_limits<double>::quiet_NaN());
    } catch (const std::out_of_range&) {
    }
    EXPECT_EQ(c.repaints, 0);
    EXPECT_FLOAT_EQ(c.mBgImageMarginX, 0.0f);
    Set(c, "bg-image-margin-x", 2.5);
    EXPECT_EQ(c.repaints, 1);
    EXPECT_DOUBLE_EQ(GetAs<double>(c, "bg-image-margin-x"), 2.5);

    Set(c, "x", 7);
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(7, 2, 30, 40));
    Set(c, "w", 12);
    EXPECT_EQ(c.widths, 1);
    EXPECT_EQ(GetAs<int>(c, "w"), 12);
    Set(c, "flex-margin-top", 4);
    EXPECT_EQ(c.mFlexItem.marginTop, 4);
    EXPECT_EQ(c.repaints, 1);
}

} // namespace
