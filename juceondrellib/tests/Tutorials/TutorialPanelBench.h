/*
 * Builds a complete panel for tutorial tests out of generated XML. A test writes tutorial files,
 * picks the parts it wants through the layer's flags, and calls BuildPanel, which turns the layer
 * into one GUI file and hands it to the builder. The lookups then fetch the built objects from the
 * shared component and action maps, so they work only after a build. The resources folder is
 * global to the process: the bench redirects it while it lives and puts the earlier one back when
 * it goes.
 */
#pragma once

// A small panel with the whole tutorial layer, built from XML at run time:
// the overlay, main container, title, text viewport and display, the list
// with its text box, the shared and the tour message popups, a few panel
// components and an animator; the tutorials are written under the bench's
// resources folder, which becomes the program's resources folder.

#include "BuildPassTestSupport.h"
#include "FileWidgetTestSupport.h"
#include "MessagePopupTestSupport.h"
#include "Preset/manager/StubPresetManager.h"
#include "files/Resources.h"
#include "Tutorials/TutoFocusComponent.h"
#include "Tutorials/TutoListComponent.h"
#include "Tutorials/TutorialAction.h"

#include <map>
#include <string>

namespace TutorialTesting {

// A preset manager whose slot preferences live in a map.
class PreferencePresets : public Ondrel::StubPresetManager {
public:
    // An unknown key returns false and leaves the caller's value untouched, so a preference that
    // was never set can be told apart from one stored as 0. The slot number is ignored: all slots
    // share one map.
    bool GetSlotParameterValue(const std::string& key, float& value, int) const override
    {
        const auto found = preferences.find(key);
        if (found == preferences.end())
            return false;
        value = found->second;
        return true;
    }
    // Writes through to the same map that tests may fill or inspect directly. A repeated key
    // overwrites the earlier value.
    void SetSlotParameterValue(const std::string& key, float value, bool, int) override { preferences[key] = value; }

    std::map<std::string, float> preferences;
};

// The child titles are derived from the popup's own title, for example "First Start MessagePopup
// Buttons 1". The name goes unescaped into single-quoted attributes, so it must not contain an
// apostrophe.
inline std::string TourPopupXml(const std::string& name = "First Start MessagePopup")
{
    return "<message-popup title='" + name + "' x='0' y='0' w='300' h='150' hide='1'>"
           "<label title='" + name + " Title' x='0' y='0' w='280' h='20'/>"
           "<label title='" + name + " Title Icon' x='280' y='0' w='20' h='20'/>"
           "<label title='" + name + " Message' x='0' y='30' w='300' h='60'/>"
           "<button title='" + name + " Buttons 1' x='0' y='120' w='60' h='20'/>"
           "<button title='" + name + " Buttons 2' x='100' y='120' w='60' h='20'/></message-popup>";
}

// The tutorial layer; leave names out to test the required ones.
struct TutorialLayer {
    // Each flag drops or renames one piece of the XML. The defaults give the full layer, so a test
    // changes just the piece it is about.
    bool focus = true;
    bool main = true;
    bool list = true;
    bool display = true;
    bool title = true;
    bool viewport = true;
    bool textBox = true;
    // Used only while textBox is true. A test can replace the whole string to leave out single
    // labels or buttons.
    std::string textBoxChildren = "<label title='tuto_TextBox_Steps' x='0' y='0' w='60' h='20'/>"
                                  "<button title='tuto_TextBox_Close' x='60' y='0' w='40' h='20'/>"
                                  "<button title='tuto_TextBox_Next' x='100' y='0' w='40' h='20' text='Go on'/>"
                                  "<button title='tuto_TextBox_Prev' x='140' y='0' w='40' h='20'/>";
    // Spliced as raw XML into the tuto_action tag, so it has to be a list of complete attributes
    // or empty.
    std::string actionAttributes = "launch-first-time='true'";
    bool tourPopup = true;
    bool engine = true;
    std::string extraComponents; // before the tutorial layer

