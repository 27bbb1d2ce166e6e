// Every control of the shipped GUI takes a click at the centre of what shows of it. Over the tour prompt
// and the panel, then over each page and popup that real clicks open in turn (the preset box's quick
// browser, the preset browser and each panel of its right side, the MIDI page and its save popup, the
// tours and a running tour, the save popup, the size menu, the widget editor's window), the window's own hit test (the one a click from the
// X server goes through, from the peer down) is asked which component a click there reaches; a control
// that does not get it, nor one of its own children, is named with its GUI file. What an open page covers
// by design is left out, and the controls meant to take no click are listed with the reason.
#include "Debug/WidgetEditorLauncher.h"
#include "Debug/WidgetEditorWindow.h"
#include "Debug/WidgetTemplateComponent.h"
#include "Midi/MidiAssignementChannel.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/curves/CurveEditor.h"
#include "widgets/keyboards/SoftKeyboard.h"
#include "widgets/lists/ComboboxView.h"
#include "widgets/lists/ResultList.h"
#include "widgets/patching/CableInput.h"
#include "widgets/patching/CableOutput.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/IUncontrolledSlider.h"
#include "widgets/textboxes/TextBox.h"

#include "PanelPresetBrowserFixture.h"
#include "PanelWidgetPreviewFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>
#include "BuildTreePath.h"

using namespace PanelTest;
namespace OJ = Ondrel::JuceOndrelLib;

namespace {

// Controls that take no click by design, with the reason.
struct Inert {
    std::string reason;
    std::function<bool(const juce::Component&)> holds;
};
const std::vector<Inert> kInert = {
    {"the previews of the widget editor's template tiles: a click on one chooses its tile",
     [](const juce::Component& c) {
         return c.findParentComponentOfClass<Ondrel::JuceOndrelLib::Debug::WidgetTemplateComponent>() != nullptr;
     }},
};

// Whether a user works the component with the mouse.
bool IsControl(const juce::Component& component)
{
    return dynamic_cast<const OJ::ButtonBase*>(&component) != nullptr ||
           dynamic_cast<const OJ::ISlider*>(&component) != nullptr ||
           dynamic_cast<const OJ::IUncontrolledSlider*>(&component) != nullptr ||
           dynamic_cast<const OJ::ComboboxView*>(&component) != nullptr ||
           dynamic_cast<const OJ::TextBox*>(&component) != nullptr ||
           dynamic_cast<const OJ::CableInput*>(&component) != nullptr ||
           dynamic_cast<const OJ::CableOutput*>(&component) != nullptr ||
           dynamic_cast<const OJ::CurveEditor*>(&component) != nullptr ||
           dynamic_cast<const OJ::MidiAssignementChannel*>(&component) != nullptr ||
           dynamic_cast<const OJ::Debug::WidgetTemplateComponent*>(&component) != nullptr;
}

// The keys of a keyboard: the black keys lie over the white ones, which show (and are clicked) around them.
bool IsKeyboardKey(const juce::Component& component)
{
    const juce::Component* container = component.getParentComponent();
    return container != nullptr && dynamic_cast<const OJ::SoftKeyboard*>(container->getParentComponent()) != nullptr;
}

std::string Describe(const juce::Component* component)
{
    if (component == nullptr)
        return "nothing";
    const std::string name = component->getName().toStdString();
    return name.empty() ? std::string("an unnamed ") + typeid(*component).name() : "\"" + name + "\"";
}

// The GUI file each included sub-file's component stands for: the titles of every
// "xmlfile_component" of the bundle's panel file and of its gui_xml/ files.
std::map<std::string, std::string> IncludedFiles()
{
    std::map<std::string, std::string> files;
    const std::regex element("<xmlfile_component\\b([^>]*)>");
    const std::regex title("\\btitle=\"([^\"]+)\"");
    const std::regex filename("\\bfilename=\"([^\"]+)\"");
    std::vector<std::string> paths{std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) + "/Orvex V3_gui.xml"};
    for (const auto& entry : std::filesystem::directory_iterator(
             std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) + "/gui_xml"))
        if (entry.path().extension() == ".xml")
            paths.push_back(entry.path().string());
    for (const std::string& path : paths) {
        const std::string text = ReadFile(path);
        for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it) {
            const std::string attributes = (*it)[1];
            std::smatch t;
            std::smatch f;
            if (std::regex_search(attributes, t, title) && std::regex_search(attributes, f, filename))
                files[t[1]] = std::filesystem::path(f[1].str()).filename().string();
        }
    }
    return files;
}

