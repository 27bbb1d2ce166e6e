// The instrument's own parameter actions file "Orvex V3_actions.xml" as the
// controller reads it at start-up: the names it uses against the parameter
// table, the value texts that follow the range and filter selectors, the held
// requests released by a preset load, and the master lock.
#include "ActionsTestSupport.h"
#include "PresetFileSupport.h"
#include "SecondOrvexInstance.h"

#include "../../../basictools/tests/TemporaryFolder.h"
#include "Params/ItemList.h"
#include "Params/ParamValueText.h"
#include "Params/ParameterDescriptor.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

namespace {

std::vector<const xml_tools::Node*> ElementsNamed(const xml_tools::Node& parent, const char* name)
{
    std::vector<const xml_tools::Node*> elements;
    for (const xml_tools::Node* node = parent.first_node(name); node != nullptr; node = node->next_sibling(name))
        elements.push_back(node);
    return elements;
}

class InstrumentActionsFile : public ControllerWithActions {
protected:
    void SetUp() override { StartWithInstrumentActions(); }
    std::string FilePath(const char* name) const { return mContents.Folder() + "/" + name; }
    void LoadPreset(const std::string& name, const std::map<std::string, float>& values)
    {
        LoadPresetFile(WritePreset(mPresets.Path(), name, values));
    }

    TemporaryFolder mPresets;
};

TEST_F(InstrumentActionsFile, TheControllerReadsItAtStartUp)
{
    // What the log holds from the instrument's own files on (the module name of the
    // test program is looked up first, and has none).
    const auto lines = mLog.Lines();
    const auto own = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Orvex V3.xml") != std::string::npos;
    });
    ASSERT_NE(own, lines.end());
    for (auto line = own; line != lines.end(); ++line) {
        EXPECT_EQ(line->find("There's no parameter actions XML."), std::string::npos) << *line;
        EXPECT_EQ(line->find("[XML] Error on parse file "), std::string::npos) << *line;
    }
    EXPECT_EQ(mController->GetActionsXML(), FilePath("Orvex V3_actions.xml"));
    const auto& part = mController->GetSlot(0, 0);
    EXPECT_EQ(part.mActions.size(), 8u) << "four modifiers and four resets on load";
    EXPECT_EQ(part.mPresetLocks.size(), 1u);
}

// Every name the file uses is a parameter of the table, every modifier has one
// child per item of its source, and every curve it names is in the contents file.
TEST_F(InstrumentActionsFile, ItNamesOnlyWhatTheContentsFileHolds)
{
    xml_tools::XmlDocument contents(xml_tools::ReadFileToBuffer(FilePath("Orvex V3.xml")), true, "contents");
    const xml_tools::Node* contentsRoot = contents.Document().first_node("rootnode");
    ASSERT_NE(contentsRoot, nullptr);
    std::set<std::string> curves;
    for (const xml_tools::Node* table : ElementsNamed(*contentsRoot, "mapping-table"))
        curves.insert(xml_tools::GetAttributeValue(table, "name"));

    xml_tools::XmlDocument actions(xml_tools::ReadFileToBuffer(FilePath("Orvex V3_actions.xml")), true, "actions");
    const xml_tools::Node* root = actions.Document().first_node("rootnode");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(xml_tools::GetAttributeValue(root, "syntax_version"), "2");
    size_t checkedNames = 0;
    const auto expectParameter = [&](const std::string& name, const std::string& where) {
        ++checkedNames;
        const auto id = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
            BaseController::kOwnInstrumentId, name);
        EXPECT_TRUE(id.has_value()) << where << " names no parameter: " << name;
    };
    for (const xml_tools::Node* action = root->first_node(); action != nullptr; action = action->next_sibling()) {
        const std::string tag = action->name();
        for (const char* attribute : {"src", "dest", "param", "lock"})
            if (action->first_attribute(attribute) != nullptr)
                expectParameter(xml_tools::GetAttributeValue(action, attribute), tag + " " + attribute);
        if (tag == "preset_parameters_lock")
            for (const xml_tools::Node* param : ElementsNamed(*action, "param"))
                expectParameter(xml_tools::GetAttributeValue(param, "name"), tag + " param");
        if (tag != "param_info_modifier")
            continue;
        const std::string source = xml_tools::GetAttributeValue(action, "src");
        const std::vector<const xml_tools::Node*> children = ElementsNamed(*action, "child");
        for (const xml_tools::Node* child : children)
            if (child->first_attribute("mapping-table") != nullptr) {
                EXPECT_TRUE(curves.count(xml_tools::GetAttributeValue(child, "mapping-table")))
                    << source << ": no curve " << xml_tools::GetAttributeValue(child, "mapping-table");
            }
        const auto* items = mController->GetParamDescriptor(IdOf(source)).mItemList;
        ASSERT_NE(items, nullptr) << source << " is no selector";
        EXPECT_EQ(children.size(), items->mItemNames.size()) << source;
    }
    EXPECT_EQ(checkedNames, 15u) << "4 sources and 4 destinations, 4 resets, the lock and its 2 parameters";
}

