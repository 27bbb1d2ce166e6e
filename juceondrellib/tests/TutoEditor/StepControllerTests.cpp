#include "LogLines.h"
#include "TutoEditor/StepController.h"
#include "Tutorials/TutoZoneSelection.h"
#include "Tutorials/TutorialTestSupport.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::TutoEditor::StepController;
using Ondrel::JuceOndrelLib::Tutorials::TutoZoneSelection;
using Strings = std::vector<std::string>;

// An overlay drawn at a fixed scale.
class ScaledOverlay : public TutoZoneSelection {
public:
    explicit ScaledOverlay(float scale) : TutoZoneSelection("Zones"), mScale(scale) {}
    float GetScale() const override { return mScale; }

private:
    float mScale;
};

// One "screen" element parsed in place, as the editor holds it.
class Screen {
public:
    explicit Screen(const std::string& xml) : mText(xml)
    {
        mDocument.parse<0>(mText.data());
        mScreen = mDocument.first_node("screen");
    }
    rapidxml::xml_node<char>* Node() { return mScreen; }
    rapidxml::xml_document<char>& Document() { return mDocument; }
    std::string Printed() const { return xml_tools::PrintToString(mScreen); }

private:
    std::string mText;
    rapidxml::xml_document<char> mDocument;
    rapidxml::xml_node<char>* mScreen = nullptr;
};

std::string Printed(const std::string& xml)
{
    return Screen(xml).Printed();
}

// Reads the screen, writes it back and prints it.
std::string RoundTrip(const std::string& xml, TutoZoneSelection* overlay = nullptr)
{
    Screen screen(xml);
    StepController step(0, screen.Node(), overlay);
    step.WriteComponentsAndListeners(screen.Document());
    return screen.Printed();
}

TEST(StepController, OlderFocusFormBecomesTheListsItsConditionNames)
{
    struct Case {
        const char* screen;
        Strings components;
        Strings listeners;
        const char* written;
    };
    const Case cases[] = {
        {R"(<screen cond="next" focus="a;b"/>)", {}, {"a", "b"}, R"(<screen cond="next" listeners="a;b"/>)"},
        {R"(<screen focus="a"/>)", {"a"}, {}, R"(<screen components="a"/>)"},
        {R"(<screen cond="" focus="a" listeners="x"/>)", {}, {"x"}, R"(<screen cond="" listeners="x"/>)"},
        {R"(<screen cond="" focus="a"/>)", {}, {}, R"(<screen cond=""/>)"},
        {R"(<screen components="a;;b"/>)", {"a", "", "b"}, {}, R"(<screen components="a;b"/>)"},
        // A list of empty names keeps its attribute, emptied.
        {R"(<screen components=";"/>)", {"", ""}, {}, R"(<screen components=""/>)"},
    };
    for (const Case& c : cases) {
        Screen screen(c.screen);
        StepController step(4, screen.Node(), nullptr);
        EXPECT_EQ(step.mIndex, 4);
        EXPECT_EQ(step.mComponents, c.components) << c.screen;
        EXPECT_EQ(step.mListeners, c.listeners) << c.screen;
        step.WriteComponentsAndListeners(screen.Document());
        EXPECT_EQ(screen.Printed(), Printed(c.written)) << c.screen;
    }
}

TEST(StepController, NewListAttributeGoesBeforeTheFirstText)
{
    Screen screen(R"(<screen title="T" text="one" text="two"/>)");
    StepController step(0, screen.Node(), nullptr);
    step.mComponents = {"k"};
    step.mListeners = {"l", ""};
    step.WriteComponentsAndListeners(screen.Document());
    // The first "text" became a body; the second stays, and the lists go in front of it.
    EXPECT_EQ(screen.Printed(),
              Printed(R"(<screen title="T" components="k" listeners="l" text="two"><body text="one" style="body"/></screen>)"));
}

TEST(StepController, TextsBecomeBodiesInStyleOrder)
{
    LogLines log{{"gui"}};
    Screen screen(R"(<screen text="Hello" title="Intro" preset="/p"><tooltip id="t" x="1"/>)"
                  R"(<body style="image" path="img/a.png" text="ignored"/><body style="bold" text="lost"/>)"
                  R"(<body text="no style"/><body style="header"/><body style="tips" text="Tip"/></screen>)");
    StepController step(0, screen.Node(), nullptr);
    EXPECT_EQ(step.mTitle, "Intro");
    EXPECT_EQ(step.mPreset, "/p");
    EXPECT_EQ(step.mSubsteps, (std::vector<std::pair<std::string, int>>{{"Hello", 2}, {"img/a.png", 8}, {"Tip", 7}}));
    EXPECT_EQ(screen.Node()->first_attribute("text"), nullptr) << "the reading removes the older text form";
    std::vector<std::string> warnings;
    for (const auto& line : log.Lines())
        if (line.level == "warning")
            warnings.push_back(TutorialTesting::Bare(line.message));
    EXPECT_EQ(warnings, Strings{"[StepController::StepController] Style not found : bold"});

    step.mSubsteps.emplace_back("unknown", 42);
    step.WriteComponentsAndListeners(screen.Document());
    EXPECT_EQ(screen.Printed(), Printed(R"(<screen title="Intro" preset="/p"><tooltip id="t" x="1"/>)"
                                        R"(<body text="Hello" style="body"/><body path="img/a.png" style="image"/>)"
                                        R"(<body text="Tip" style="tips"/></screen>)"));
    EXPECT_EQ(TutorialTesting::Bare(log.Lines().back().message),
              "[StepController::WriteComponentsAndListeners] Style not found : 42");
}

