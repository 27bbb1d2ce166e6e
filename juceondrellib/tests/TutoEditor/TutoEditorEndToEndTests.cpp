// An author's round trip with the "tutoeditor" marker: the preset toolbar's
// settings menu opens the editor window beside the panel, a tutorial is
// loaded from the editor's menu, its first step retitled, a zone drawn on the
// panel's overlay, and the tutorial saved and run; the engine then plays the
// new title and zone.
#include "PaintProbe.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "files/Resources.h"
#include "TutoEditor/TutoEditorTestSupport.h"
#include "TutoEditor/TutoEditorToolbar.h"
#include "TutoEditor/TutoEditorWindow.h"
#include "TutoEditor/TutoStepEditor.h"
#include "Utils/PopupMenuRunner.h"

#include <filesystem>

namespace {

using namespace TutoEditorTesting;

// Runs the action of the menu entry with that text.
bool Choose(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == text && it.getItem().action) {
            it.getItem().action();
            return true;
        }
    return false;
}

TEST(TutoEditorEndToEnd, RetitledStepAndDrawnZonePlayInTheEngine)
{
    if (!HasDisplay())
        GTEST_SKIP() << "the editor window needs a display";
    LogLines log{{"gui"}};
    TutorialTesting::TutorialPanelBench bench;
    bench.WriteTutorial("Intro", "<screen cond='next' title='Welcome'><body text='Hello there' style='body'/></screen>"
                                 "<screen cond='next' title='Second'/>");
    TutorialTesting::TutorialLayer layer;
    // The zone overlay over the whole panel, as the shipped panel has it.
    layer.extraComponents =
        kContainers + Buttons() + "<tuto_zones_selection title='Tuto Zones' x='0' y='0' w='400' h='300' hide='1'/>";
    ASSERT_TRUE(bench.BuildPanel(layer)) << bench.Error();
    auto* zones = &bench.Find<OJ::Tutorials::TutoZoneSelection>("Tuto Zones");

    const std::string marker = Ondrel::Resources::GetInstance()->GetProgramDataFolder() + "/Ondrel/tutoeditormode.txt";
    std::filesystem::create_directories(std::filesystem::path(marker).parent_path());
    std::ofstream(marker) << "";
    OJ::BrowserToolbarPreset presetToolbar("Preset Toolbar", bench.presets, "", false, 0, 0);
    presetToolbar.SetBuilder(&bench);
    juce::PopupMenu modes;
    presetToolbar.BuildSettingsMenuModes(modes);
    ASSERT_TRUE(Choose(modes, "Open Tuto Editor Window "));
    OJ::TutoEditor::TutoEditorWindow* window = presetToolbar.GetTutoEditorWindow();
    ASSERT_NE(window, nullptr);
    OJ::TutoEditor::TutoEditorController& controller = window->GetController();
    EXPECT_EQ(controller.mTutoAction, &bench.Engine());
    EXPECT_EQ(controller.mRootComponent, &bench.Root());
    EXPECT_EQ(controller.mZoneSelection, zones);

    OJ::TutoEditor::TutoEditorToolbar& toolbar = window->GetContent().GetToolbar();
    {
        OJ::PopupMenuRunner::ScopedShower shower(
            [](const juce::PopupMenu&, const juce::PopupMenu::Options&, OJ::PopupMenuRunner::Callback done) {
                done(OJ::TutoEditor::TutoEditorToolbar::kFirstLoad);
            });
        toolbar.buttonClicked(&toolbar.GetMenuButton());
    }
    OJ::TutoEditor::TutoStepEditor& editor = window->GetContent().GetStepEditor();
    ASSERT_TRUE(editor.isVisible());
    editor.GetTitleEditor().setText("Welcome back", false);
    editor.textEditorTextChanged(editor.GetTitleEditor());

    editor.GetZonesButton().setToggleState(true, juce::dontSendNotification);
    editor.buttonClicked(&editor.GetZonesButton());
    ASSERT_TRUE(zones->isVisible());
    zones->mouseDown(OrvexTest::MouseAt(*zones, juce::ModifierKeys::leftButtonModifier, 60.0f, 120.0f));
    zones->mouseUp(OrvexTest::MouseAt(*zones, juce::ModifierKeys::leftButtonModifier, 160.0f, 170.0f));
    ASSERT_EQ(zones->GetZones().size(), 1u);
    editor.GetZonesButton().setToggleState(false, juce::dontSendNotification);
    editor.buttonClicked(&editor.GetZonesButton());

    toolbar.buttonClicked(&toolbar.GetSaveButton());
    toolbar.MenuChosen(OJ::TutoEditor::TutoEditorToolbar::kRunTuto);
    OJ::Tutorials::TutorialAction& engine = bench.Engine();
    ASSERT_TRUE(engine.IsRunning());
    const auto& screen = engine.GetSteps().at(0).screen;
    EXPECT_EQ(screen.title, "Welcome back");
    ASSERT_EQ(screen.zones.size(), 1u);
    EXPECT_EQ(screen.zones[0].x, 60);
    EXPECT_EQ(screen.zones[0].y, 120);
    EXPECT_EQ(screen.zones[0].w, 100);
    EXPECT_EQ(screen.zones[0].h, 50);
    EXPECT_EQ(screen.zones[0].parent, "Main Viewport");
    EXPECT_EQ(ScreenTitles(engine.GetTutoList().at(0).first), (Strings{"Welcome back", "Second"}));

    OrvexTest::PaintProbe editorPicture(window->GetContent().getWidth(), window->GetContent().getHeight(),
                                        juce::Colours::black, "editor-window");
    editorPicture.PaintComponent(window->GetContent());
    editorPicture.Save("editor-window");
    // The overlays' darkening and outlines are OpenGL's; the software picture shows the running step's texts.
    OrvexTest::PaintProbe panelPicture(400, 300, juce::Colours::black, "panel-running");
    panelPicture.PaintComponent(bench.Root());
    panelPicture.Save("panel-running");

    window->closeButtonPressed();
    EXPECT_EQ(presetToolbar.GetTutoEditorWindow(), nullptr);
    std::filesystem::remove(marker);
}

