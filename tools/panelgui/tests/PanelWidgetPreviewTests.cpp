// The widget editor's previews over the shipped panel: a generated knob template built by a builder of
// the running plug-in moves the plug-in's own parameter, the one the panel's knob shows; an Alt-click
// (X test events) on a control of each template family shows its element in the advanced panel.
#include "PanelWidgetPreviewFixture.h"

#include "ButtonTestSupport.h"

#include "Debug/DebugController.h"
#include "Debug/MainGuiName.h"
#include "Debug/WidgetEditor.h"
#include "Debug/WidgetEditorAdvancedPanel.h"
#include "Debug/WidgetEditorCatalogPanel.h"
#include "Debug/WidgetEditorLauncher.h"
#include "Debug/WidgetEditorWindow.h"
#include "Debug/WidgetTemplateComponent.h"
#include "Debug/TemplateCatalogue.h"
#include "Debug/WidgetPreviewer.h"
#include "Preset/manager/IPresetManager.h"
#include "widgets/sliders/core/ISlider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

namespace Debug = Ondrel::JuceOndrelLib::Debug;
using Ondrel::JuceOndrelLib::ISlider;

using PanelTest::PanelWidgetPreview;

// The previewer is handed the preset manager of the running panel's builder, and builds its knob
// with a builder of its own. The two knobs therefore meet only through the parameter they are both
// bound to, and the values set below on the one are read back on the other.
TEST_F(PanelWidgetPreview, AKnobTemplatePreviewMovesTheRealParameter)
{
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    Ondrel::IPresetManager* presets = mController->GetUIBuilder(0)->GetPresetManager();
    ASSERT_NE(presets, nullptr);
    // Ties the manager to the open panel: its controller object must be the very builder with
    // index 0, or the preview would be moving the parameters of something else.
    EXPECT_EQ(presets->GetControllerObject(), mController->FindUIBuilder(0));

    const Debug::TemplateCatalogue catalogue = Debug::LoadTemplateCatalogue(
        std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) + "/gui_xml/widgetEditorTemplatesGenerated/");
    // Points into the catalogue's entries, so the catalogue has to stay alive and unchanged for as
    // long as the entry is used.
    const Debug::TemplateEntry* knob = nullptr;
    // Entries of category 0 are passed over even when their title matches. There is no early exit,
    // so the last match would win; with no match the pointer stays null and the assertion below
    // ends the test.
    for (const Debug::TemplateEntry& entry : catalogue.entries)
        if (entry.category != 0 && entry.title == "KnobM")
            knob = &entry;
    ASSERT_NE(knob, nullptr);
    ASSERT_FALSE(knob->styleTexts.empty());

    // Declared before the previewer that keeps its address, so it is destroyed after it. The size
    // is set before the build because the knob's position is checked against it.
    PanelTest::SmartComponent preview("Preview");
    preview.setSize(200, 200);
    Debug::WidgetPreviewer previewer(presets, &preview);
    previewer.BuildPreview(knob->widgetText, knob->styleTexts, {});
    ASSERT_NE(previewer.GetPreviewBuilder(), nullptr);
    EXPECT_EQ(previewer.GetPreviewBuilder()->GetLastError(), "");
    EXPECT_EQ(preview.GetText(), "");
    // The built control is looked up by name in the preview builder's own component map, where it
    // stands under the same name as the template's title.
    const auto found = previewer.GetPreviewBuilder()->GetShared().mComponents.find("KnobM");
    ASSERT_NE(found, previewer.GetPreviewBuilder()->GetShared().mComponents.end());
    auto* previewKnob = dynamic_cast<ISlider*>(found->second);
    ASSERT_NE(previewKnob, nullptr);
    // The middle of the 200 by 200 preview: 200 / 2 = 100 on both axes.
    EXPECT_EQ(previewKnob->getBounds().getCentre(), juce::Point<int>(100, 100));

    auto& panelKnob = Widget<ISlider>("RATE_CHORUS");
    // The panel's knob is first asked for its controller without naming a parameter, which yields
    // the id it is bound to. That id then addresses the parameter on both knobs.
    const uint32_t id = panelKnob.GetParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::kNoParamId).GetBoundParamId();
    // No message loop runs between setting and reading, so the value has to reach the panel's knob
    // within the call itself.
    previewKnob->SetParamIdValue(id, true, 0.25f);
    EXPECT_FLOAT_EQ(panelKnob.GetParameterController(id).GetValue(), 0.25f);
    // A second, different value shows that the panel's knob follows the preview, and did not just
    // happen to stand at 0.25 already.
    previewKnob->SetParamIdValue(id, true, 0.75f);
    EXPECT_FLOAT_EQ(panelKnob.GetParameterController(id).GetValue(), 0.75f);
    PanelTest::WriteSnapshot(preview, "PanelWidgetPreview-KnobM.png");
    Close(view);
}