// What a click sees: the window asked where a point of it lands.
class ReachCheck {
public:
    // page: what the scene opened, above every cover.
    ReachCheck(juce::Component& window, const juce::Component* page, std::vector<juce::Component*> covers,
               std::string file = "Orvex V3_gui.xml")
        : mWindow(window), mPage(page), mCovers(std::move(covers)), mFiles(IncludedFiles()), mDefaultFile(std::move(file))
    {
    }

    // Every shown control under root, and every row of its result lists.
    void CheckControlsUnder(juce::Component& root)
    {
        if (!root.isShowing())
            return;
        if (IsControl(root))
            CheckControl(root);
        if (auto* list = dynamic_cast<OJ::ResultList*>(&root))
            CheckRows(*list);
        for (juce::Component* child : root.getChildren())
            CheckControlsUnder(*child);
    }
    // Every item of a menu window.
    void CheckMenuItems(const std::string& menu)
    {
        for (juce::Component* item : mWindow.getChildren())
            if (item->isShowing() && !item->getBounds().isEmpty())
                Check(*item, menu + " item " + std::to_string(mChecked), ShownArea(*item).getCentre());
    }

    const std::vector<std::string>& Misses() const { return mMisses; }
    int Checked() const { return mChecked; }
    // Controls checked inside a component (a page's own).
    int CheckedInside(const juce::Component& component) const
    {
        return static_cast<int>(std::count_if(mCheckedControls.begin(), mCheckedControls.end(),
                                              [&](const juce::Component* c) { return component.isParentOf(c); }));
    }

private:
    // The part of a component the window shows: its bounds clipped by every ancestor's.
    juce::Rectangle<int> ShownArea(juce::Component& component) const
    {
        juce::Rectangle<int> area = mWindow.getLocalArea(&component, component.getLocalBounds());
        for (juce::Component* parent = component.getParentComponent(); parent != nullptr && parent != &mWindow;
             parent = parent->getParentComponent())
            area = area.getIntersection(mWindow.getLocalArea(parent, parent->getLocalBounds()));
        return area.getIntersection(mWindow.getLocalBounds());
    }
    // Where a control is clicked: the centre of what shows of it; where a later sibling lies over that
    // centre (a key's black neighbours, a type's list of subtypes over its tile), the centre of its
    // largest part left uncovered, where a user would click it.
    juce::Point<int> ClickPoint(juce::Component& control) const
    {
        const juce::Rectangle<int> shown = ShownArea(control);
        const auto& siblings = control.getParentComponent()->getChildren();
        if (!IsKeyboardKey(control)) {
            const juce::Component* hit = mWindow.getComponentAt(shown.getCentre());
            const bool underSibling = std::any_of(
                std::find(siblings.begin(), siblings.end(), &control) + 1, siblings.end(),
                [&](const juce::Component* sibling) { return sibling == hit || sibling->isParentOf(hit); });
            if (!underSibling)
                return shown.getCentre();
        }
        juce::RectangleList<int> visible(shown);
        for (auto it = std::find(siblings.begin(), siblings.end(), &control) + 1; it != siblings.end(); ++it)
            if ((*it)->isVisible())
                visible.subtract(ShownArea(**it));
        juce::Rectangle<int> largest;
        for (const juce::Rectangle<int>& part : visible)
            if (part.getWidth() * part.getHeight() > largest.getWidth() * largest.getHeight())
                largest = part;
        return largest.getCentre();
    }
    // A point under a component that hides by design what lies beneath it.
    bool Covered(const juce::Component& control, juce::Point<int> point) const
    {
        if (mPage != nullptr && (mPage == &control || mPage->isParentOf(&control)))
            return false;
        for (juce::Component* cover : mCovers)
            if (cover != &control && !cover->isParentOf(&control) &&
                mWindow.getLocalArea(cover, cover->getLocalBounds()).contains(point))
                return true;
        return false;
    }
    // The GUI file that declares a component: the nearest included sub-file around it.
    std::string FileOf(const juce::Component& component) const
    {
        for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent()) {
            const auto found = mFiles.find(c->getName().toStdString());
            if (found != mFiles.end())
                return found->second;
        }
        return mDefaultFile;
    }

    void CheckControl(juce::Component& control)
    {
        if (ShownArea(control).isEmpty() ||
            std::any_of(kInert.begin(), kInert.end(), [&](const Inert& inert) { return inert.holds(control); }))
            return;
        const juce::Point<int> point = ClickPoint(control);
        if (Covered(control, point))
            return;
        mCheckedControls.push_back(&control);
        Check(control, Describe(&control), point);
    }
    void CheckRows(OJ::ResultList& list)
    {
        const int height = list.GetRowHeight();
        const juce::Rectangle<int> shown = ShownArea(list);
        for (int row = 0; row < std::min(list.Rows().GetRowCount(), 500); ++row) {
            const juce::Point<int> point =
                mWindow.getLocalPoint(&list, juce::Point<int>(list.getWidth() / 2, row * height + height / 2));
            if (shown.contains(point) && !Covered(list, point))
                Check(list, Describe(&list) + " row " + std::to_string(row), point);
        }
    }
    void Check(juce::Component& target, const std::string& what, juce::Point<int> point)
    {
        ++mChecked;
        juce::Component* hit = mWindow.getComponentAt(point);
        if (hit == &target || target.isParentOf(hit))
            return;
        mMisses.push_back(FileOf(target) + ": " + what + " at (" + std::to_string(point.x) + ", " +
                          std::to_string(point.y) + ") takes no click: it reaches " + Describe(hit));
    }

    juce::Component& mWindow;
    const juce::Component* mPage;
    std::vector<juce::Component*> mCovers;
    std::map<std::string, std::string> mFiles;
    std::string mDefaultFile;
    std::vector<std::string> mMisses;
    std::vector<const juce::Component*> mCheckedControls;
    int mChecked = 0;
};

