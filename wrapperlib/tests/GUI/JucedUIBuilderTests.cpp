// The plug-in's GUI builder: parameter names, rebinding and the parameter dump.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "ControllerSetterTestSupport.h"

#include "log/CException.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "GUI/JucedGuiParamController.h"
#include "GUI/JucedUIBuilder.h"
#include "GUI/JucedViewComp.h"
#include "GUI/MacroContentPanel.h"
#include "Mapping/ParamMappingMgr.h"
#include "GUI/ParamSelector.h"
#include "Params/ParameterDescriptors.h"
#include "PresetManager/PresetManager.h"
#include "Undo/IUndoSystemGetter.h"
#include "widgets/buttons/Button.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <rapidxml/rapidxml.hpp>
#include <sstream>

using Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled;
using Ondrel::JuceOndrelLib::DeclarativeUI::ParamId;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::JucedGuiParamController;
using Ondrel::WrapperLib::JucedUIBuilder;
using Ondrel::WrapperLib::ParamValue;

namespace {

// Keeps the id of each update in arrival order and is not cleared between writes, so a test
// compares the whole history so far: which ids arrived, how often and in what order.
class CountingView : public IViewControlled {
public:
    CountingView() : IViewControlled(nullptr, {}, nullptr) {}
    void UpdateViewFromModel(ParamId id) override { mUpdates.push_back(id); }
    std::vector<ParamId> mUpdates;
};

using WrapperUIBuilder = StartedController;

// Reads the name from the shared descriptor table at run time, so the tests hold whatever the
// contents call the parameter. The engine must already be in the table, because the result of Find
// is dereferenced directly.
std::string NameAt(uint32_t engine, uint32_t index)
{
    return CSingleton<InstrumentParamDescArray>::GetInstance()->Find(engine)->GetDescriptor(index).mName;
}

// A resolved host parameter id is the builder's part number times 1000000 plus the index within
// the engine: index 7 stays 7 for part 0 and becomes 2000007 for part 2.
TEST_F(WrapperUIBuilder, ParameterNamesResolveToPartIds)
{
    const uint32_t engine = mController->GetSlotEngineId(0);
    const std::string name = NameAt(engine, 7);
    JucedUIBuilder part0(mController, 0);
    JucedUIBuilder part2(mController, 2);
    bool internal = true;
    EXPECT_EQ(part0.GetParamIdFromName("Knob", name, internal), 7);
    // The name was taken from slot 0's engine, so it is only sure to stand at index 7 in part 2
    // when that slot runs the same engine.
    if (mController->GetSlotEngineId(2) == engine) {
        EXPECT_EQ(part2.GetParamIdFromName("Knob", name, internal), 2000007);
    }
    // Not strict: unknown names give 0 and the flag stays.
    EXPECT_EQ(part0.GetParamIdFromName("Knob", "Foo", internal), 0);
    EXPECT_TRUE(internal);

    // The flag is set on the same builder, so the lookups below are strict. They now write the
    // last argument: false for a host parameter, true for an internal one.
    part0.mFlags |= JucedUIBuilder::kFlagStrictParamNames;
    internal = true;
    EXPECT_EQ(part0.GetParamIdFromName("Knob", name, internal), 7);
    EXPECT_FALSE(internal);
    const uint32_t internalId = IdOf("TOOLTIP_TEXT");
    // Internal ids have the top bit set, from 2147483648 upward, so the returned id is compared as
    // unsigned.
    EXPECT_EQ(static_cast<uint32_t>(part0.GetParamIdFromName("Knob", "TOOLTIP_TEXT", internal)), internalId);
    EXPECT_TRUE(internal);
    // When nothing is found, the incoming flag chooses the wording: false gives "Vst Parameter",
    // true gives "Internal Parameter". It is set again on each pass because a strict lookup may
    // change it.
    for (const bool flag : {false, true}) {
        internal = flag;
        try {
            part0.GetParamIdFromName("Knob", "Foo", internal);
            ADD_FAILURE() << "no exception";
        } catch (const Ondrel::CException& error) {
            const std::string expected =
                std::string(flag ? "Internal" : "Vst") + " Parameter (name:Foo,idx:-1) not defined for component Knob";
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test and the exception may append further text.
            EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
        }
    }
}

// The view's update list shows where the binding is registered: nothing may arrive for the old id,
// and exactly one update per write for the new one.
TEST_F(WrapperUIBuilder, RebindingMovesTheRegistrationOnlyForANewId)
{
    JucedUIBuilder builder(mController, 0);
    const uint32_t a = IdOf("COARSE_TUNE_FILTER");
    const uint32_t b = IdOf("WIDTH_OSC1");
    // Declared before the controller, which is given its address, so that the view is destroyed
    // after it.
    CountingView view;
    std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController> controller(
        builder.CreateParameterController(static_cast<int>(a), nullptr, &view));
    // A null controller has to be accepted without effect.
    builder.RebindParameterController(nullptr, static_cast<int>(b)); // nothing

    builder.RebindParameterController(controller.get(), static_cast<int>(b));
    EXPECT_EQ(controller->GetDescriptorName(), "WIDTH_OSC1");
    ParamValue value = ParamValue::FromFloat(0.2f);
    mController->SetParamValue(5, a, value);
    EXPECT_TRUE(view.mUpdates.empty());
    value = ParamValue::FromFloat(0.3f);
    mController->SetParamValue(5, b, value);
    EXPECT_EQ(view.mUpdates, std::vector<ParamId>{b});

    builder.RebindParameterController(controller.get(), static_cast<int>(b)); // same id: stays registered
    value = ParamValue::FromFloat(0.4f);
    mController->SetParamValue(5, b, value);
    // The list still holds the first update. A registration lost by the second rebinding would
    // leave one entry, and a doubled one would give three.
    EXPECT_EQ(view.mUpdates, (std::vector<ParamId>{b, b}));
}

TEST_F(WrapperUIBuilder, ThePlugInsOwnTagsAreBuiltByTheBuilder)
{
    Ondrel::WrapperLib::JucedViewComp root;
    JucedUIBuilder builder(mController, 0, &root);
    builder.GetShared().mRootComponent = &root;
    std::string text = "<gui><param-selector param=\"" + NameAt(mController->GetSlotEngineId(0), 7)
                       + "\" mapping-index=\"2\"/><macro-content-panel/><unknown-tag/></gui>";
    rapidxml::xml_document<char> document;
    // rapidxml parses in place: it writes into the buffer and its nodes point into it, so text
    // must be writable, stay unmodified and outlive the document.
    document.parse<0>(text.data());
    // The first step reaches the gui element and the second its first child, the selector. The
    // other two tags follow as siblings in text order.
    rapidxml::xml_node<char>* node = document.first_node()->first_node();
    std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent> selector(
        builder.CreateCustomComponent(node, "Picker"));
    const auto* built = dynamic_cast<Ondrel::WrapperLib::ParamSelector*>(selector.get());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetMappingIndex(), 2);
    EXPECT_EQ(built->getName(), "Picker");
    std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent> panel(
        builder.CreateCustomComponent(node->next_sibling(), "Panel"));
    const auto* macroPanel = dynamic_cast<Ondrel::WrapperLib::MacroContentPanel*>(panel.get());
    ASSERT_NE(macroPanel, nullptr);
    EXPECT_EQ(macroPanel->getName(), "Panel");
    // The test never registers the panel, so finding it here shows that building it did. Deleting
    // it must clear the entry again, or the manager would keep a dangling pointer.
    EXPECT_EQ(mController->GetParamMappingMgr().GetMacroPanel(), macroPanel);
    panel.reset();
    EXPECT_EQ(mController->GetParamMappingMgr().GetMacroPanel(), nullptr);
    // An unknown tag gives null, not an exception.
    EXPECT_EQ(builder.CreateCustomComponent(node->next_sibling()->next_sibling(), "Other"), nullptr);
}