// The stages build on one another: the overview's five tiles, then the tiles behind one of them,
// then the advanced panel in place of the catalogue.
TEST_F(PanelWidgetPreview, TheWidgetEditorOverTheShippedPanel)
{
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    Debug::WidgetEditorLauncher launcher;
    ASSERT_TRUE(launcher.Open(mController->GetUIBuilder(0)->GetPresetManager()));
    Debug::WidgetEditor& editor = *launcher.GetWindow()->GetEditor();
    Debug::WidgetEditorCatalogPanel& catalog = *editor.GetCatalogPanel();
    ASSERT_EQ(catalog.VisibleTiles().size(), 5u); // knobs, selectors, switches, lamps, jacks
    for (Debug::WidgetTemplateComponent* tile : catalog.VisibleTiles())
        EXPECT_EQ(tile->GetPreviewComponent().GetText(), "") << tile->GetEntry().title;
    PanelTest::WriteSnapshot(editor, "PanelWidgetEditor-overview.png");
    for (Debug::WidgetTemplateComponent* tile : catalog.VisibleTiles())
        if (tile->GetEntry().title == "knobs") {
            // The catalogue's listener method is called directly with a made-up single click, so
            // neither hit testing nor the window's mouse handling takes part.
            catalog.onSmartComponentClicked(tile, juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(),
                                                                    {}, {}, 0, 0, 0, 0, 0, tile, tile,
                                                                    juce::Time::getCurrentTime(), {},
                                                                    juce::Time::getCurrentTime(), 1, false));
            // The click changes which tiles are visible, so the loop must not go on over the list
            // it started with.
            break;
        }
    // The tiles are asked for anew after the click: the five of the overview have given way to
    // seven.
    EXPECT_EQ(catalog.VisibleTiles().size(), 7u);
    PanelTest::WriteSnapshot(editor, "PanelWidgetEditor-knobs.png");

    // A patch jack as its module file declares it, with its style from the panel's style file.
    Debug::WidgetEditorAdvancedPanel& advanced = *editor.GetAdvancedPanel();
    advanced.Show(true);
    catalog.Show(false);
    advanced.LoadComponent("Patch In 24");
    EXPECT_TRUE(advanced.IsComponentFound());
    // A search from the end limited to position 0 can only match at the start, so this is a prefix
    // test: the path must begin with the text, and any other path gives npos.
    EXPECT_EQ(advanced.GetComponentFile().rfind("gui_xml/gui-module-", 0), 0u) << advanced.GetComponentFile();
    ASSERT_FALSE(advanced.GetStyleTexts().empty());
    EXPECT_NE(advanced.GetStyleTexts()[0].find("title=\"jack-in\""), std::string::npos);
    EXPECT_EQ(advanced.GetStyleFiles()[0], "gui_xml/styles.xml");
    EXPECT_EQ(advanced.GetPreviewComponent()->GetText(), "");
    PanelTest::WriteSnapshot(editor, "PanelWidgetEditor-advanced.png");
    // The editor works on the preset manager of the view's builder, so its window is closed before
    // the view.
    launcher.Close();
    Close(view);
}

// A control of each template family of the panel, Alt-clicked with the debug tools listening:
// the advanced panel shows the control's element, the template's parameters resolved.
TEST_F(PanelWidgetPreview, AnAltClickLoadsAControlOfEachTemplateFamily)
{
    struct Family {
        const char* control;
        // The trailing space ends the tag name, so "<led " would not accept a longer name such as
        // "<ledger ".
        const char* element;
    };
    const std::vector<Family> families = {{"RATE_CHORUS", "<softknob "},   {"ON_CHORUS", "<ibutton "},
                                          {"TYPE_FILTER", "<softknob "},   {"Patch Out 19", "<cableoutput "},
                                          {"LED_EXTERNAL", "<led "}};
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilder* builder = mController->FindUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    // The debug window's controller, opening the widget editor, listening as the window's does.
    Debug::DebugController tools(builder->GetPresetManager(), true);
    // The builder gets the address of a local object, which has to be taken back before that
    // object goes out of scope.
    builder->SetDebugListener(&tools);
    Debug::WidgetEditorWindow* editorWindow = tools.GetWidgetEditorWindow();
    ASSERT_NE(editorWindow, nullptr);
    // Taken once and read after each click, so all the clicks must load into this same panel.
    Debug::WidgetEditorAdvancedPanel& advanced = *editorWindow->GetEditor()->GetAdvancedPanel();
    // The advanced panel in view, for the pictures.
    advanced.Show(true);
    editorWindow->GetEditor()->GetCatalogPanel()->Show(false);
    for (const Family& family : families) {
        auto& control = Widget<PanelTest::SmartComponent>(family.control);
        // Through the control's own mouse handlers, as the panel's control tests press them.
        control.mouseDown(OrvexTest::MouseAt(control, juce::ModifierKeys(juce::ModifierKeys::altModifier |
                                                              juce::ModifierKeys::leftButtonModifier)));
        control.mouseUp(OrvexTest::MouseAt(control, juce::ModifierKeys(juce::ModifierKeys::altModifier)));
        // The closing quote makes the match exact: a control whose name merely starts with the
        // same characters does not count.
        const std::string title = std::string("title=\"") + family.control + "\"";
        // From the second control on, the panel still holds the previous element, so waiting for
        // any text at all would succeed at once. Waiting for this control's title proves that the
        // new element has arrived.
        EXPECT_TRUE(PumpUntil([&] { return advanced.GetComponentText().find(title) != std::string::npos; }))
            << family.control << ": " << advanced.GetComponentText();
        // Compares addresses: the selection must be the panel's own control, not a preview built
        // from the same element.
        EXPECT_EQ(tools.GetSelectedComponent(), &control) << family.control;
        EXPECT_TRUE(advanced.IsComponentFound()) << family.control;
        EXPECT_EQ(advanced.GetComponentText().rfind(family.element, 0), 0u) << advanced.GetComponentText();
        EXPECT_EQ(advanced.GetComponentText().find("${"), std::string::npos) << advanced.GetComponentText();
        EXPECT_EQ(advanced.GetComponentFile().rfind("gui_xml/gui-module-", 0), 0u) << advanced.GetComponentFile();
        EXPECT_FALSE(advanced.GetStyleTexts().empty()) << family.control;
        EXPECT_EQ(advanced.GetPreviewComponent()->GetText(), "") << family.control;
        PanelTest::WriteSnapshot(*editorWindow->GetEditor(),
                                 std::string("PanelWidgetEditor-altclick-") + family.control + ".png");
    }
    builder->SetDebugListener(nullptr);
    Close(view);
}

} // namespace
