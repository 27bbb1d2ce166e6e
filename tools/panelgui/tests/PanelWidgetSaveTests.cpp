// The widget editor's Save over the shipped panel, with real X input: a control Alt-clicked, its element
// changed in the component editor, the save button clicked. An element the module file declares is
// written there and read back; a control a template line declares is refused with the reason shown,
// its file left as it was; a catalogue template opened after it is saved as an element of its own.
#include "PanelWidgetPreviewFixture.h"

#include "Debug/DebugController.h"
#include "Debug/WidgetEditor.h"
#include "Debug/WidgetEditorAdvancedPanel.h"
#include "Debug/WidgetEditorCatalogPanel.h"
#include "Debug/WidgetEditorWindow.h"
#include "Debug/WidgetTemplateComponent.h"
#include "Debug/TemplateCatalogue.h"
#include "files/Resources.h"
#include "widgets/controls/CodeBox.h"

#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include "BuildTreePath.h"

namespace {

namespace Debug = Ondrel::JuceOndrelLib::Debug;
namespace fs = std::filesystem;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PanelWidgetSave : public PanelTest::PanelWidgetPreview {
protected:
    void PrepareResources() override
    {
        PanelWidgetPreview::PrepareResources();
        // The panel's files copied, not linked: a save must not reach the bundle.
        const fs::path linked = fs::path(mContents.Folder()) / "gui_xml";
        fs::remove(linked);
        fs::copy(fs::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) / "gui_xml", linked,
                 fs::copy_options::recursive);
    }
    std::string GuiFile(const std::string& name) const
    {
        return Ondrel::Resources::GetInstance()->GetResourcesFolder() + name;
    }
    juce::Component* Named(juce::Component& root, const std::string& name)
    {
        if (root.getName().toStdString() == name)
            return &root;
        for (juce::Component* child : root.getChildren())
            if (juce::Component* found = Named(*child, name))
                return found;
        return nullptr;
    }
    // The template opened as a designer does: the catalogue's button, the tile of the template's
    // category, the page that shows it, its tile.
    void OpenCatalogueTemplate(Debug::WidgetEditor& editor, const Debug::TemplateEntry& entry)
    {
        Debug::WidgetEditorCatalogPanel& catalogue = *editor.GetCatalogPanel();
        const auto shown = [&](const std::function<bool(const Debug::TemplateEntry&)>& wanted) -> juce::Component* {
            for (Debug::WidgetTemplateComponent* tile : catalogue.VisibleTiles())
                if (wanted(tile->GetEntry()))
                    return tile;
            return nullptr;
        };
        const auto categoryTile = [&] {
            return shown([&](const Debug::TemplateEntry& tile) { return tile.category == 0 && tile.index + 1 == entry.category; });
        };
        const auto templateTile = [&] {
            return shown([&](const Debug::TemplateEntry& tile) {
                return tile.category == entry.category && tile.title == entry.title;
            });
        };
        juce::Component* templates = Named(editor, "open-templates-panel-button");
        juce::Component* next = Named(editor, "catalog-templates-next-button");
        ASSERT_NE(templates, nullptr);
        ASSERT_NE(next, nullptr);
        RealClick(*templates);
        ASSERT_TRUE(PumpUntil([&] { return categoryTile() != nullptr; })) << "no tile of category " << entry.category;
        ClickTile(*categoryTile());
        ASSERT_TRUE(PumpUntil([&] { return catalogue.GetCategory() == static_cast<std::size_t>(entry.category); }));
        while (templateTile() == nullptr && catalogue.GetPage() + 1 < catalogue.GetPageCount()) {
            const std::size_t page = catalogue.GetPage();
            RealClick(*next);
            ASSERT_TRUE(PumpUntil([&] { return catalogue.GetPage() == page + 1; }));
        }
        ASSERT_NE(templateTile(), nullptr) << entry.title;
        ClickTile(*templateTile());
    }
    // A tile leaves its window with the click it takes (the page or the panel changes): its button's
    // release goes elsewhere, so only the press is waited for.
    void ClickTile(juce::Component& tile)
    {
        OrvexTest::XPointer& pointer = Pointer();
        ASSERT_TRUE(pointer.MoveTo(tile, tile.getLocalBounds().getCentre())) << tile.getName();
        ASSERT_TRUE(pointer.Button(true, 1)) << tile.getName();
        pointer.Button(false, 1);
    }
    // Alt held on the X server's keyboard while the pointer clicks the control, as a designer does; the
    // widget editor's window, which may cover the control, out of the way meanwhile.
    void AltClick(juce::Component& control, juce::Component& toolWindow)
    {
        toolWindow.setVisible(false);
        ASSERT_TRUE(PumpUntil([&] { return !Viewable(toolWindow); }));
        Display* display = mX.Get();
        const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
        XTestFakeKeyEvent(display, alt, True, CurrentTime);
        XSync(display, False);
        RealClick(control);
        XTestFakeKeyEvent(display, alt, False, CurrentTime);
        XSync(display, False);
        toolWindow.setVisible(true);
    }
};

