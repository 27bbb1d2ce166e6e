// The widget editor in real windows on a virtual display: its window built from the shipped tool GUI over
// a fixture main GUI and closed as a window manager asks it to, the two panels, the template catalogue over
// a fixture template folder and the advanced panel's loading, editing and saving, every click, hover and
// key a real one through the X server. The editor is painted to "paint-output/WidgetEditorWindow-*.png".
#include "Debug/DebugController.h"
#include "Debug/MainGuiPresets.h"
#include "Debug/WidgetEditor.h"
#include "Debug/WidgetEditorAdvancedPanel.h"
#include "Debug/WidgetEditorCatalogPanel.h"
#include "Debug/WidgetEditorLauncher.h"
#include "Debug/WidgetEditorWindow.h"
#include "Debug/WidgetPreviewer.h"
#include "Debug/WidgetTemplateComponent.h"
#include "LogLines.h"
#include "Midi/BasicMidiAssignmentManager.h"
#include "GuiFixtures.h"
#include "basics/BasicPresetManager.h"
#include "basics/BasicUIBuilder.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "widgets/controls/CodeBox.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"
#include "window/XWindowClose.h"
#include "window/XWindowGrab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

using namespace OrvexTest;
namespace Debug = Ondrel::JuceOndrelLib::Debug;
using Debug::WidgetEditorAdvancedPanel;
using Debug::WidgetEditorCatalogPanel;
using Debug::WidgetEditorLauncher;
using Debug::WidgetEditorWindow;
using Debug::WidgetPreviewer;
using Debug::WidgetTemplateComponent;
using Ondrel::JuceOndrelLib::BasicMidiAssignmentManager;
using Ondrel::JuceOndrelLib::BasicPresetManager;
using Ondrel::JuceOndrelLib::CodeBox;

// Only read from: the tests build from a copy in the fixture's resource folder, so what they
// change there does not touch this file.
const std::string kToolGui =
    std::string(OrvexTest::BuildTreePath(ORVEX_GUI_SOURCES)) + "/" + WidgetEditorWindow::kGuiFileName;

// A fixture main GUI: a knob in the file itself, a button declared in an included file, styles with a base.
const char* const kComponents =
    R"(<smartcomponent title="Knob A" predefined-style="A" x="10" y="10" w="40" h="40">)"
    R"(<smartcomponent title="Child 1" x="0" y="0" w="5" h="5"/><smartcomponent title="Child 2" x="0" y="0" w="5" h="5"/>)"
    R"(<smartcomponent title="Child 3" predefined-style="round" x="0" y="0" w="5" h="5"/></smartcomponent>)"
    R"(<xmlfile_component title="Included" filename="gui_xml/part.xml" x="0" y="100" w="200" h="100"/>)";
// "A:B" declares style A with B as its base. Knob A therefore brings three styles with it: A and B
// through its own predefined-style, and "round" through its third child.
const char* const kStyles =
    R"(<predefined-style title="B" bg-color="FF204060"/><predefined-style title="A:B" border="1"/>)"
    R"(<predefined-style title="round" rounded-corners-size="5"/>)";
// Each element has a line of its own, which lets the saving test cut the file at a line end and
// compare what surrounds the edited element.
const std::string kPart = "<?xml version=\"1.0\"?>\n<rootnode syntax_version=\"2\">\n  <components x=\"0\" y=\"0\" w=\"200\" h=\"100\">\n"
                          "    <smartcomponent title=\"Part Button\" x=\"4\" y=\"4\" w=\"50\" h=\"20\"/>\n"
                          "    <smartcomponent title=\"Part Other\" x=\"60\" y=\"4\" w=\"50\" h=\"20\"/>\n"
                          "  </components>\n</rootnode>\n";

std::string ShippedToolGui()
{
    return TemporaryFolder::ReadFile(kToolGui);
}

// Gives each test a main GUI in a resource folder of its own, a launcher for the editor window,
// and a real pointer and keyboard. Tool GUI and templates are written before Open, because the
// window is built from them as it opens. The accessors reach into the open window, so they need an
// Open that succeeded, and their references last no longer than that window.
class WidgetEditorWindowTest : public ::testing::Test {
protected:
    WidgetEditorWindowTest()
        : mMain("<double name='KNOB_M' value='36'/>", true, kComponents, kStyles, {{"gui_xml/part.xml", kPart}})
    {
        StartJuceOnce();
        for (const char* file : {"constants.xml", "lookandfeel.xml", "styles.xml"})
            mMain.Resources().Copy(std::string(OrvexTest::BuildTreePath(ORVEX_GUI_SOURCES)) + "/" + file,
                                   std::string("gui_xml/") + file);
        mMain.Resources().Copy(kDejaVuSans, "fonts/Inter-Regular.ttf");
        WriteToolGui(ShippedToolGui());
    }
    // Also runs after tests that never used this launcher, such as those that open the editor
    // through a DebugController, so Close has to cope with having no window.
    ~WidgetEditorWindowTest() override { mLauncher.Close(); }