// A component of the window by its name, whether or not the builder made it.
juce::Component* FindByName(juce::Component& root, const std::string& name)
{
    if (root.getName().toStdString() == name)
        return &root;
    for (juce::Component* child : root.getChildren())
        if (juce::Component* found = FindByName(*child, name))
            return found;
    return nullptr;
}

// Chooses the first item of a menu (or of its submenus) whose text begins with a prefix, as JUCE's
// menu does: its action, then the menu's answer; 0 when there is none.
void Choose(const juce::PopupMenu& menu, const std::string& prefix, const OJ::PopupMenuRunner::Callback& done)
{
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        if (!item.text.startsWith(prefix))
            continue;
        if (item.action)
            item.action();
        done(item.itemID);
        return;
    }
    done(0);
}

class PanelReach : public PanelPresetBrowser {
protected:
    struct Scene {
        std::string name;
        // What a user clicks to open it; the page's component once it shows.
        std::function<juce::Component*()> open;
        // What hides by design the panel beneath while it is open.
        std::vector<std::string> covers;
        std::function<void()> close;
    };

    // The page shown once the click opened it.
    juce::Component* OpenedBy(const std::string& control, const std::string& page)
    {
        RealClick(Widget(control));
        SmartComponent& shown = Widget(page);
        return PumpUntil([&] { return shown.isShowing(); }) ? &shown : nullptr;
    }
    void ClosedBy(const std::string& control, const std::string& page)
    {
        RealClick(Widget(control));
        SmartComponent& shown = Widget(page);
        EXPECT_TRUE(PumpUntil([&] { return !shown.isShowing(); })) << page << " stays open";
    }
    // Checks every control in the window with the scene open; the page's own must be among them.
    void CheckScene(const Scene& scene)
    {
        SCOPED_TRACE(scene.name);
        juce::Component* page = scene.open();
        ASSERT_NE(page, nullptr) << scene.name << " does not open";
        Pump(30);
        // A message left up would take every click: nothing asks for one here.
        if (Popup().isShowing())
            ADD_FAILURE() << scene.name << ": a message covers the window: "
                          << dynamic_cast<OJ::MessagePopup&>(Popup()).GetMessageComponent()->GetText();
        std::vector<juce::Component*> covers;
        for (const std::string& name : scene.covers) {
            covers.push_back(FindByName(*Root().getTopLevelComponent(), name));
            ASSERT_NE(covers.back(), nullptr) << name;
        }
        ReachCheck check(*Root().getTopLevelComponent(), page, covers);
        check.CheckControlsUnder(*Root().getTopLevelComponent());
        for (const std::string& miss : check.Misses())
            ADD_FAILURE() << scene.name << ": " << miss;
        EXPECT_GT(page == &Root() ? check.Checked() : check.CheckedInside(*page), 0)
            << scene.name << ": no control checked";
        std::cout << scene.name << ": " << check.Checked() << " clicks checked" << std::endl;
        if (scene.close)
            scene.close();
    }
};

