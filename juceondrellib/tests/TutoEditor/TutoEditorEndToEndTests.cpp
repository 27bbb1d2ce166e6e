// An author's round trip through the editor window beside the panel: load a
// tutorial from the menu, retitle its first step, draw a zone on the overlay,
// save and run it; the engine then plays the new title and zone.
#include "PaintProbe.h"
#include "TutoEditor/TutoEditorTestSupport.h"
#include "TutoEditor/TutoEditorToolbar.h"
#include "TutoEditor/TutoEditorWindow.h"
#include "TutoEditor/TutoStepEditor.h"
#include "Utils/PopupMenuRunner.h"

namespace {

using namespace TutoEditorTesting;

class TutoEditorEndToEndTest : public EditorFixture {};

TEST_F(TutoEditorEndToEndTest, RetitledStepAndDrawnZonePlayInTheEngine)
{
    Open({{"Intro", "<screen cond='next' title='Welcome'><body text='Hello there' style='body'/></screen>"
                    "<screen cond='next' title='Second'/>"}});
    TearDown(); // the window's own controller takes over
    OJ::TutoEditor::TutoEditorWindow window(&bench.presets, &bench.Engine(), &zones, &bench.Shared(), true, false);
    window.setBounds(40, 40, 1200, 700);
    window.setVisible(true);
    bench.SetEditorListener(&window.GetController());
    OJ::TutoEditor::TutoEditorToolbar& toolbar = window.GetContent().GetToolbar();
    {
        OJ::PopupMenuRunner::ScopedShower shower(
            [](const juce::PopupMenu&, const juce::PopupMenu::Options&, OJ::PopupMenuRunner::Callback done) {
                done(OJ::TutoEditor::TutoEditorToolbar::kFirstLoad);
            });
        toolbar.buttonClicked(&toolbar.GetMenuButton());
    }
    OJ::TutoEditor::TutoStepEditor& editor = window.GetContent().GetStepEditor();
    ASSERT_TRUE(editor.isVisible());
    editor.GetTitleEditor().setText("Welcome back", false);
    editor.textEditorTextChanged(editor.GetTitleEditor());

    editor.GetZonesButton().setToggleState(true, juce::dontSendNotification);
    editor.buttonClicked(&editor.GetZonesButton());
    ASSERT_TRUE(zones.isVisible());
    zones.mouseDown(OrvexTest::MouseAt(zones, juce::ModifierKeys::leftButtonModifier, 60.0f, 120.0f));
    zones.mouseUp(OrvexTest::MouseAt(zones, juce::ModifierKeys::leftButtonModifier, 160.0f, 170.0f));
    ASSERT_EQ(zones.GetZones().size(), 1u);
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

    OrvexTest::PaintProbe editorPicture(1200, 700, juce::Colours::black, "editor-window");
    editorPicture.PaintComponent(window.GetContent());
    editorPicture.Save("editor-window");
    OrvexTest::PaintProbe panelPicture(400, 300, juce::Colours::black, "panel");
    panelPicture.PaintComponent(bench.Root());
    panelPicture.Save("panel");
    bench.SetEditorListener(nullptr);
}

} // namespace