    void WriteToolGui(const std::string& text)
    {
        mMain.Resources().Write(std::string("gui_xml/") + WidgetEditorWindow::kGuiFileName, text);
    }
    // The path is relative to the template folder, and its first directory becomes the category:
    // "few/f0.xml" is a template of "few".
    void WriteTemplate(const std::string& path, const std::string& text)
    {
        mMain.Resources().Write("gui_xml/widgetEditorTemplatesGenerated/" + path, text);
    }
    Debug::WidgetEditor& Editor() { return *mLauncher.GetWindow()->GetEditor(); }
    WidgetEditorCatalogPanel& Catalog() { return *Editor().GetCatalogPanel(); }
    WidgetEditorAdvancedPanel& Advanced() { return *Editor().GetAdvancedPanel(); }
    // The result is dereferenced unchecked, so the name must be one that the tool GUI declares.
    DUI::SmartComponent& Part(const std::string& name) { return *Editor().FindToolComponent(name); }
    // Asks for the component's own visible flag. A button inside a hidden panel still counts as
    // shown, which allows checks on a panel that is not in front.
    bool Shown(const std::string& name) { return Part(name).isVisible(); }
    template <class T = Ondrel::JuceOndrelLib::Button>
    T& PartAs(const std::string& name)
    {
        // A component of another type throws std::bad_cast, which fails the test at this point.
        return dynamic_cast<T&>(Part(name));
    }
    bool Open()
    {
        const bool opened = mLauncher.Open(&mMain);
        // After a failed open there is no window to ask, so the wait is made only on success.
        if (opened)
            PumpMessagesUntil([this] { return mLauncher.GetWindow()->isShowing(); }, 5000);
        return opened;
    }
    // A real click on the component where it is drawn (its centre), with the modifier keys held.
    ::testing::AssertionResult ClickOn(juce::Component& component, unsigned modifiers = XKeyboard::kNoModifier)
    {
        // Stricter than Shown: the parents must be visible as well. Otherwise the pointer would
        // press whatever lies at that place and the click would seem to have worked.
        if (!component.isShowing())
            return ::testing::AssertionFailure() << component.getName() << " is not showing";
        return ClickAt(component, component.getLocalBounds().getCentre(), modifiers);
    }
    ::testing::AssertionResult ClickAt(juce::Component& component, juce::Point<int> local,
                                       unsigned modifiers = XKeyboard::kNoModifier)
    {
        // Unlike ClickOn, this does not ask whether the component is showing; the caller answers
        // for what lies at the point.
        if (!mPointer.IsOpen() || !mKeys.IsOpen())
            return ::testing::AssertionFailure() << "no X display";
        if (!mKeys.Hold(modifiers))
            return ::testing::AssertionFailure() << "the modifier keys could not be held";
        // The outcome is kept until the modifier keys are up again, so a click that failed leaves
        // no Alt or Ctrl held for the steps after it.
        const bool clicked = mPointer.Click(component, local);
        mKeys.Release();
        if (!clicked)
            return ::testing::AssertionFailure() << "the click on " << component.getName() << " was not seen";
        return ::testing::AssertionSuccess();
    }
    void Paint(const std::string& name)
    {
        // JUCE paints the editor into the image directly, so another window lying over it does not
        // spoil the picture.
        const juce::Image image = Editor().createComponentSnapshot(Editor().getLocalBounds(), true, 1.0f);
        EXPECT_TRUE(WritePng(image, "paint-output/WidgetEditorWindow-" + name + ".png"));
    }

    // Declared first and so destroyed last, as the launcher opens its windows on a pointer to it.
    MainGui mMain;
    WidgetEditorLauncher mLauncher;
    XPointer mPointer;
    XKeyboard mKeys;
};

TEST_F(WidgetEditorWindowTest, OpensCentredOnTheCatalogueAndSwitchesBetweenThePanels)
{
    ASSERT_TRUE(Open());
    WidgetEditorWindow* window = mLauncher.GetWindow();
    EXPECT_EQ(window->getName(), "Widget Editor");
    EXPECT_EQ(window->getBackgroundColour(), juce::Colour(0xFF1B1B20));
    // The user area leaves out panels and docks, so the centre is measured in the space a window
    // may use. The allowance of 2 covers halves lost when odd sizes are divided.
    const juce::Rectangle<int> screen =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect(window->getBounds())->userArea;
    EXPECT_NEAR(window->getBounds().getCentreX(), screen.getCentreX(), 2);
    EXPECT_GT(Editor().getWidth(), 0);

    EXPECT_TRUE(Shown("catalog-panel"));
    EXPECT_FALSE(Shown("advanced-editor-panel"));
    // Opening again while the window is up counts as success and keeps the same window.
    ASSERT_TRUE(Open());
    EXPECT_EQ(mLauncher.GetWindow(), window);

    // Made visible by hand, here and before the second switch, so that finding it hidden
    // afterwards shows that the button's click hid it.
    Part("side-panel").setVisible(true);
    ASSERT_TRUE(ClickOn(Part("open-advanced-editor-panel-button")));
    EXPECT_TRUE(Shown("advanced-editor-panel"));
    EXPECT_FALSE(Shown("catalog-panel"));
    EXPECT_FALSE(Shown("side-panel"));
    Part("side-panel").setVisible(true);
    ASSERT_TRUE(ClickOn(Part("open-templates-panel-button")));
    EXPECT_TRUE(Shown("catalog-panel"));
    EXPECT_FALSE(Shown("advanced-editor-panel"));
    EXPECT_FALSE(Shown("side-panel"));
    Paint("catalogue-empty");
}