TEST_F(PanelReach, EveryShownControlOfThePanelItsPagesAndPopupsTakesAClickAtItsCentre)
{
    OpenWithBank();
    auto& toolbar = Widget<OJ::BrowserToolbarPreset>("ToolbarPreset");
    // The menus the scenes open: the item a user picks in them.
    std::string menuChoice;
    int menuAnswer = 0;
    OJ::PopupMenuRunner::ScopedShower menus(
        [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, OJ::PopupMenuRunner::Callback done) {
            ++menuAnswer;
            Choose(menu, menuChoice, done);
        });
    // A panel of the browser: the browser opened first, then its button.
    const auto inBrowser = [&](const std::string& button, const std::string& panel) -> juce::Component* {
        if (!Widget("Preset Browser Page").isShowing() && OpenedBy("Toolbar_Preset_Lib", "Preset Browser Page") == nullptr)
            return nullptr;
        return OpenedBy(button, panel);
    };
    const auto closeBrowser = [&] { ClosedBy("Preset Browser Close", "Preset Browser Page"); };
    const std::vector<Scene> scenes = {
        // The first opening offers the tour over a panel it darkens: only its buttons take clicks.
        {"the tour prompt",
         [&]() -> juce::Component* {
             SmartComponent& prompt = Widget("First Start MessagePopup");
             return prompt.isShowing() ? &prompt : nullptr;
         },
         {"First Start MessagePopup_TransparentPanel"}, [&] { DeclineTour(); }},
        {"the panel", [&] { return &Root(); }, {}, nullptr},
        // The quick preset browser under the preset box: its folders and presets; its overlay takes the
        // clicks beside it (a click there closes it).
        {"the quick preset browser",
         [&] { return OpenedBy("Toolbar_Preset_Preset", "PresetToolbarPopup Container"); },
         {"PresetToolbarPopup Container_TransparentPanel"},
         [&] { ClosedBy("Toolbar_Preset_Preset", "PresetToolbarPopup Container"); }},
        {"the preset browser", [&] { return OpenedBy("Toolbar_Preset_Lib", "Preset Browser Page"); },
         {"Preset Browser Page"}, closeBrowser},
        // Each panel of the browser's right side covers the preset information there.
        {"the browser's banks", [&] { return inBrowser("Packs Filter Button", "Packs Filter Panel"); },
         {"Preset Browser Page", "Packs Filter Panel"},
         closeBrowser},
        {"the browser's types", [&] { return inBrowser("Types Filter Button", "Types Filter Panel"); },
         {"Preset Browser Page", "Types Filter Panel"},
         closeBrowser},
        {"the browser's characteristics",
         [&] { return inBrowser("Characteristics Filter Button", "Characteristics Filter Panel"); },
         {"Preset Browser Page", "Characteristics Filter Panel"},
         closeBrowser},
        {"the browser's tags", [&] { return inBrowser("Tags View Button", "Tags Panel"); },
         {"Preset Browser Page", "Tags Panel"}, closeBrowser},
        {"the browser's playlists", [&] { return inBrowser("Playlists View Button", "Playlists Panel"); },
         {"Preset Browser Page", "Playlists Panel"},
         closeBrowser},
        // The playlists' stage view takes the browser's place over the panel.
        {"the playlists' stage view",
         [&]() -> juce::Component* {
             // The playlists' toggle stays on while the browser is closed: the page may show at once.
             if (!Widget("Preset Browser Page").isShowing() &&
                 OpenedBy("Toolbar_Preset_Lib", "Preset Browser Page") == nullptr)
                 return nullptr;
             if (!Widget("Playlists Panel").isShowing() && OpenedBy("Playlists View Button", "Playlists Panel") == nullptr)
                 return nullptr;
             return OpenedBy("Stage View Button", "Playlist Stage Page");
         },
         {"Playlist Stage Page"}, [&] { ClosedBy("Playlist Stage Close", "Playlist Stage Page"); }},
        {"the MIDI page", [&] { return OpenedBy("MIDI Page Toggle", "MIDI Page Panel"); }, {"MIDI Page Panel"},
         [&] { ClosedBy("MIDI Page Toggle", "MIDI Page Panel"); }},
        {"the MIDI page's save popup",
         [&]() -> juce::Component* {
             if (OpenedBy("MIDI Page Toggle", "MIDI Page Panel") == nullptr)
                 return nullptr;
             menuChoice = "Save Current Config As";
             return OpenedBy("Toolbar_MidiConfig_MidiMenu", "MidiSavePopup");
         },
         {"MIDI Page Panel", "MidiSavePopup"},
         [&] {
             ClosedBy("MidiConfig Save Buttons Cancel", "MidiSavePopup");
             ClosedBy("MIDI Page Toggle", "MIDI Page Panel");
         }},
        {"the tours", [&] { return OpenedBy("Tutorials Toggle", "SidePanel Tabs Container"); },
         {"SidePanel Tabs Container"}, [&] { ClosedBy("Tutorials Toggle", "SidePanel Tabs Container"); }},
        // A tour under way: its overlay darkens the panel around the step's zones.
        {"a running tour",
         [&]() -> juce::Component* {
             if (OpenedBy("Tutorials Toggle", "SidePanel Tabs Container") == nullptr)
                 return nullptr;
             juce::Component* first = nullptr;
             for (juce::Component* child : Widget("Tuto_List").getChildren())
                 if (first == nullptr && child->isShowing() && dynamic_cast<OJ::ButtonBase*>(child) != nullptr)
                     first = child;
             if (first == nullptr)
                 return nullptr;
             RealClick(*first);
             SmartComponent& running = Widget("Tutorial_Main");
             return PumpUntil([&] { return running.isShowing(); }) ? &running : nullptr;
         },
         // The running tour's box covers the list of tours beneath it.
         {"Tutorial_Focus", "Tutorial_Main"},
         [&] {
             ClosedBy("tuto_TextBox_Close", "Tutorial_Main");
             ClosedBy("Tutorials Toggle", "SidePanel Tabs Container");
         }},
        {"the save popup",
         [&]() -> juce::Component* {
             menuChoice = "Save Preset As";
             RealClick(*toolbar.GetSettingsButton());
             SmartComponent& popup = Widget("PresetSavePopup");
             return PumpUntil([&] { return popup.isShowing(); }) ? &popup : nullptr;
         },
         {"PresetSavePopup"}, [&] { ClosedBy("PresetSavePopup Save Buttons Cancel", "PresetSavePopup"); }},
    };
    for (const Scene& scene : scenes)
        CheckScene(scene);
    EXPECT_EQ(menuAnswer, 2) << "the configuration menu and the settings menu, once each";

    // The size menu: JUCE's own menu window, on the desktop beside the editor's.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    OJ::PopupMenuRunner::ScopedShower realMenus(OJ::PopupMenuRunner::Shower{});
    RealClick(Widget("GUI Size"));
    ASSERT_TRUE(PumpUntil([&] { return desktop.getNumComponents() > windows; })) << "the size menu does not open";
    juce::Component& menu = *desktop.getComponent(desktop.getNumComponents() - 1);
    ASSERT_TRUE(PumpUntil([&] { return menu.isShowing(); }));
    ReachCheck check(menu, nullptr, {});
    check.CheckMenuItems("GUI Size menu");
    for (const std::string& miss : check.Misses())
        ADD_FAILURE() << "the size menu: " << miss;
    EXPECT_GE(check.Checked(), 3) << "the three sizes";
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(PumpUntil([&] { return desktop.getNumComponents() == windows; }));
}