    std::string Components() const
    {
        std::string xml = OrvexTest::kMessagePopupXml;
        if (tourPopup)
            xml += TourPopupXml();
        xml += "<smartcomponent title='A' x='20' y='20' w='60' h='40'/>"
               "<smartcomponent title='B' x='100' y='20' w='60' h='40'/>"
               "<button title='Toolbar_Preset_Lib' x='300' y='0' w='40' h='20'/>" + extraComponents;
        if (focus)
            xml += "<tuto_focus_component title='Tutorial_Focus' x='0' y='0' w='400' h='300' hide='1'/>";
        // Without main the container is renamed, not removed, so its children are still built and
        // only the lookup by the expected title fails.
        xml += std::string("<smartcomponent title='") + (main ? "Tutorial_Main" : "Other_Main") +
               "' x='200' y='100' w='200' h='200' hide='1'>";
        if (title)
            xml += "<smartcomponent title='Tutorial_Title' x='0' y='0' w='200' h='20'/>";
        // The text display lives in the viewport; without the display the viewport holds a stand-in.
        const std::string display = this->display
                                        ? "<tuto_text_display title='Tutorial_TextDisplay' x='0' y='0' w='200' h='100'/>"
                                        : "<smartcomponent title='Other_TextDisplay' x='0' y='0' w='200' h='100'/>";
        if (viewport)
            xml += std::string("<zoomablecomponent title='Tuto Text Viewport' x='0' y='20' w='200' h='100'"
                               " attached_comp='") +
                   (this->display ? "Tutorial_TextDisplay" : "Other_TextDisplay") + "' zooming='false'>" + display +
                   "</zoomablecomponent>";
        else
            xml += display;
        if (list)
            xml += "<tuto-list title='Tuto_List' x='0' y='120' w='200' h='40'/>";
        if (textBox)
            xml += "<smartcomponent title='tuto_TextBox' x='0' y='170' w='200' h='20'>" + textBoxChildren +
                   "</smartcomponent>";
        xml += "</smartcomponent>";
        return xml;
    }
    std::string Actions() const
    {
        // The parentheses are needed because + binds tighter than ?:. The animator is written
        // whether or not the engine is, so turning the engine off still leaves one action in the
        // panel.
        return (engine ? "<tuto_action title='Tutorial' " + actionAttributes + " param='PluginHostType'/>"
                       : std::string()) +
               "<ms-component-animator title='Slide' component='A'><smartcomponent title='B'>"
               "<step time-ms='400' initial-pos-x='0' initial-pos-y='0' initial-width='0.1' initial-height='0.1'"
               " final-pos-x='0.5' final-pos-y='0' final-width='0.1' final-height='0.1'/>"
               "</smartcomponent></ms-component-animator>";
    }
};

// Made before the bench's builder and gone after it.
struct PreferencePresetsHolder {
    PreferencePresets presets;
};

// The base order matters: bases are constructed left to right, so the presets already exist when
// their address is passed to FileBench, and they are destroyed after it.
class TutorialPanelBench : public PreferencePresetsHolder, public OrvexTest::FileBench {
public:
    TutorialPanelBench() : OrvexTest::FileBench(&presets)
    {
        // PluginHostType is the parameter named by the param attribute of the tutorial action,
        // here with three named values. Cutoff has no named values.
        mParameters = {OrvexTest::FakeParameter{"PluginHostType", {"Unknown", "Ableton Live 11 Suite", "Bitwig"}},
                       OrvexTest::FakeParameter{"Cutoff"}};
        // The old folder has to be read before it is replaced, since the destructor restores it
        // from this copy.
        auto* resources = Ondrel::Resources::GetInstance();
        mPreviousResources = resources->GetResourcesFolder();
        resources->SetResourcesFolder(Resources().Path());
    }
    ~TutorialPanelBench() override { Ondrel::Resources::GetInstance()->SetResourcesFolder(mPreviousResources); }

    // A tutorial file of the shipped format under gui_xml/tutorials.
    void WriteTutorial(const std::string& name, const std::string& body)
    {
        // The body is inserted as it is between the rootnode tags, so it must be well-formed XML
        // by itself. The name is the file name without its extension.
        Resources().Write("gui_xml/tutorials/" + name + ".xml", "<?xml version=\"1.0\"?><rootnode>" + body +
                                                                    "</rootnode>");
    }
    void RemoveTutorial(const std::string& name)
    {
        // Removing a tutorial that doesn't exist is no error. The path is joined without a
        // separator, so Path() has to end with one.
        std::filesystem::remove(Resources().Path() + "gui_xml/tutorials/" + name + ".xml");
    }

    bool BuildPanel(const TutorialLayer& layer = {})
    {
        // Empties what an earlier build left behind, so that a test can build several times with
        // different layers and the lookups can't return an entry of the previous panel.
        Root().RemoveAllSmartChildren();
        Shared().mComponents.clear();
        Shared().mActions.clear();
        const std::string path =
            Resources().Write("gui.xml", OrvexTest::GuiFile("<components x='0' y='0'>" + layer.Components() +
                                                            "</components><actions>" + layer.Actions() +
                                                            "</actions>"));
        return BuildUI(path, "", "", false, nullptr);
    }

    template <class T>
    T& Find(const std::string& name)
    {
        // A missing name and a component of another type both end in the same exception, so a
        // caller never has to test for null.
        const auto found = Shared().mComponents.find(name);
        T* component = found == Shared().mComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
        if (component == nullptr)
            throw std::runtime_error("no component " + name);
        return *component;
    }
    Ondrel::JuceOndrelLib::Tutorials::TutorialAction& Engine()
    {
        // "Tutorial" is the title Actions() gives the engine, so this throws for a layer built
        // with engine set to false.
        const auto found = Shared().mActions.find("Tutorial");
        auto* engine = found == Shared().mActions.end()
                           ? nullptr
                           : dynamic_cast<Ondrel::JuceOndrelLib::Tutorials::TutorialAction*>(found->second);
        if (engine == nullptr)
            throw std::runtime_error("no engine");
        return *engine;
    }
    Ondrel::JuceOndrelLib::Tutorials::TutoListComponent& List()
    {
        return Find<Ondrel::JuceOndrelLib::Tutorials::TutoListComponent>("Tuto_List");
    }
    Ondrel::JuceOndrelLib::Tutorials::TutoFocusComponent& Focus()
    {
        return Find<Ondrel::JuceOndrelLib::Tutorials::TutoFocusComponent>("Tutorial_Focus");
    }

private:
    std::string mPreviousResources;
};

} // namespace TutorialTesting