// The managers are shared and counted. With two windows open, closing one must leave them alive
// for the other, and closing the second must bring both counts to zero.
TEST_F(WidgetEditorWindowTest, ClosingReleasesTheSharedManagersAndTheNextOpenBuildsAFreshWindow)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE((BasicPresetManager::RefCount() > 0));
    WidgetEditorLauncher other;
    ASSERT_TRUE(other.Open(&mMain));
    // The first window closes while the second (another plug-in instance's) still builds with the managers.
    ASSERT_TRUE(AskWindowToClose(*mLauncher.GetWindow())) << "no close message could be sent to the first window";
    // The request travels through the X server and is handled by the message loop, so the window
    // is still there when AskWindowToClose returns.
    ASSERT_TRUE(PumpMessagesUntil([this] { return mLauncher.GetWindow() == nullptr; }, 5000))
        << "the first window did not close";
    ASSERT_TRUE((BasicPresetManager::RefCount() > 0));
    // The remaining window still works with the shared instance, and the calls below go through
    // its own pointers to both managers.
    EXPECT_EQ(other.GetWindow()->GetBuilder()->GetPresetManager(), BasicPresetManager::GetInstance());
    EXPECT_FALSE(other.GetWindow()->GetBuilder()->GetPresetManager()->IsSoundDesignMode());
    EXPECT_EQ(other.GetWindow()->GetBuilder()->GetMidiAssignmentManager()->GetParamName(0), "");
    ASSERT_TRUE(AskWindowToClose(*other.GetWindow())) << "no close message could be sent to the second window";
    ASSERT_TRUE(PumpMessagesUntil([&other] { return other.GetWindow() == nullptr; }, 5000))
        << "the second window did not close";
    EXPECT_FALSE((BasicPresetManager::RefCount() > 0));
    EXPECT_FALSE((BasicMidiAssignmentManager::RefCount() > 0));

    // Starts from a count of zero, so this open has to create the managers again.
    ASSERT_TRUE(Open());
    EXPECT_TRUE((BasicPresetManager::RefCount() > 0));
    EXPECT_TRUE(Shown("catalog-panel"));
    EXPECT_FALSE(Shown("advanced-editor-panel"));
}

