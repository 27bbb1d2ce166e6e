/*
 * Builds a small live panel and wires a tutorial editor controller to it, so tests can drive the
 * editor and check its steps, zones and files. A test fixture derives from EditorFixture and calls
 * Open once with name and XML pairs; the controller is null until then. Clicks then go to the
 * controller by component name, and results are read from its steps, from the update counter or
 * from the saved file. The free helpers also serve tests that set up their own bench.
 */
#pragma once

// A panel with the tutorial layer, three GUI containers and eight buttons,
// a zone overlay and an editor controller over them.

#include "opengl/XvfbSupport.h"
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "TutoEditor/TutoEditorController.h"
#include "Tutorials/TutoZoneSelection.h"
#include "Tutorials/TutorialAction.h"
#include "Tutorials/TutorialPanelBench.h"
#include "Tutorials/TutorialTestSupport.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace TutoEditorTesting {

namespace OJ = Ondrel::JuceOndrelLib;
using OJ::TutoEditor::TutoEditorController;
using Strings = std::vector<std::string>;

// The three bands stack without gaps, 40 + 220 + 40 = 300 high, so a zone's y decides its
// container: y 10 lies in the first, y 100 in the second, y 270 in the third.
inline const std::string kContainers =
    "<smartcomponent title='Toolbar_Container' x='0' y='0' w='400' h='40'/>"
    "<smartcomponent title='Main Viewport' x='0' y='40' w='400' h='220'/>"
    "<smartcomponent title='Toolbar_bottom_BG' x='0' y='260' w='400' h='40'/>";

// Button i starts at x = 40 * i and is 30 wide, so T1 covers 40 to 70 and T8 320 to 350, all
// inside "Main Viewport".
inline std::string Buttons()
{
    std::string xml;
    for (int i = 1; i <= 8; ++i)
        xml += "<button title='T" + std::to_string(i) + "' x='" + std::to_string(40 * i) + "' y='50' w='30' h='20'/>";
    return xml;
}

// Windows and dialogs open on the desktop: without an X display their tests are skipped.
inline bool HasDisplay()
{
    return OrvexTest::HasXDisplay();
}

struct Counter : OJ::TutoEditor::TutoCompObserver {
    void Update() override { ++updates; }
    int updates = 0;
};

// A file that can't be opened reads as an empty string.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The "title" attributes of the file's screens, in file order.
inline Strings ScreenTitles(const std::string& path)
{
    std::string text = ReadFile(path);
    rapidxml::xml_document<char> document;
    // The parser writes into the buffer and its values point there, so the text must be a mutable
    // local that outlives the document; titles are copied out.
    document.parse<0>(text.data());
    Strings titles;
    const auto* root = document.first_node("rootnode");
    for (const auto* screen = root != nullptr ? root->first_node("screen") : nullptr; screen != nullptr;
         screen = screen->next_sibling("screen")) {
        const auto* title = screen->first_attribute("title");
        // A screen without a title still adds an entry, keeping positions equal to screen indexes.
        titles.emplace_back(title != nullptr ? title->value() : "");
    }
    return titles;
}

class EditorFixture : public ::testing::Test {
protected:
    // Writes the tutorials, builds the panel and makes the controller.
    void Open(const std::vector<std::pair<std::string, std::string>>& tutorials, bool withEngine = true)
    {
        for (const auto& [name, body] : tutorials)
            bench.WriteTutorial(name, body);
        TutorialTesting::TutorialLayer layer;
        layer.extraComponents = kContainers + Buttons();
        ASSERT_TRUE(bench.BuildPanel(layer)) << bench.Error();
        // The panel doesn't own the overlay, and addChildComponent leaves its visibility
        // unchanged.
        bench.Root().addChildComponent(zones);
        zones.setBounds(bench.Root().getLocalBounds());
        controller = std::make_unique<TutoEditorController>(&bench.presets, withEngine ? &bench.Engine() : nullptr,
                                                            &zones, &bench.Shared(), false);
        controller->AddObserver(&counter);
        bench.SetEditorListener(controller.get());
    }
    void TearDown() override
    {
        // Detached while the controller still exists; it is null if Open never ran or its
        // assertion failed.
        if (controller != nullptr)
            bench.SetEditorListener(nullptr);
    }
    std::string PathOf(const std::string& name)
    {
        return bench.Resources().Path() + "gui_xml/tutorials/" + name + ".xml";
    }
    OJ::DeclarativeUI::SmartComponent& Component(const std::string& name)
    {
        return bench.Find<OJ::DeclarativeUI::SmartComponent>(name);
    }
    // Calls the controller directly, bypassing the component's own mouse handling and other
    // listeners.
    void Click(const std::string& name)
    {
        OJ::DeclarativeUI::SmartComponent& component = Component(name);
        controller->onSmartComponentClicked(&component, OrvexTest::MouseAt(component));
    }
    Strings StepTitles() const
    {
        Strings titles;
        for (const auto& step : controller->mSteps)
            titles.push_back(step.mTitle);
        return titles;
    }
    std::vector<int> StepIndexes() const
    {
        std::vector<int> indexes;
        for (const auto& step : controller->mSteps)
            indexes.push_back(step.mIndex);
        return indexes;
    }

    LogLines log{{"gui", "TutoEditor"}};
    TutorialTesting::TutorialPanelBench bench;
    OJ::Tutorials::TutoZoneSelection zones{"Zones"};
    Counter counter;
    // Declared last so it is destroyed first, before the counter, overlay and bench it was given
    // pointers to.
    std::unique_ptr<TutoEditorController> controller;
};

} // namespace TutoEditorTesting
