#include "Tutorials/TutoZoneSelection.h"

#include "ButtonTestSupport.h"
#include "DeclarativeUI/builder/SShared.h"
#include "GuiTestSupport.h"
#include "LogLines.h"
#include "MutableXml.h"
#include "PaintProbe.h"
#include "Utils/PopupMenuRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;
using Tutorials::IntRect;
using Tutorials::TutoZoneSelection;
using Tutorials::Zone;
using OrvexTest::MouseAtFrom;

class TutoZoneSelectionTest : public ::testing::Test {
protected:
    TutoZoneSelectionTest()
    {
        OrvexTest::MutableXml xml("<tuto_zones_selection title='Tuto Zones'/>");
        std::unique_ptr<DeclarativeUI::SmartComponent> made =
            TutoZoneSelection::Create(xml.Root(), "tuto_zones_selection", mShared);
        mSelection.reset(static_cast<TutoZoneSelection*>(made.release()));
        mSelection->setBounds(0, 0, 800, 600);
    }

    void Press(float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        mSelection->mouseDown(MouseAtFrom(*mSelection, x, y, mods, {x, y}));
    }
    void Drag(juce::Point<float> from, juce::Point<float> to)
    {
        Press(from.x, from.y);
        mSelection->mouseDrag(MouseAtFrom(*mSelection, to.x, to.y, juce::ModifierKeys::leftButtonModifier, from));
        mSelection->mouseUp(MouseAtFrom(*mSelection, to.x, to.y, juce::ModifierKeys::leftButtonModifier, from));
    }
    static Zone ZoneAt(IntRect bounds)
    {
        Zone zone;
        zone.scaledBounds = bounds;
        return zone;
    }

    DeclarativeUI::SShared mShared;
    std::unique_ptr<TutoZoneSelection> mSelection;
};

TEST_F(TutoZoneSelectionTest, DraggingOutsideTheZonesDrawsOne)
{
    Drag({100, 100}, {140, 60});
    ASSERT_EQ(mSelection->GetZones().size(), 1u);
    EXPECT_EQ(mSelection->GetZones()[0].scaledBounds, (IntRect{100, 60, 40, 40}));
    Press(50, 50);
    mSelection->mouseUp(MouseAtFrom(*mSelection, 50, 50, juce::ModifierKeys::leftButtonModifier, {50, 50}));
    EXPECT_EQ(mSelection->GetZones().size(), 1u); // a release at the press point draws nothing
}

TEST_F(TutoZoneSelectionTest, EdgesResizeWithinTheirGrip)
{
    mSelection->SetZones({ZoneAt({100, 100, 50, 40})});
    Drag({154, 120}, {174, 120}); // 4 pixels right of the right edge
    EXPECT_EQ(mSelection->GetZones()[0].scaledBounds, (IntRect{100, 100, 70, 40}));
    Drag({120, 120}, {130, 125}); // inside: moves
    EXPECT_EQ(mSelection->GetZones()[0].scaledBounds, (IntRect{110, 105, 70, 40}));
    Drag({185, 120}, {205, 120}); // 5 pixels right: a new zone instead
    EXPECT_EQ(mSelection->GetZones()[0].scaledBounds.w, 70);
    EXPECT_EQ(mSelection->GetZones().size(), 2u);
}

TEST_F(TutoZoneSelectionTest, ContextMenuNumbersAndDeletesZones)
{
    mSelection->SetZones({ZoneAt({100, 100, 50, 40}), ZoneAt({100, 100, 50, 40})});
    std::vector<int> answers{5, 0, 1};
    std::vector<juce::String> firstItems;
    PopupMenuRunner::ScopedShower shower([&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&,
                                             PopupMenuRunner::Callback done) {
        juce::PopupMenu::MenuItemIterator items(menu);
        if (items.next())
            firstItems.push_back(items.getItem().text);
        const int answer = answers.front();
        answers.erase(answers.begin());
        done(answer);
    });
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    Press(120, 120, right); // item 5 is "3" of "Zone ID"
    EXPECT_EQ(mSelection->GetZones()[0].id, "3");
    Press(120, 120, right); // dismissed on the first zone: the second one's menu, then "Delete"
    ASSERT_EQ(mSelection->GetZones().size(), 1u);
    EXPECT_EQ(mSelection->GetZones()[0].id, "3");
    EXPECT_EQ(firstItems, (std::vector<juce::String>{"Delete", "Delete", "Delete"}));
}

TEST_F(TutoZoneSelectionTest, NumberedZonesGetARedBadgeAtTheirCorner)
{
    Zone numbered = ZoneAt({100, 60, 120, 80});
    numbered.id = "3";
    mSelection->SetZones({numbered, ZoneAt({300, 60, 120, 80})});
    OrvexTest::PaintProbe probe(800, 600, juce::Colours::white, "badges");
    probe.Paint([&](juce::Graphics& g) { mSelection->PaintContent(g); });
    EXPECT_EQ(probe.At(102, 62), juce::Colours::red);
    EXPECT_EQ(probe.At(138, 98), juce::Colours::red); // 40 x 40 at scale 1
    EXPECT_EQ(probe.At(141, 101), juce::Colours::white);
    EXPECT_EQ(probe.At(302, 62), juce::Colours::white); // no id, no badge
}

TEST_F(TutoZoneSelectionTest, ViewportMustNameAComponent)
{
    LogLines log({"common"});
    OrvexTest::MutableXml missing("<tuto_zones_selection viewport='Main'/>");
    EXPECT_EQ(CExceptionMessage([&] { TutoZoneSelection::Create(missing.Root(), "Zones", mShared); }),
              "Zones: viewport comp Main not found.");
    DeclarativeUI::SmartComponent plain("Main");
    mShared.mComponents["Main"] = &plain;
    auto made = TutoZoneSelection::Create(missing.Root(), "Zones", mShared);
    EXPECT_EQ(static_cast<TutoZoneSelection*>(made.get())->GetMainView(), nullptr);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(LineIs(log.Lines().back(), "common", "warning", "Create",
                       "The main viewport of this plugin is not a zoomable component."));
}

} // namespace