// Covers two ways to fail: a GUI that is well formed but lacks a required panel, and a file that
// is not there at all. Neither may leave a window or a counted manager behind, or the last open
// could not start afresh.
TEST_F(WidgetEditorWindowTest, AToolGuiThatDoesNotBuildIsDiscardedAndALaterOpenTriesAgain)
{
    LogLines log;
    std::string withoutCatalogue = ShippedToolGui();
    const std::string title = "title=\"catalog-panel\"";
    // Renames the panel so that the XML still parses but the lookup by name fails. If the shipped
    // GUI no longer held this title, find would return npos and replace would throw.
    withoutCatalogue.replace(withoutCatalogue.find(title), title.size(), "title=\"catalogue-panel\"");
    WriteToolGui(withoutCatalogue);
    EXPECT_FALSE(Open());
    EXPECT_EQ(mLauncher.GetWindow(), nullptr);
    const auto logged = [&log](const std::string& text) {
        // A line counts when its category is "gui" and it contains the text anywhere, so the paths
        // around a message need not be spelled out.
        for (const auto& line : log.Lines())
            if (line.category == "gui" && line.message.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(logged("Component \"catalog-panel\" not found."));
    // The advanced panel is present in this GUI, so only the renamed one may be reported.
    EXPECT_FALSE(logged("Component \"advanced-editor-panel\" not found."));
    EXPECT_TRUE(logged("Condition failed  => isGuiXmlOK\nin file : "));
    EXPECT_TRUE(logged("WidgetEditorWindow.cpp:"));

    // Without this the lines of the first failure would still be there when the second is
    // examined.
    log.Clear();
    std::filesystem::remove(mMain.Resources().Path() + "gui_xml/" + WidgetEditorWindow::kGuiFileName);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(logged("Build ui failed for file " + mMain.Resources().Path() + "gui_xml/" +
                       WidgetEditorWindow::kGuiFileName));
    // Two opens have failed by now, and neither has kept a reference to the manager.
    EXPECT_FALSE((BasicPresetManager::RefCount() > 0));

    WriteToolGui(ShippedToolGui());
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Shown("catalog-panel"));
}

// The open widget editor windows of the desktop.
std::vector<WidgetEditorWindow*> OpenEditorWindows()
{
    std::vector<WidgetEditorWindow*> windows;
    // Walks all top-level windows of the process, whoever opened them, and passes over the other
    // kinds. This lets a test count editors without asking the object that should own them.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<WidgetEditorWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)))
            windows.push_back(window);
    return windows;
}

TEST_F(WidgetEditorWindowTest, TheDebugControllerOpensOneWidgetEditorAtATime)
{
    Debug::DebugController controller(&mMain, false);
    ShownWindow tool(500, 680);
    tool.addAndMakeVisible(controller);
    controller.setBounds(tool.getLocalBounds());
    controller.LayoutChildren();
    EXPECT_TRUE(OpenEditorWindows().empty());
    ASSERT_TRUE(ClickOn(controller.WidgetEditorButton()));
    // The list is read straight after the click with no further wait, so the window must already
    // exist when the click has been handled.
    ASSERT_EQ(OpenEditorWindows().size(), 1u);
    WidgetEditorWindow* first = OpenEditorWindows().front();
    EXPECT_EQ(controller.GetWidgetEditorWindow(), first);
    // Called directly this time, with the editor already open: the list must still hold that one
    // window and no second.
    controller.OpenWidgetEditor();
    ASSERT_EQ(OpenEditorWindows(), std::vector<WidgetEditorWindow*>{first});
    ASSERT_TRUE(AskWindowToClose(*first)) << "no close message could be sent to the editor window";
    EXPECT_TRUE(PumpMessagesUntil([] { return OpenEditorWindows().empty(); }, 5000)) << "the editor window did not close";
    // Closing by the window manager must also clear the controller's own pointer, or the next
    // OpenWidgetEditor would take the window to be still open.
    EXPECT_EQ(controller.GetWidgetEditorWindow(), nullptr);
    controller.OpenWidgetEditor();
    ASSERT_EQ(OpenEditorWindows().size(), 1u);
    EXPECT_NE(OpenEditorWindows().front()->GetEditor()->GetCatalogPanel(), nullptr);
}

TEST_F(WidgetEditorWindowTest, TheOpeningFlagOpensTheEditorAndAnAltClickShowsTheComponentInIt)
{
    {
        // Passing true opens the editor from within the constructor, so the window is there on the
        // next line. The inner block ends the controller's life before the last expectation.
        Debug::DebugController controller(&mMain, true);
        WidgetEditorWindow* window = controller.GetWidgetEditorWindow();
        ASSERT_NE(window, nullptr);
        WidgetEditorAdvancedPanel& panel = *window->GetEditor()->GetAdvancedPanel();
        // A knob of the main GUI in a window of its own (beside the editor's), the debug tool told of its
        // clicks as the builder's watch tells it.
        DUI::SmartComponent knob("Knob A");
        ShownWindow gui(40, 40);
        // This knob is not the one the main GUI declares. It shares the title "Knob A" with it,
        // and the panel loads the element of that title.
        gui.addAndMakeVisible(knob);
        knob.setBounds(gui.getLocalBounds());
        knob.AddListener(&controller);
        // A plain click selects nothing and loads nothing.
        ASSERT_TRUE(ClickOn(knob));
        EXPECT_FALSE(panel.IsComponentFound());
        // The same knob at the same place as before, so Alt alone makes the difference between
        // nothing and a loaded component.
        ASSERT_TRUE(ClickOn(knob, XKeyboard::kAlt));
        EXPECT_EQ(controller.GetSelectedComponent(), &knob);
        EXPECT_TRUE(panel.IsComponentFound());
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the element.
        EXPECT_EQ(panel.GetComponentText().rfind("<smartcomponent title=\"Knob A\"", 0), 0u) << panel.GetComponentText();
    }
    // The editor window goes with its debug controller.
    EXPECT_TRUE(OpenEditorWindows().empty());
}

// Adds a template folder with a category of three, one of ten and one without a usable template.
// The files are written in the constructor, which runs before a test can call Open.
class TemplateCatalogueWindow : public WidgetEditorWindowTest {
protected:
    TemplateCatalogueWindow()
    {
        // In these files the widget comes first, then a comma, then the style it uses. The
        // templates of "many" hold a widget alone, so both shapes are covered.
        for (int i = 0; i < 3; ++i)
            WriteTemplate("few/f" + std::to_string(i) + ".xml",
                          R"(<smartcomponent title="f)" + std::to_string(i) +
                              R"(" predefined-style="round" x="0" y="0" w="20" h="20" bg-color="FF3060A0"/>,)"
                              R"(<predefined-style title="round" rounded-corners-size="9"/>)");
        for (int i = 0; i < 10; ++i)
            WriteTemplate("many/m" + std::to_string(i) + ".xml",
                          R"(<smartcomponent title="m)" + std::to_string(i) +
                              R"(" x="0" y="0" w="30" h="30" bg-color="FFA06030"/>)");
        // A folder whose one file is not XML; the overview is expected to hold "few" and "many"
        // and not this one.
        WriteTemplate("unusable/readme.txt", "<smartcomponent title='n'/>");
    }
    std::vector<std::string> VisibleTitles()
    {
        std::vector<std::string> titles;
        // Keeps the order in which the panel hands out its tiles, so a comparison also checks
        // their order.
        for (WidgetTemplateComponent* tile : Catalog().VisibleTiles())
            titles.push_back(tile->GetEntry().title);
        return titles;
    }
    WidgetTemplateComponent& VisibleTile(const std::string& title)
    {
        for (WidgetTemplateComponent* tile : Catalog().VisibleTiles())
            if (tile->GetEntry().title == title)
                return *tile;
        // Thrown because a reference must be returned; the test framework reports the exception as
        // a failure with this text.
        throw std::runtime_error("no visible tile " + title);
    }
    int ContainerWidth() { return Part("catalog-templates").getWidth(); }
};