// The undo-history display built by the plug-in's own builder shows the
// instance's history: the preset manager hands out the controller as the
// history's getter (no stand-in), so the buttons follow the user's edits.
TEST_F(WrapperUIBuilder, TheUndoDisplayFollowsTheInstancesHistory)
{
    Ondrel::IPresetManager* presets = mController->GetPresetManager();
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(presets->GetUndoSystemGetter(), static_cast<Ondrel::JuceOndrelLib::IUndoSystemGetter*>(mController));

    const TemporaryFolder folder;
    const std::string path = folder.WriteFile(
        "gui.xml", "<rootnode syntax_version='1'><components x='0' y='0' w='100' h='40'>"
                   "<undosystemdisplay title='u' x='0' y='0' w='40' h='20'>"
                   "<button title='Undo' x='0' y='0' w='20' h='20'/><button title='Redo' x='20' y='0' w='20' h='20'/>"
                   "</undosystemdisplay></components></rootnode>");
    Ondrel::WrapperLib::JucedViewComp root;
    root.setSize(100, 40);
    // Made as the editor makes the main GUI's builder: over the plug-in's preset manager.
    JucedUIBuilder builder(mController, 0, &root, mController->GetPresetManager());
    builder.GetShared().mRootComponent = &root;
    ASSERT_TRUE(builder.BuildUI(path, "", "", false, nullptr)) << builder.GetLastError();
    // Looks the button up by its title on each call. A missing entry and a component of another
    // type both come back as null, with the title in the failure message.
    const auto button = [&](const std::string& name) {
        const auto found = builder.GetShared().mComponents.find(name);
        auto* widget = found != builder.GetShared().mComponents.end()
                           ? dynamic_cast<Ondrel::JuceOndrelLib::Button*>(found->second)
                           : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    };
    // These stop the test on a missing button, since the checks below dereference the result.
    ASSERT_NE(button("Undo"), nullptr);
    ASSERT_NE(button("Redo"), nullptr);
    EXPECT_FALSE(button("Undo")->isEnabled());

    const uint32_t width = IdOf("WIDTH_OSC1");
    const float before = mController->GetParamNormalizedValue(width);
    // Picks the far side of the middle, so the edit differs from the start value by at least 0.25:
    // 0.3 moves to 0.75, and 0.5 moves to 0.25.
    ParamValue moved = ParamValue::FromFloat(before < 0.5f ? 0.75f : 0.25f);
    // The source number presents the write as an edit made in the GUI, which is expected to enter
    // the history.
    mController->SetParamValue(BaseController::kFirstGuiSource, width, moved);
    EXPECT_TRUE(button("Undo")->isEnabled()) << "the edit is the display's step";
    const std::string name = mController->GetParamInterface(width)->GetName();
    EXPECT_EQ(button("Undo")->mTooltip.rfind("Undo \"" + name + " : ", 0), 0u) << button("Undo")->mTooltip;

    // Undo is called on the history and not through the button, so the button states show that the
    // display follows changes it did not start.
    mController->GetUndoSystem().Undo();
    EXPECT_EQ(mController->GetParamNormalizedValue(width), before);
    EXPECT_FALSE(button("Undo")->isEnabled());
    EXPECT_TRUE(button("Redo")->isEnabled());
}