// A GUI rebuild replaces the builder before the old components go: a preset toolbar with the
// tutorial editor open then outlives its builder and must leave it alone.
TEST(TutoEditorEndToEnd, AToolbarOutlivingItsBuilderLeavesTheGoneBuilderAlone)
{
    if (!HasDisplay())
        GTEST_SKIP() << "the editor window needs a display";
    auto bench = std::make_unique<TutorialTesting::TutorialPanelBench>();
    TutorialTesting::TutorialLayer layer;
    layer.extraComponents = kContainers + Buttons();
    ASSERT_TRUE(bench->BuildPanel(layer)) << bench->Error();
    const std::string marker = Ondrel::Resources::GetInstance()->GetProgramDataFolder() + "/Ondrel/tutoeditormode.txt";
    std::filesystem::create_directories(std::filesystem::path(marker).parent_path());
    std::ofstream(marker) << "";
    // The preset manager outlives both, as the controller's does.
    TutorialTesting::PreferencePresets presets;
    auto presetToolbar = std::make_unique<OJ::BrowserToolbarPreset>("Preset Toolbar", presets, "", false, 0, 0);
    presetToolbar->SetBuilder(bench.get());
    juce::PopupMenu modes;
    presetToolbar->BuildSettingsMenuModes(modes);
    ASSERT_TRUE(Choose(modes, "Open Tuto Editor Window "));
    ASSERT_NE(presetToolbar->GetTutoEditorWindow(), nullptr);
    const std::weak_ptr<const bool> lifetime = bench->GetLifetime();
    EXPECT_FALSE(lifetime.expired());
    bench.reset();
    EXPECT_TRUE(lifetime.expired());
    presetToolbar.reset();
    std::filesystem::remove(marker);
}

} // namespace