TEST_F(TemplateCatalogueWindow, CategoriesAndPagesOfTiles)
{
    ASSERT_TRUE(Open());
    std::vector<std::string> overview = VisibleTitles();
    // Sorted, so the order of the categories is left open. The templates inside a category are
    // compared unsorted, and their order does matter.
    std::sort(overview.begin(), overview.end());
    EXPECT_EQ(overview, (std::vector<std::string>{"few", "many"}));
    for (WidgetTemplateComponent* tile : Catalog().VisibleTiles())
        EXPECT_EQ(tile->getWidth(), ContainerWidth() / 2 - 20);
    EXPECT_FALSE(Shown("catalog-templates-back-button"));
    EXPECT_FALSE(Shown("catalog-templates-previous-button"));
    // "<smartcomponent " is 16 characters long, so a find at 16 means that the text begins with
    // f0's element: the tile of a category carries its first template.
    EXPECT_EQ(VisibleTile("few").GetEntry().widgetText.find("title=\"f0\""), 16u);
    Paint("catalogue-overview");

    ASSERT_TRUE(ClickOn(VisibleTile("many")));
    // A page holds eight tiles, so ten templates make two pages: m0 to m7, then m8 and m9.
    EXPECT_EQ(VisibleTitles(), (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7"}));
    EXPECT_EQ(Catalog().GetPageCount(), 2u);
    EXPECT_TRUE(Shown("catalog-templates-next-button"));
    EXPECT_FALSE(Shown("catalog-templates-previous-button"));
    EXPECT_TRUE(Shown("catalog-templates-back-button"));
    for (WidgetTemplateComponent* tile : Catalog().VisibleTiles())
        EXPECT_EQ(tile->getWidth(), ContainerWidth() / 4 - 20);
    Paint("catalogue-category");
    ASSERT_TRUE(ClickOn(Part("catalog-templates-next-button")));
    EXPECT_EQ(VisibleTitles(), (std::vector<std::string>{"m8", "m9"}));
    EXPECT_FALSE(Shown("catalog-templates-next-button"));
    EXPECT_TRUE(Shown("catalog-templates-previous-button"));
    // A click where the hidden button was drawn.
    DUI::SmartComponent& next = Part("catalog-templates-next-button");
    // getBounds is relative to the parent, so the button's centre serves as a point in the panel.
    // The page number counts from 0, so 1 is the last page, and a hidden button must not move past
    // it.
    ASSERT_TRUE(ClickAt(Part("catalog-panel"), next.getBounds().getCentre()));
    EXPECT_EQ(Catalog().GetPage(), 1u);

    // A template opens in the advanced panel; the catalogue keeps its page for the next visit.
    ASSERT_TRUE(ClickOn(VisibleTile("m9")));
    EXPECT_TRUE(Shown("advanced-editor-panel"));
    EXPECT_FALSE(Shown("catalog-panel"));
    EXPECT_EQ(Advanced().GetComponentText(), R"(<smartcomponent title="m9" x="0" y="0" w="30" h="30" bg-color="FFA06030"/>)");
    EXPECT_TRUE(Advanced().GetStyleTexts().empty());
    ASSERT_TRUE(ClickOn(Part("open-templates-panel-button")));
    EXPECT_EQ(VisibleTitles(), (std::vector<std::string>{"m8", "m9"}));

    ASSERT_TRUE(ClickOn(Part("catalog-templates-back-button")));
    // Category 0 is the overview, and going back also returns to the first page.
    EXPECT_EQ(Catalog().GetCategory(), 0u);
    EXPECT_EQ(Catalog().GetPage(), 0u);
    EXPECT_EQ(VisibleTitles().size(), 2u);
    ASSERT_TRUE(ClickOn(VisibleTile("few")));
    EXPECT_EQ(VisibleTitles(), (std::vector<std::string>{"f0", "f1", "f2"}));
    EXPECT_EQ(Catalog().GetPageCount(), 1u);
    EXPECT_FALSE(Shown("catalog-templates-next-button"));
    for (WidgetTemplateComponent* tile : Catalog().VisibleTiles())
        EXPECT_EQ(tile->getWidth(), ContainerWidth() / 3 - 20);

    ASSERT_TRUE(ClickOn(VisibleTile("f1")));
    EXPECT_EQ(Advanced().GetStyleTexts(),
              std::vector<std::string>{R"(<predefined-style title="round" rounded-corners-size="9"/>)"});
    // The text the panel keeps and the text in its code box must agree after a load.
    EXPECT_EQ(PartAs<CodeBox>("component-editor").GetEditor().getText().toStdString(), Advanced().GetComponentText());
    EXPECT_TRUE(Shown("style-editor-button-notifications"));
    // A template comes from no GUI file of the component's, so there is nowhere to save it; its
    // single style still brings up the notification.
    EXPECT_FALSE(Shown("component-editor-save"));
    Paint("advanced-template");
}

// Checks the resting colours, moves the pointer on and off the tile, and expects the hover colour
// and then the resting one. The start position matters, since a pointer already on the tile would
// have lightened it.
TEST_F(TemplateCatalogueWindow, TilesLookAndLightenUnderThePointer)
{
    ASSERT_TRUE(Open());
    // The pointer first on the catalogue's empty strip under the tiles, wherever an earlier test left it.
    DUI::SmartComponent& catalogue = Part("catalog-panel");
    const juce::Point<int> empty(catalogue.getWidth() / 2, Part("catalog-templates").getBottom() + 20);
    ASSERT_TRUE(mPointer.IsOpen() && mPointer.MoveTo(catalogue, empty)) << "the move to the empty strip was not seen";
    WidgetTemplateComponent& tile = VisibleTile("few");
    EXPECT_EQ(tile.Background().GetColour(), juce::Colour(0x553C3A45));
    EXPECT_EQ(tile.Border().GetColour(), juce::Colour(0x33CCCCCC));
    EXPECT_FLOAT_EQ(tile.GetCornerRadius(), 2.0f);
    EXPECT_EQ(tile.GetCornerFlags(), 15u);
    EXPECT_EQ(tile.GetTitleComponent().GetText(), "few");
    EXPECT_EQ(tile.GetTitleComponent().GetTextColour(), juce::Colour(0xFFAAAAAA));
    for (DUI::SmartComponent* part : {&tile.GetPreviewComponent(), &tile.GetTitleComponent()}) {
        bool self = true;
        bool children = true;
        // Both flags must come out false: the preview and the title let the pointer through, so
        // hovering and clicking reach the tile beneath them.
        part->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self || children) << part->getName();
    }
    // Each channel keeps about 0.714 of its distance from white and the fraction is cut off. Red
    // 60 is 195 away, and 255 - 139.29 gives 115; green 58 gives 114 and blue 69 gives 122. Alpha
    // stays at 0x55.
    EXPECT_EQ(WidgetTemplateComponent::HoverColour(juce::Colour(0x553C3A45)),
              juce::Colour(static_cast<juce::uint8>(255 - 195 * 0.71428573f), static_cast<juce::uint8>(255 - 197 * 0.71428573f),
                           static_cast<juce::uint8>(255 - 186 * 0.71428573f), static_cast<juce::uint8>(0x55)));
    // Kept as a copy, so both waits compare with the colour at rest: the first ends when the tile
    // differs from it, the second when it matches again.
    const juce::Colour background = tile.Background().GetColour();
    ASSERT_TRUE(mPointer.GlideTo(tile, tile.getLocalBounds().getCentre())) << "the glide onto the tile was not seen";
    ASSERT_TRUE(PumpMessagesUntil([&] { return tile.Background().GetColour() != background; }, 5000))
        << "the tile did not lighten under the pointer";
    EXPECT_EQ(tile.Background().GetColour(), WidgetTemplateComponent::HoverColour(juce::Colour(0x553C3A45)));
    EXPECT_EQ(tile.Border().GetColour(), WidgetTemplateComponent::HoverColour(juce::Colour(0x33CCCCCC)));
    ASSERT_TRUE(mPointer.GlideTo(catalogue, empty)) << "the glide off the tile was not seen";
    ASSERT_TRUE(PumpMessagesUntil([&] { return tile.Background().GetColour() == background; }, 5000))
        << "the tile stayed light once the pointer left";
    EXPECT_EQ(tile.Background().GetColour(), juce::Colour(0x553C3A45));
}

// This fixture writes no template, so the folder does not exist. That counts as no pages, not as
// one empty page, and the window still opens.
TEST_F(WidgetEditorWindowTest, AMissingTemplateFolderGivesAnEmptyOverview)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Catalog().VisibleTiles().empty());
    EXPECT_EQ(Catalog().GetPageCount(), 0u);
    EXPECT_FALSE(Shown("catalog-templates-back-button"));
    EXPECT_FALSE(Shown("catalog-templates-previous-button"));
}