// The dump is written to Desktop/param.txt under HOME, so the fixture points HOME at a folder of
// its own for the length of each test body.
class ParamDump : public WrapperUIBuilder {
protected:
    void SetUp() override
    {
        // The base fixture starts before HOME is changed and stops after it is restored, so only
        // the test body sees the temporary home.
        WrapperUIBuilder::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        mHome = std::filesystem::temp_directory_path() / ("orvex-param-dump-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mHome / "Desktop");
        const char* home = std::getenv("HOME");
        // Copied into a string because the following setenv may invalidate the pointer from
        // getenv. A null pointer becomes an empty string, as std::string cannot be built from
        // null.
        mOldHome = home != nullptr ? home : "";
        ::setenv("HOME", mHome.c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("HOME", mOldHome.c_str(), 1);
        std::filesystem::remove_all(mHome);
        WrapperUIBuilder::TearDown();
    }
    // Returns the file's whole text, or an empty string if it cannot be opened.
    std::string Dump(bool all)
    {
        JucedUIBuilder builder(mController, 0);
        builder.WriteParamInfos(all);
        std::ifstream file(mHome / "Desktop" / "param.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::filesystem::path mHome;
    std::string mOldHome;
};

// Fills with spaces up to the width but never cuts: "12" at width 6 gains four spaces, while a
// 25-character name at width 20 is unchanged.
std::string Padded(std::string text, size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

TEST_F(ParamDump, ListsParametersWithItemsAndInternalIds)
{
    const uint32_t engine = mController->GetSlotEngineId(0);
    const auto& descriptors = *CSingleton<InstrumentParamDescArray>::GetInstance()->Find(engine);
    const std::string text = Dump(false);
    // Matching at position 0 also proves that parameter 0 comes first. Names take 20 columns and
    // ids 6, so "0" is followed by five spaces.
    EXPECT_EQ(text.rfind("Param: " + Padded(NameAt(engine, 0), 20) + " - Id:0     " + " - Val: ", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find(" - Id:12    " " - Val: "), std::string::npos);
    EXPECT_EQ(text.find("MIDI CC helper "), std::string::npos);
    // The ten digits overrun the six-column field, so no padding stands before the value.
    EXPECT_NE(text.find(" - Id:2147483648 - Val: "), std::string::npos); // internal ids carry the top bit
    EXPECT_TRUE(mLog.Contains("Parameters Infos"));
    EXPECT_TRUE(mLog.Contains("Parameters Infos Done"));

    // A discrete parameter is followed by its items.
    const size_t count = CSingleton<InstrumentParamDescArray>::GetInstance()->GetVstParamCount(engine);
    for (uint32_t i = 0; i < count; ++i) {
        const auto& descriptor = descriptors.GetDescriptor(i);
        // Passes over parameters with no item list or a single item; the first one with a real
        // choice is checked and ends the loop.
        if (descriptor.mItemList == nullptr || descriptor.mItemList->mItemNames.size() < 2)
            continue;
        // The searched text stops before the value, so the test need not know what the parameter
        // is set to.
        const size_t line = text.find("Param: " + Padded(descriptor.mName, 20) + " - Id:" + Padded(std::to_string(i), 6));
        ASSERT_NE(line, std::string::npos) << descriptor.mName;
        const size_t next = text.find('\n', line) + 1;
        // The length is 6 for the dashes with their spaces, plus the name, plus 1 for the line
        // end: 10 for a three-letter item. Including the line end proves nothing follows the name.
        EXPECT_EQ(text.substr(next, 6 + descriptor.mItemList->mItemNames[0].size() + 1),
                  " ---- " + descriptor.mItemList->mItemNames[0] + "\n");
        break;
    }
    const std::string everything = Dump(true);
    // The full dump may add parameters but must not be shorter; equal sizes are accepted.
    EXPECT_GE(everything.size(), text.size());
}

} // namespace