TEST_F(PanelWidgetSave, SaveWritesAnElementBackAndRefusesATemplatedControlSayingWhy)
{
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    AcknowledgeNotices();
    Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilder* builder = mController->FindUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    Debug::DebugController tools(builder->GetPresetManager(), true);
    builder->SetDebugListener(&tools);
    Debug::WidgetEditorWindow* window = tools.GetWidgetEditorWindow();
    ASSERT_NE(window, nullptr);
    Debug::WidgetEditor& editor = *window->GetEditor();
    Debug::WidgetEditorAdvancedPanel& advanced = *editor.GetAdvancedPanel();
    advanced.Show(true);
    editor.GetCatalogPanel()->Show(false);
    auto* code = dynamic_cast<Ondrel::JuceOndrelLib::CodeBox*>(Named(editor, "component-editor"));
    juce::Component* save = Named(editor, "component-editor-save");
    juce::Component* fileLabel = Named(editor, "component-editor-filename");
    ASSERT_NE(code, nullptr);
    ASSERT_NE(save, nullptr);
    ASSERT_NE(fileLabel, nullptr);
    const auto labelText = [&] { return static_cast<PanelTest::SmartComponent*>(fileLabel)->GetText(); };

    // An element of its module file: the changed attribute is written over it.
    const std::string envelopes = GuiFile("gui_xml/gui-module-envelopes.xml");
    AltClick(Widget("Patch In 24"), *window);
    ASSERT_TRUE(PumpUntil([&] { return advanced.GetComponentText().find("title=\"Patch In 24\"") != std::string::npos; }))
        << advanced.GetComponentText();
    EXPECT_EQ(advanced.GetTemplateLine(), "");
    std::string edited = advanced.GetComponentText();
    const std::size_t x = edited.find("x=\"18\"");
    ASSERT_NE(x, std::string::npos) << edited;
    edited.replace(x, 6, "x=\"20\"");
    code->SetHighlightedText(edited); // the edit itself set as typed: the test drives clicks, not the code editor
    RealClick(*save);
    EXPECT_EQ(advanced.GetSaveMessage(), "");
    EXPECT_EQ(labelText(), "gui_xml/gui-module-envelopes.xml");
    const std::string written = ReadText(envelopes);
    EXPECT_NE(written.find("title=\"Patch In 24\" param=\"IN_TRIGG_ENVELOPPE_ADSR\" predefined-style=\"jack-in\" x=\"20\""),
              std::string::npos);
    EXPECT_NE(written.find("<template:Label TITLE=\"Patch In 24 Label\""), std::string::npos) << "its neighbour kept";
    // Read back from the file, the element carries the change and builds.
    advanced.LoadComponent("Patch In 24");
    EXPECT_NE(advanced.GetComponentText().find("x=\"20\""), std::string::npos) << advanced.GetComponentText();
    EXPECT_EQ(advanced.GetPreviewComponent()->GetText(), "");

    // A knob its template line declares: refused, the reason beside the file's name, the file untouched.
    const std::string effects = GuiFile("gui_xml/gui-module-effects.xml");
    const std::string before = ReadText(effects);
    AltClick(Widget("RATE_CHORUS"), *window);
    ASSERT_TRUE(PumpUntil([&] { return advanced.GetComponentText().find("title=\"RATE_CHORUS\"") != std::string::npos; }))
        << advanced.GetComponentText();
    EXPECT_EQ(advanced.GetTemplateLine(), "template:KnobS");
    edited = advanced.GetComponentText();
    edited.insert(edited.find(' '), " tooltip=\"Chorus speed\"");
    code->SetHighlightedText(edited);
    RealClick(*save);
    const std::string expected = "Not saved: made by its <template:KnobS> line; edit that line or the template";
    EXPECT_EQ(advanced.GetSaveMessage(), expected);
    EXPECT_EQ(labelText(), expected);
    EXPECT_EQ(ReadText(effects), before);
    PanelTest::WriteSnapshot(editor, "PanelWidgetEditor-save-refused.png");

    // A catalogue template opened next is an element of its own: its save goes to the file kept from
    // the control (which holds no element of its title), not refused for the control's template line.
    const Debug::TemplateCatalogue* catalogue = editor.GetCatalogPanel()->GetCatalogue();
    ASSERT_NE(catalogue, nullptr);
    const auto knob = std::find_if(catalogue->entries.begin(), catalogue->entries.end(),
                                   [](const Debug::TemplateEntry& entry) { return entry.category != 0 && entry.title == "KnobM"; });
    ASSERT_NE(knob, catalogue->entries.end());
    OpenCatalogueTemplate(editor, *knob);
    ASSERT_TRUE(PumpUntil([&] { return advanced.GetComponentText() == knob->widgetText; })) << advanced.GetComponentText();
    EXPECT_EQ(advanced.GetTemplateLine(), "");
    EXPECT_EQ(advanced.GetSaveMessage(), "");
    RealClick(*save);
    ASSERT_TRUE(PumpUntil([&] { return !advanced.GetSaveMessage().empty(); }));
    EXPECT_EQ(advanced.GetSaveMessage(), "Not saved: the file holds no such element titled \"KnobM\"");
    EXPECT_EQ(ReadText(effects), before);

    builder->SetDebugListener(nullptr);
    Close(view);
}

} // namespace