class AdvancedPanelWindow : public WidgetEditorWindowTest {
protected:
    // The steps are here and not in a constructor because ASSERT needs a function returning void;
    // if one fails, the test body is skipped.
    void SetUp() override
    {
        ASSERT_TRUE(Open());
        ASSERT_TRUE(ClickOn(Part("open-advanced-editor-panel-button")));
    }
    std::string ComponentEditorText() { return PartAs<CodeBox>("component-editor").GetEditor().getText().toStdString(); }
    std::string StyleEditorText() { return PartAs<CodeBox>("style-editor").GetEditor().getText().toStdString(); }
    std::string Label(const std::string& name) { return Part(name).GetText(); }
    // Describes the panel with nothing loaded: both texts, both file names, the buttons that act
    // on a component or style, and the preview's placeholder text. It is used for the fresh panel
    // and again after erasing.
    void ExpectEmpty()
    {
        EXPECT_EQ(ComponentEditorText(), "");
        EXPECT_EQ(StyleEditorText(), "");
        EXPECT_EQ(Label("component-editor-filename"), "");
        EXPECT_EQ(Label("style-editor-filename"), "");
        for (const char* name : {"style-editor-button-notifications", "style-editor-previous", "style-editor-next",
                                 "component-editor-save", "style-editor-save", "erase-all-button"})
            EXPECT_FALSE(Shown(name)) << name;
        EXPECT_EQ(Advanced().GetPreviewComponent()->GetText(), WidgetPreviewer::kNoWidgetText);
    }
    // Reads the disk again on every call, so a text taken before a save can be compared with one
    // taken after it.
    std::string MainFile() { return TemporaryFolder::ReadFile(mMain.Resources().Path() + MainGui::GuiFileName()); }
    std::string PartFile() { return TemporaryFolder::ReadFile(mMain.Resources().Path() + "gui_xml/part.xml"); }
};

