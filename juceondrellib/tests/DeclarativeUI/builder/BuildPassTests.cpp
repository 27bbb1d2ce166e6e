// The build pass over a whole GUI document: order of the top-level nodes,
// the components-node argument, the root's size, the constructor's check,
// the base lookups, slot resource folders and the after-load phases.
#include "BuildPassTestSupport.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/BuilderConstants.h"
#include "Midi/BasicMidiAssignmentManager.h"
#include "files/Resources.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using namespace OrvexTest;
namespace BC = Ondrel::JuceOndrelLib::DeclarativeUI::BuilderConstants;

// Binary mode keeps the line ends as written. A file that can't be opened gives an empty string,
// so a CSV that was never written fails the comparison instead of throwing.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Both builds use the same GUI path, so the difference comes from the components node handed to
// the second one: the widgets are taken from that node, while the CSV is still named after the
// file. "layout" occurs in the actions node alone, so its entry shows that the actions were built.
TEST(BuildPass, FirstNodeOfEachNameInFixedOrderAndTheComponentsArgumentSkipsActions)
{
    ResourceFolderFixture resources;
    // "actions" before "components", and a second "components" that is ignored.
    const std::string path = resources.Write(
        "gui.xml", GuiFile(Boxed("<actions><layout title='L'/></actions>"
                                 "<components x='0' y='0'><smartcomponent title='a'/></components>"
                                 "<components x='0' y='0'><smartcomponent title='b'/></components>")));
    PassBuilder builder;
    builder.mFlags = DUI::UIBuilder::kFlagRecordUsedComponents;
    ASSERT_TRUE(builder.Build(path)) << builder.GetLastError();
    EXPECT_EQ(Tree(builder.Root()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(ReadAll(resources.Path() + "usedcomponents_gui.csv"), "layout,smartcomponent,");

    // A components node of the caller's: its components, none of the file's actions.
    MutableXml own(Boxed("<components x='0' y='0'><smartcomponent title='c'/></components>"));
    PassBuilder other;
    other.mFlags = DUI::UIBuilder::kFlagRecordUsedComponents;
    ASSERT_TRUE(other.Build(path, own.Root())) << other.GetLastError();
    EXPECT_EQ(Tree(other.Root()), (std::vector<std::string>{"c"}));
    // "layout" is gone from the same CSV, so the second build replaced the content instead of
    // adding to it, and the file's actions were left alone.
    EXPECT_EQ(ReadAll(resources.Path() + "usedcomponents_gui.csv"), "smartcomponent,");
}

// In the root's attributes "PW" and "PH" mean the size given to the builder; in a child's they
// mean the root's size once worked out. With 400 by 300 the root becomes 401 by 301, and the child
// with w='PW' h='PH' takes that size. With no size given, 'PW+1' still evaluates, to 1.
TEST(BuildPass, RootSizeSetsParentConstantsOnlyWhenNotZero)
{
    ResourceFolderFixture resources;
    // The root's own attributes see its size in "PW" and "PH" only when it has one.
    const std::string path = resources.Write(
        "gui.xml", GuiFile("<components x='0' y='0' w='PW+1' h='PH+1'>"
                           "<smartcomponent title='a' x='0' y='0' w='PW' h='PH'/></components>"));
    PassBuilder empty(0, 0, 0);
    ASSERT_TRUE(empty.Build(path)) << empty.GetLastError();
    EXPECT_EQ(empty.Root().getBounds(), juce::Rectangle<int>(0, 0, 1, 1));
    EXPECT_EQ(empty.FindComponent("a")->getBounds(), juce::Rectangle<int>(0, 0, 1, 1));

    PassBuilder sized(0, 400, 300);
    ASSERT_TRUE(sized.Build(path)) << sized.GetLastError();
    EXPECT_EQ(sized.FindComponent("a")->getBounds(), juce::Rectangle<int>(0, 0, 401, 301));
    EXPECT_EQ(sized.FindComponent("View Component"), &sized.Root());
}

class Midi : public Ondrel::JuceOndrelLib::BasicMidiAssignmentManager {
public:
    explicit Midi(bool answer) : mAnswer(answer) {}
    bool IsCompatibleLayout(int channels, int controllers) const override
    {
        mAsked = std::to_string(channels) + "x" + std::to_string(controllers);
        return mAnswer;
    }
    bool mAnswer;
    mutable std::string mAsked;
};

TEST(BuildPass, ConstructionChecksTheMidiDimensionsAndBaseLookups)
{
    Midi refusing(false);
    // The builder is created inside the lambda so that an exception from its constructor is caught
    // and returned as text. The manager lives outside it, so mAsked can still be read after the
    // construction failed.
    EXPECT_EQ(CExceptionMessage([&] { PassBuilder builder(0, 10, 10, &refusing); }),
              "MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side");
    EXPECT_EQ(refusing.mAsked, "16x130");
    Midi accepting(true);
    PassBuilder builder(0, 10, 10, &accepting);

    bool internal = false;
    EXPECT_EQ(builder.GetParamIdFromName("c", "42", internal), 42);
    EXPECT_THROW(builder.GetParamIdFromName("c", "volume", internal), std::invalid_argument);

    MutableXml node("<anim target='x' other='View Component'/>");
    // Four outcomes: an unknown name throws when the component is required, the root's fixed name
    // gives the root, a null attribute gives null when optional and throws another message when
    // required. The first message quotes the node name argument, the last one the attribute name
    // argument.
    EXPECT_EQ(CExceptionMessage([&] {
                  builder.GetComponentFromAttribute(node.Root()->first_attribute("target"), "target", "animation", true);
              }),
              "Widget (x) not found on node animation");
    EXPECT_EQ(builder.GetComponentFromAttribute(node.Root()->first_attribute("other"), "other", "animation", true),
              &builder.Root());
    EXPECT_EQ(builder.GetComponentFromAttribute(nullptr, "missing", "animation", false), nullptr);
    EXPECT_EQ(CExceptionMessage([&] { builder.GetComponentFromAttribute(nullptr, "missing", "animation", true); }),
              "Attribute (missing) required not defined");
}

TEST(BuildPass, SlotModeAddsTheInstrumentResourceFolders)
{
    // Both expected paths are relative to the fixture's folder. Under "data/X" they are the same
    // folder. Under "plugins/X" the preferred one lies beside "plugins", as "/a/Inst/resources",
    // while the own one stays inside "X".
    struct Case {
        std::string guiFile;
        std::string preferred; // P
        std::string own;       // A
    };
    const Case cases[] = {
        {"/a/data/X/res/gui/g.xml", "/a/data/X/Inst/resources", "/a/data/X/Inst/resources"},
        {"/a/plugins/X/res/gui/g.xml", "/a/Inst/resources", "/a/plugins/X/Inst/resources"},
    };
    for (const Case& c : cases) {
        ResourceFolderFixture resources;
        // The fixture's path ends with a slash and the case paths begin with one, so one is
        // dropped at each join: here the case path's first character, on the next line the
        // folder's last.
        const std::string gui = resources.Write(c.guiFile.substr(1), GuiFile("<components x='0' y='0'/>"));
        const std::string base = resources.Path().substr(0, resources.Path().size() - 1);
        GuiLogRecorder log;
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("init", CLog::kDebug);
        PassBuilder builder;
        EXPECT_TRUE(builder.BuildUI(gui, "Inst", "", true, nullptr)) << builder.GetLastError();
        EXPECT_EQ(log.Count("[BuildUI Slot] Polyvane : instrument_resources_path : " + base + c.preferred), 1u)
            << c.guiFile;
        const auto folders = Ondrel::Resources::GetInstance()->GetFolderList();
        EXPECT_NE(std::find(folders.begin(), folders.end(), base + c.preferred + "/"), folders.end()) << c.guiFile;
        EXPECT_NE(std::find(folders.begin(), folders.end(), base + c.own + "/"), folders.end()) << c.guiFile;
    }
}

// Records the after-load calls of the components and actions of a build.
std::vector<std::string>& PhaseCalls()
{
    // One list for both recording classes, because the creator below is a plain function and can
    // carry no state of its own. It outlives the test, which therefore clears it before building.
    static std::vector<std::string> calls;
    return calls;
}

class PhaseComponent : public DUI::SmartComponent {
public:
    using SmartComponent::SmartComponent;
    void InitAfterAllGUILoaded(DUI::SShared&) override { PhaseCalls().push_back("init " + getName().toStdString()); }
    void InitAsynchronouslyAtTheEnd() override { PhaseCalls().push_back("end " + getName().toStdString()); }
};

class PhaseAction : public DUI::ISmartComponentListener {
public:
    void onAllGUILoaded() override { PhaseCalls().push_back("action"); }
};

std::unique_ptr<DUI::SmartComponent> CreatePhaseComponent(const DUI::CreatorArgs& args)
{
    return std::make_unique<PhaseComponent>(args.name);
}

TEST(BuildPass, EveryActionGetsOnAllGUILoadedOnceAfterTheComponentsInit)
{
    ResourceFolderFixture resources;
    const std::string path =
        resources.Write("gui.xml", GuiFile(Boxed("<components x='0' y='0'><label title='a'/><label title='b'/></components>")));
    // The tag table is reached through static calls, so the replaced creator would stay in force
    // after this builder is gone. The old one is put back before the ASSERT, which leaves the
    // function on failure.
    const auto previous = DUI::TagTable::SetCreator(DUI::TagTable::Hash("label"), &CreatePhaseComponent);
    PassBuilder builder;
    PhaseAction action;
    builder.Shared().mActions.emplace("recorder", &action);
    PhaseCalls().clear();
    const bool built = builder.Build(path);
    DUI::TagTable::SetCreator(DUI::TagTable::Hash("label"), previous);
    ASSERT_TRUE(built) << builder.GetLastError();
    std::vector<std::string> calls = PhaseCalls();
    ASSERT_EQ(calls.size(), 5u);
    // Components come in table order: sort each phase's pair.
    std::sort(calls.begin(), calls.begin() + 2);
    // Index 2 lies in neither sorted range, so "action" must already stand there, after both inits
    // and before both end calls. Sorting the whole list would hide a wrong phase order.
    std::sort(calls.begin() + 3, calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"init a", "init b", "action", "end a", "end b"}));
}