TEST(StepController, ZonesReadAndWrittenBack)
{
    // Without "h" no zone (gone after the save); "offset-y" needs "parent".
    const std::string screen = R"(<screen><zone x="1" y="2" w="3"/><zone x="5" y="6" w="7" h="8" offset-y="9"/>)"
                               R"(<zone x="0" y="0" w="1" h="1" id="z" parent="Main" offset-y="-4" hide="1"/></screen>)";
    Screen read(screen);
    StepController step(0, read.Node(), nullptr);
    ASSERT_EQ(step.mZones.size(), 2u);
    EXPECT_EQ(step.mZones[0].offsetY, 0);
    EXPECT_TRUE(step.mZones[0].parent.empty());
    EXPECT_EQ(step.mZones[1].parent, "Main");
    EXPECT_EQ(step.mZones[1].offsetY, -4);
    EXPECT_EQ(step.mZones[1].id, "z");
    EXPECT_EQ(step.mZones[1].parentComponent, nullptr);
    EXPECT_EQ(RoundTrip(screen), Printed(R"(<screen><zone x="5" y="6" w="7" h="8" id=""/>)"
                                         R"(<zone x="0" y="0" w="1" h="1" id="z" parent="Main" offset-y="-4"/></screen>)"));
    // A coordinate that is no number makes the whole screen unreadable.
    Screen broken(R"(<screen><zone x="ten" y="0" w="1" h="1"/></screen>)");
    EXPECT_THROW(StepController(0, broken.Node(), nullptr), std::invalid_argument);
}

TEST(StepController, ZonesScaleOutwardsAndBackWithTheOverlay)
{
    const std::string screen = R"(<screen><zone x="11" y="0" w="20" h="10" id="a"/></screen>)";
    ScaledOverlay large(1.5f);
    Screen read(screen);
    StepController step(0, read.Node(), &large);
    ASSERT_EQ(step.mZones.size(), 1u);
    const auto& scaled = step.mZones[0].scaledBounds;
    EXPECT_EQ((Strings{std::to_string(scaled.x), std::to_string(scaled.y), std::to_string(scaled.w),
                       std::to_string(scaled.h)}),
              (Strings{"16", "0", "31", "15"}));
    EXPECT_EQ(RoundTrip(screen, &large), Printed(R"(<screen><zone x="10" y="0" w="20" h="10" id="a"/></screen>)"));
    ScaledOverlay unit(1.0f);
    EXPECT_EQ(RoundTrip(screen, &unit), Printed(screen));
    EXPECT_EQ(RoundTrip(screen), Printed(screen)) << "without an overlay the scale is 1";
}

TEST(StepController, SignalsKeepTheLaterSlotAndAreWrittenInNameOrder)
{
    LogLines log{{"gui"}};
    const std::string screen =
        R"(<screen title="S" extra="kept"><signal dest="b" slot="SwitchOn"/><tooltip id="t"/>)"
        R"(<signal dest="a" slot="SwitchOn" value="0"/><signal dest="b" slot="SwitchOff"/>)"
        R"(<signal dest="c" slot="Toggle"/><signal dest="d"/></screen>)";
    Screen read(screen);
    StepController step(0, read.Node(), nullptr);
    EXPECT_EQ(step.mSignals, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(TutorialTesting::Bare(log.Lines().back().message),
              "[StepController::StepController] slot not found : Toggle");
    step.mSignals["B"] = 7; // no slot name: left out
    step.WriteComponentsAndListeners(read.Document());
    EXPECT_EQ(read.Printed(), Printed(R"(<screen title="S" extra="kept"><tooltip id="t"/>)"
                                      R"(<signal dest="a" slot="SwitchOn" value="1"/>)"
                                      R"(<signal dest="b" slot="SwitchOff" value="1"/></screen>)"));
}

TEST(StepController, WrittenTextsBelongToTheDocument)
{
    Screen screen(R"(<screen/>)");
    {
        StepController step(0, screen.Node(), nullptr);
        std::string name = "temporary";
        step.mComponents = {name + "-1"};
        step.mSubsteps = {{std::string(300, 'x'), 1}};
        step.WriteComponentsAndListeners(screen.Document());
    }
    // The record and its strings are gone; the document still prints them.
    EXPECT_EQ(screen.Printed(), Printed("<screen components=\"temporary-1\"><body text=\"" + std::string(300, 'x') +
                                        "\" style=\"header\"/></screen>"));
}

} // namespace