TEST_F(AdvancedPanelWindow, StartsEmpty)
{
    ExpectEmpty();
    Paint("advanced-empty");
    EXPECT_EQ(Advanced().GetPreviewComponent()->GetTextColour(), juce::Colour(0xFFD3D3D3));
}

TEST_F(AdvancedPanelWindow, LoadsAComponentWithItsStylesAndStepsThroughThem)
{
    Advanced().LoadComponent("Knob A");
    EXPECT_TRUE(Advanced().IsComponentFound());
    EXPECT_EQ(Label("component-editor-filename"), MainGui::GuiFileName());
    EXPECT_EQ(ComponentEditorText().rfind("<smartcomponent title=\"Knob A\"", 0), 0u) << ComponentEditorText();
    // A's base B follows A; the third child's style comes after them.
    ASSERT_EQ(Advanced().GetStyleTexts().size(), 3u);
    // The order is part of the check: the knob's own style, its base, then the child's, although
    // the file declares B before A:B.
    EXPECT_NE(Advanced().GetStyleTexts()[0].find("title=\"A:B\""), std::string::npos);
    EXPECT_NE(Advanced().GetStyleTexts()[1].find("title=\"B\""), std::string::npos);
    EXPECT_NE(Advanced().GetStyleTexts()[2].find("title=\"round\""), std::string::npos);
    EXPECT_EQ(Label("style-editor-button-notifications"), "3");
    for (const char* name : {"style-editor-previous", "style-editor-next", "component-editor-save",
                             "style-editor-save", "erase-all-button", "style-editor-button-notifications"})
        EXPECT_TRUE(Shown(name)) << name;
    EXPECT_EQ(StyleEditorText(), Advanced().GetStyleTexts()[0]);
    Paint("advanced-component");

    ASSERT_TRUE(ClickOn(Part("style-editor-previous")));
    // Previous on the first style stays at index 0 and does not wrap round to the last.
    EXPECT_EQ(Advanced().GetCurrentStyle(), 0u);
    ASSERT_TRUE(ClickOn(Part("style-editor-next")));
    ASSERT_TRUE(ClickOn(Part("style-editor-next")));
    EXPECT_EQ(StyleEditorText(), Advanced().GetStyleTexts()[2]);
    ASSERT_TRUE(ClickOn(Part("style-editor-next")));
    // Three clicks on next from index 0 end at 2, since the last of the three styles is the limit.
    EXPECT_EQ(Advanced().GetCurrentStyle(), 2u);

    // A template opened now keeps the component's file and its save button.
    Advanced().SetWidget(R"(<smartcomponent title="T" x="0" y="0" w="5" h="5"/>)", {});
    EXPECT_TRUE(Shown("component-editor-save"));
    EXPECT_EQ(Advanced().GetComponentFile(), MainGui::GuiFileName());

    // The file name, the styles and the save buttons must all go, including the file that was kept
    // when the template was opened.
    ASSERT_TRUE(ClickOn(Part("erase-all-button")));
    ExpectEmpty();
}