// The name alone is not enough: a plain SmartComponent registered under a button's or the
// toolbar's name leaves that field null.
TEST(BuildPass, PresetBrowserButtonsAreFoundByNameAndClassAndKept)
{
    PassBuilder builder;
    Ondrel::JuceOndrelLib::Button allSounds("All Sounds Button");
    DUI::SmartComponent notAButton("Toolbar_Preset_Lib");
    DUI::SmartComponent toolbar("ToolbarPreset");
    auto& table = builder.Shared().mComponents;
    table.emplace("All Sounds Button", &allSounds);
    table.emplace("Toolbar_Preset_Lib", &notAButton);
    table.emplace("ToolbarPreset", &toolbar);
    builder.FindPresetBrowserComponents();
    const auto& found = builder.GetPresetBrowserComponents();
    EXPECT_EQ(found.allSoundsButton, &allSounds);
    EXPECT_EQ(found.presetLibButton, nullptr) << "not a button";
    EXPECT_EQ(found.toolbarPreset, nullptr);

    // A later look-up fills what is still none and keeps what was found.
    Ondrel::JuceOndrelLib::Button presetLib("Toolbar_Preset_Lib");
    Ondrel::JuceOndrelLib::Button otherAllSounds("All Sounds Button");
    // The entry is erased first because emplace leaves an existing key unchanged.
    table.erase("Toolbar_Preset_Lib");
    table.emplace("Toolbar_Preset_Lib", &presetLib);
    table.erase("All Sounds Button");
    table.emplace("All Sounds Button", &otherAllSounds);
    builder.FindPresetBrowserComponents();
    EXPECT_EQ(found.presetLibButton, &presetLib);
    // The table now gives otherAllSounds for this name, yet the field still points to the first
    // button: a field already set is not overwritten.
    EXPECT_EQ(found.allSoundsButton, &allSounds);
    // The builder is declared first and so destroyed last. Clearing the table keeps it from
    // holding pointers to the local widgets, which are gone by then.
    table.clear();
}