// The plug-in's texts are the engine's: "%.4f Hz" of the LowFrequency curve in
// the low range, whole semitones in the others, "%.2f" of the resonance curve
// of the type; the host's text is the mapped value to three digits.
TEST_F(InstrumentActionsFile, ValueTextsFollowTheirSelector)
{
    struct Case {
        const char* selector;
        float item;
        const char* control;
        const char* text;
        const char* hostText;
        const char* unit;
    };
    const Case cases[] = {
        // A fresh instance, before a selector moves ("1 Octave Below", "Notch 12 dB"): the table's own texts.
        {nullptr, 0.0f, "COARSE_TUNE_OSC1", "0 Semitones", "0.000", "Semitones"},
        {nullptr, 0.0f, "RESONANCE_FILTER", "0.10", "0.100", ""},
        {"RANGE_OSC1", 0.0f, "COARSE_TUNE_OSC1", "1.0000 Hz", "1.00", "Hz"},     // Low (0.3-30 Hz)
        {"RANGE_OSC1", 0.75f, "COARSE_TUNE_OSC1", "0 Semitones", "0.000", "Semitones"}, // Tuned
        {"RANGE_OSC2", 0.0f, "COARSE_TUNE_OSC2", "1.0000 Hz", "1.00", "Hz"},
        {"RANGE_OSC3", 0.25f, "COARSE_TUNE_OSC3", "0 Semitones", "0.000", "Semitones"},
        {"TYPE_FILTER", 1.0f, "RESONANCE_FILTER", "0.95", "0.950", ""},  // Low Pass 24 dB
        {"TYPE_FILTER", 0.75f, "RESONANCE_FILTER", "0.10", "0.100", ""}, // Low Pass 12 dB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selector != nullptr ? c.selector : "no selector") + " at " +
                     std::to_string(c.item));
        const uint32_t id = IdOf(c.control);
        const std::string unitBefore = mController->GetParamUnit(id);
        mHandler.Clear();
        if (c.selector != nullptr)
            Set(c.selector, c.item);
        const auto calls = mHandler.Calls();
        const std::string titles = "restart " + std::to_string(Steinberg::Vst::kParamTitlesChanged);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), titles), unitBefore != c.unit ? 1 : 0)
            << "the host re-reads new units";
        EXPECT_EQ(Ondrel::WrapperLib::GetParamValueText(*mController, id, ParamValue::FromFloat(0.5f), true), c.text);
        EXPECT_EQ(HostTextOf(*mController, id, 0.5), c.hostText);
        EXPECT_EQ(mController->GetParamUnit(id), c.unit);
        EXPECT_EQ(HostUnitsOf(*mController, id), c.unit);
        EXPECT_EQ(mController->GetParameter(id)->GetName(), mController->GetParamDescriptor(id).mDisplayName)
            << "the host's title stays";
    }
}