TEST_F(AdvancedPanelWindow, ReturnRebuildsThePreviewAndSavingWritesOnlyTheEditedElement)
{
    const std::string mainBefore = MainFile();
    const std::string partBefore = PartFile();
    Advanced().LoadComponent("Part Button");
    // The file named is the included one that declares the element, not the main GUI that includes
    // it. That decides which file a save changes.
    EXPECT_EQ(Label("component-editor-filename"), "gui_xml/part.xml");
    EXPECT_TRUE(Advanced().GetStyleTexts().empty());

    CodeBox& editor = PartAs<CodeBox>("component-editor");
    // Passing false sends no change notice, so the rebuild below is owed to the Return key. KNOB_M
    // is a constant of the fixture's main GUI with the value 36, which the preview has to resolve
    // to give the button its width.
    editor.GetEditor().setText(R"(<smartcomponent title="Part Button" x="4" y="4" w="KNOB_M" h="30"/>)", false);
    ASSERT_TRUE(ClickOn(editor.GetEditor()));
    ASSERT_TRUE(PumpMessagesUntil([&editor] { return editor.GetEditor().hasKeyboardFocus(true); }, 5000))
        << "the click left the keys outside the component editor";
    // Fetches the builder afresh on each call and accepts that there may be none yet, as the
    // preview is rebuilt while this is being asked. The width of 36 tells the edited element from
    // the one first loaded, which was 50 wide.
    const auto rebuilt = [this] {
        DUI::UIBuilder* built = Advanced().GetPreviewer()->GetPreviewBuilder();
        if (built == nullptr)
            return false;
        const auto found = built->GetShared().mComponents.find("Part Button");
        return found != built->GetShared().mComponents.end() && found->second->getWidth() == 36;
    };
    ASSERT_TRUE(mKeys.Press("Return", rebuilt)) << "Return rebuilt no preview of the edited text";
    DUI::UIBuilder* preview = Advanced().GetPreviewer()->GetPreviewBuilder();
    ASSERT_NE(preview, nullptr);
    const auto built = preview->GetShared().mComponents.find("Part Button");
    ASSERT_NE(built, preview->GetShared().mComponents.end());
    EXPECT_EQ(built->second->getWidth(), 36);
    // Centred in the previewer, which keeps its place in the panel.
    DUI::SmartComponent& previewer = Part("widget-previewer");
    EXPECT_EQ(previewer.getBounds(), juce::Rectangle<int>(20, 10, 1160, 300));
    // The position is relative to the previewer, whose size is 1160 by 300, so its middle is 580,
    // 150 wherever the previewer lies in the panel.
    EXPECT_EQ(built->second->getBounds().getCentre(), juce::Point<int>(580, 150));
    EXPECT_TRUE(previewer.isParentOf(built->second));
    // Rebuilding the preview leaves the file as it was; writing is left to the save button.
    EXPECT_EQ(PartFile(), partBefore);

    ASSERT_TRUE(ClickOn(Part("component-editor-save")));
    const std::string partAfter = PartFile();
    EXPECT_NE(partAfter.find(R"(<smartcomponent title="Part Button" x="4" y="4" w="KNOB_M" h="30"/>)"),
              std::string::npos)
        << partAfter;
    // Splits the old file at the element: what stood before it must still start the new file, and
    // everything from the next line on must still end it.
    const std::size_t start = partBefore.find("<smartcomponent title=\"Part Button\"");
    const std::size_t end = partBefore.find('\n', start);
    EXPECT_EQ(partAfter.substr(0, start), partBefore.substr(0, start));
    const std::string rest = partBefore.substr(end + 1);
    // Compared from the end backwards, because the new element differs in length from the old one
    // and moves what follows it.
    EXPECT_EQ(partAfter.substr(partAfter.size() - rest.size()), rest);
    // The including file must not change when an element of the included file is saved.
    EXPECT_EQ(MainFile(), mainBefore);

    // Text that does not parse writes nothing and says why.
    LogLines log;
    editor.GetEditor().setText("<smartcomponent title=\"Part Button\"", false);
    ASSERT_TRUE(ClickOn(Part("component-editor-save")));
    EXPECT_EQ(PartFile(), partAfter);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().category, "gui");
    EXPECT_EQ(log.Lines().back().level, "error");
}

TEST_F(AdvancedPanelWindow, TheShownStyleIsSavedIntoItsFileAndAFailedSaveLeavesTheFileAlone)
{
    Advanced().LoadComponent("Knob A");
    // From the first style, A, to the second, its base B; the save button then acts on the style
    // being shown.
    ASSERT_TRUE(ClickOn(Part("style-editor-next")));
    ASSERT_NE(StyleEditorText().find("title=\"B\""), std::string::npos);
    const std::string before = MainFile();
    PartAs<CodeBox>("style-editor").GetEditor().setText(R"(<predefined-style title="B" bg-color="FF102030"/>)", false);
    ASSERT_TRUE(ClickOn(Part("style-editor-save")));
    const std::string after = MainFile();
    EXPECT_NE(after.find(R"(<predefined-style title="B" bg-color="FF102030"/>)"), std::string::npos) << after;
    // The old colour is gone, so the element was replaced and not added a second time.
    EXPECT_EQ(after.find("FF204060"), std::string::npos);
    // The title "A:B" also contains a B, yet this style is unchanged: saving B must not pick it.
    EXPECT_NE(after.find(R"(<predefined-style title="A:B" border="1"/>)"), std::string::npos);

    // An element whose title the file does not hold replaces nothing: the file stays byte for byte.
    PartAs<CodeBox>("component-editor").GetEditor().setText(R"(<smartcomponent title="Renamed" x="1"/>)", false);
    ASSERT_TRUE(ClickOn(Part("component-editor-save")));
    EXPECT_EQ(MainFile(), after);
}

TEST_F(AdvancedPanelWindow, AComponentTheGuiDoesNotDeclareLeavesThePanelEmpty)
{
    // Loaded first so that the panel holds texts, styles and a file name, which the failed load
    // must then remove.
    Advanced().LoadComponent("Knob A");
    Advanced().LoadComponent("Nowhere");
    EXPECT_FALSE(Advanced().IsComponentFound());
    // Only the erase button shows, as after any load.
    ASSERT_TRUE(Shown("erase-all-button"));
    // ExpectEmpty wants this button hidden too, as on a fresh panel, so it is hidden by hand once
    // its visibility has been checked.
    Part("erase-all-button").setVisible(false);
    ExpectEmpty();
}

} // namespace