// Pins the exact text of the constants. Titles in GUI files are matched against such names, so the
// spelling "CurentPosition" has to stay as it is, or rolls that bind this title would no longer
// match.
TEST(BuildPass, ModuleConstants)
{
    const std::vector<std::pair<std::string_view, std::string_view>> table{
        {BC::kLayoutNames[0], "PW"},
        {BC::kLayoutNames[1], "PH"},
        {BC::kLayoutNames[2], "PXB"},
        {BC::kLayoutNames[3], "PXE"},
        {BC::kLayoutNames[4], "PXC"},
        {BC::kLayoutNames[5], "PYB"},
        {BC::kLayoutNames[6], "PYE"},
        {BC::kLayoutNames[7], "PYC"},
        {BC::kLayoutNames[8], "FILL"},
        {BC::kViewComponent, "View Component"},
        {BC::kProgressBarPopup, "ProgressBarPopup"},
        {BC::kTextInputPopup, "TextInputPopup"},
        {BC::kSkinsFolder, "gui_xml/skins/"},
        {BC::kSampleMissingPopup, "SampleMissingPopup"},
        {BC::kCopyNoRelocate, "copy-no-relocate"},
        {BC::kSampleMissingStyleKeys[0], "sample-bg-color"},
        {BC::kSampleMissingStyleKeys[1], "sample-font"},
        {BC::kSampleMissingStyleKeys[2], "sample-text-color"},
        {BC::kSampleMissingStyleKeys[3], "sample-textbox-fontsize"},
        {BC::kSampleMissingStyleKeys[4], "sample-button-hover"},
        {BC::kSampleMissingStyleKeys[5], "sample-button-fontsize"},
        {BC::kBrowserComboboxMessagePopup, "BrowserComboboxMessagePopup"},
        {BC::kFreePianoRollRoles[0], "IsRunning"},
        {BC::kFreePianoRollRoles[1], "CurentPosition"},
        {BC::kFreePianoRollRoles[2], "Data"},
        {BC::kFreePianoRollRoles[3], "TrackLength"},
        {BC::kFreePianoRollRoles[4], "Scale"},
        {BC::kFreePianoRollRoles[5], "ScaleMode"},
        {BC::kFreeVelocityRollRoles[0], "IsRunning"},
        {BC::kFreeVelocityRollRoles[1], "CurentPosition"},
        {BC::kFreeVelocityRollRoles[2], "TrackLength"},
    };
    for (const auto& [value, expected] : table)
        EXPECT_EQ(value, expected);
    PassBuilder builder;
    EXPECT_EQ(builder.GetSkinsFolder(), "gui_xml/skins/");
}

} // namespace