// A restored state that moves a range switch tells the host of the new units
// once, together with the new values.
TEST_F(InstrumentActionsFile, ARestoredStateTellsTheHostOfNewUnits)
{
    const auto restore = [&](float range) {
        Ondrel::PresetData record;
        record.id.name = "State";
        record.id.instrumentId = 5;
        record.parameters["RANGE_OSC1"] = range;
        mHandler.Clear();
        mController->setStateFromPresetData(record, false);
        return mHandler.Calls();
    };
    const std::string values = "restart " + std::to_string(Steinberg::Vst::kParamValuesChanged);
    const std::string valuesAndTitles =
        "restart " + std::to_string(Steinberg::Vst::kParamValuesChanged | Steinberg::Vst::kParamTitlesChanged);
    EXPECT_EQ(restore(0.0f), std::vector<std::string>{valuesAndTitles});
    EXPECT_EQ(HostUnitsOf(*mController, IdOf("COARSE_TUNE_OSC1")), "Hz");
    EXPECT_EQ(restore(0.0f), std::vector<std::string>{values}) << "the same units: values only";
    EXPECT_EQ(restore(0.75f), std::vector<std::string>{valuesAndTitles});
    EXPECT_EQ(HostUnitsOf(*mController, IdOf("COARSE_TUNE_OSC1")), "Semitones");
}

// Held requests go back to off on every preset load. The host re-reads the
// values and gets no edit of its own: the load is none (the engine's side is
// in InstrumentActionsEngineTests).
TEST_F(InstrumentActionsFile, APresetLoadReleasesTheHeldRequests)
{
    for (const char* name : {"START_ENVELOPPES", "STEP_SEQUENCEUR", "RESET_SEQUENCEUR", "ON_OFF_SEQUENCEUR"}) {
        SCOPED_TRACE(name);
        Set(name, 1.0f);
        ASSERT_FLOAT_EQ(Value(name), 1.0f);
        mHandler.Clear();
        LoadPreset(std::string("Release ") + name, {{"VOLUME_GENERAL", 0.4f}});
        EXPECT_FLOAT_EQ(Value(name), 0.0f);
        EXPECT_EQ(mHandler.Calls(),
                  std::vector<std::string>{"restart " + std::to_string(Steinberg::Vst::kParamValuesChanged)});
    }
}

// "Lock Master" keeps the master volume and tune across loads; it lives in the
// preference file, so a preset (which never holds it) does not switch it off.
TEST_F(InstrumentActionsFile, TheMasterLockKeepsVolumeAndTune)
{
    Set("Lock Master", 1.0f);
    Set("VOLUME_GENERAL", 0.6f);
    Set("TUNE_GENERAL", 0.4f);
    Manager().GetCurrentPreset().modified = false;
    LoadPreset("Locked", {{"VOLUME_GENERAL", 0.7f}, {"TUNE_GENERAL", 0.55f}, {"COARSE_TUNE_FILTER", 0.3f}});
    EXPECT_FLOAT_EQ(Value("VOLUME_GENERAL"), 0.6f);
    EXPECT_FLOAT_EQ(Value("TUNE_GENERAL"), 0.4f);
    EXPECT_FLOAT_EQ(Value("COARSE_TUNE_FILTER"), 0.3f);
    EXPECT_FLOAT_EQ(Value("Lock Master"), 1.0f);
    EXPECT_TRUE(Manager().GetCurrentPreset().modified) << "the lock changed what the preset holds";

    Set("Lock Master", 0.0f);
    LoadPreset("Unlocked", {{"VOLUME_GENERAL", 0.7f}, {"TUNE_GENERAL", 0.55f}});
    EXPECT_FLOAT_EQ(Value("VOLUME_GENERAL"), 0.7f);
    EXPECT_FLOAT_EQ(Value("TUNE_GENERAL"), 0.55f);
    EXPECT_FALSE(Manager().GetCurrentPreset().modified);

    // Switching the lock on captures the values of that moment.
    Set("Lock Master", 1.0f);
    LoadPreset("Captured", {{"VOLUME_GENERAL", 0.2f}, {"TUNE_GENERAL", 0.9f}});
    EXPECT_FLOAT_EQ(Value("VOLUME_GENERAL"), 0.7f);
    EXPECT_FLOAT_EQ(Value("TUNE_GENERAL"), 0.55f);
}

} // namespace