// The widget editor, a developer tool built from its own shipped file: its catalogue, then its editor.
TEST_F(PanelWidgetPreview, EveryShownControlOfTheWidgetEditorTakesAClickAtItsCentre)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    OJ::Debug::WidgetEditorLauncher launcher;
    ASSERT_TRUE(launcher.Open(mController->GetUIBuilder(0)->GetPresetManager()));
    juce::Component& window = *launcher.GetWindow();
    ASSERT_TRUE(PumpUntil([&] { return window.isShowing(); }));
    for (const char* panel : {"catalog-panel", "advanced-editor-panel"}) {
        SCOPED_TRACE(panel);
        juce::Component* shown = FindByName(window, panel);
        ASSERT_NE(shown, nullptr);
        if (!shown->isShowing()) {
            juce::Component* opener = FindByName(window, "open-advanced-editor-panel-button");
            ASSERT_NE(opener, nullptr);
            RealClick(*opener);
            ASSERT_TRUE(PumpUntil([&] { return shown->isShowing(); })) << panel << " does not open";
        }
        ReachCheck check(window, nullptr, {}, "gui-widget-editor-generated.xml");
        check.CheckControlsUnder(window);
        for (const std::string& miss : check.Misses())
            ADD_FAILURE() << panel << ": " << miss;
        EXPECT_GT(check.CheckedInside(*shown), 0) << panel << ": no control checked";
    }
    Close(view);
}

} // namespace
