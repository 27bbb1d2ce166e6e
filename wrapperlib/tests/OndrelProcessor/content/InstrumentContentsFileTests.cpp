// The shipped contents file "Orvex V3.xml" against the real engine library:
// every engine parameter described, the file read by the loader, bound by name,
// and its defaults giving the engine's own default patch.
#include "OndrelProcessor/content/ContentLoader.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "OndrelProcessor/plugins/SlotBindingContext.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "ParamsLogRecorder.h"
#include "ProcessHostFakes.h"
#include "files/DynamicLibrary.h"
#include "files/Resources.h"
#include "xml/XmlDocument.h"

#include <IProcessor.h>
#include <IProcessorFactory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

using Ondrel::Resources;
using Ondrel::Processor::IProcessor;
using Ondrel::Processor::IProcessor_V2;
using Ondrel::WrapperLib::ContentLoader;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::PlugInHandler;
using Ondrel::WrapperLib::PlugInsManager;
using Ondrel::WrapperLib::ProcessorDescriptors;

constexpr uint32_t kEngineParameterCount = 298;
constexpr size_t kSourceChoices = 63 + 2; // cut, normalled, the engine's 63 sources
constexpr uint32_t kInstrumentId = 5;
constexpr uint32_t kVoicesIndex = 254;
constexpr uint32_t kVoiceModeIndex = 253;
constexpr uint32_t kTooltipRequest = 297; // asks the engine for a parameter's value text
constexpr uint32_t kStateSize = 5288;
constexpr size_t kFirstSlotByte = 36;
constexpr size_t kSlotsEndByte = 1088;
constexpr size_t kVoicesSlotByte = 996;
constexpr size_t kFirstCableSlotByte = 76; // IN_FM1_OSC1
constexpr float kDefaultVoiceIndex = 7.0f; // 8 voices, as the table chooses

// One `param` element of the file, as the engine sees it.
struct FileParam {
    std::string name;
    std::string engineName;
    bool internal = false;
    bool added = false; // host-visible, after the reserved parameters and MIDI controller helpers
    bool automatable = true;
    bool ignoreOnLoad = false;
    std::optional<int> dataSize;
    size_t itemCount = 0;        // 0: not a list
    std::vector<std::string> itemTexts; // the list's own items (none for the shared source list)
    bool sharedSources = false;  // the list is the named source list
    float defaultValue = 0.5f;   // normalised
};

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Attr(const rapidxml::xml_node<char>* node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// The file as a list of parameters plus its processor and source list.
struct ContentsFile {
    std::vector<FileParam> params;
    std::vector<std::string> pluginParams; // name, preference flag, items and default of each
    std::vector<std::string> noteRun;      // the keyboard's note parameters: name and flags of each
    std::vector<std::string> processorAttributes; // instance, libname, libpath of each processor
    size_t sourceListSize = 0;

    explicit ContentsFile(const std::string& path)
    {
        xml_tools::XmlDocument document(ReadText(path), true, path);
        const auto* root = document.Document().first_node("rootnode");
        if (root == nullptr)
            throw std::runtime_error("no rootnode in " + path);
        for (auto* node = root->first_node("processor"); node; node = node->next_sibling("processor"))
            processorAttributes.push_back(Attr(node, "instance") + "|" + Attr(node, "libname") + "|" +
                                          Attr(node, "libpath"));
        for (auto* list = root->first_node("item_list"); list; list = list->next_sibling("item_list"))
            if (Attr(list, "name") == "PatchSources")
                for (auto* item = list->first_node("item"); item; item = item->next_sibling("item"))
                    ++sourceListSize;
        ReadSection(root->first_node("vst"), false);
        if (const auto* added = root->first_node("vst_added"))
            ReadSection(added, false, true);
        ReadSection(root->first_node("internal"), true);
    }

    const FileParam* ByEngineName(const std::string& engineName) const
    {
        for (const FileParam& param : params)
            if (param.engineName == engineName)
                return &param;
        return nullptr;
    }

private:
    void ReadSection(const rapidxml::xml_node<char>* section, bool internal, bool added = false)
    {
        if (section == nullptr)
            throw std::runtime_error("missing section");
        for (auto* node = section->first_node("param"); node; node = node->next_sibling("param")) {
            // The keyboard's notes: played by the plug-in, never sent as values.
            if (Attr(node, "name").rfind("KeyboardNote", 0) == 0) {
                noteRun.push_back(Attr(node, "name") + " " + Attr(node, "transmittedtoprocessor") +
                                  Attr(node, "savedinstate") + Attr(node, "savedinpreset") +
                                  Attr(node, "notsetmodified") + Attr(node, "historyignorefromUI") + " default=" +
                                  Attr(node, "defaultvalnorm") + (internal ? " internal" : " host"));
                continue;
            }
            // The plug-in's own parameters never reach the engine.
            if (Attr(node, "transmittedtoprocessor") == "0") {
                std::string described = Attr(node, "name") + " pref=" + Attr(node, "savedinpreffile") + " items=";
                for (auto* item = node->first_node("item"); item; item = item->next_sibling("item"))
                    described += Attr(item, "text") + "|";
                pluginParams.push_back(described + " default=" + Attr(node, "default_item"));
                continue;
            }
            FileParam param;
            param.name = Attr(node, "name");
            param.engineName = node->first_attribute("processor_paramname") ? Attr(node, "processor_paramname")
                                                                             : param.name;
            param.internal = internal;
            param.added = added;
            param.automatable = Attr(node, "automatable") != "0";
            param.ignoreOnLoad = Attr(node, "ignoreonload") == "1";
            if (node->first_attribute("datasize"))
                param.dataSize = std::stoi(Attr(node, "datasize"));
            for (auto* item = node->first_node("item"); item; item = item->next_sibling("item")) {
                ++param.itemCount;
                param.itemTexts.push_back(Attr(item, "text"));
            }
            if (const auto* shared = node->first_node("item_list")) {
                param.sharedSources = Attr(shared, "name") == "PatchSources";
                param.itemCount = kSourceChoices;
            }
            if (param.itemCount > 0) {
                const int item = std::stoi(Attr(node, "default_item"));
                param.defaultValue = param.itemCount == 1 ? 0.0f
                                                          : static_cast<float>(item) /
                                                                static_cast<float>(param.itemCount - 1);
            } else if (node->first_attribute("defaultvalnorm")) {
                param.defaultValue = std::stof(Attr(node, "defaultvalnorm"));
            }
            params.push_back(param);
        }
    }
};

// Rows of the table marked unbound: engine name -> reason.
std::map<std::string, std::string> UnboundRows()
{
    std::map<std::string, std::string> unbound;
    std::istringstream table(ReadText(OrvexTest::BuildTreePath(ORVEX_PARAMETER_TABLE)));
    std::string line;
    while (std::getline(table, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() >= 15 && cells[0] == "param" && cells[5] == "unbound")
            unbound[cells[2]] = cells[14];
    }
    return unbound;
}

// The real engine library, loaded once for the test.
class RealEngine {
public:
    RealEngine()
    {
        if (!std::filesystem::exists(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)))
            return;
        mFactory.reset(PlugInHandler::LoadProcessorLibrary(mLibrary, OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY))
                           .processorFactory);
    }
    bool Loaded() const { return mFactory != nullptr; }
    std::unique_ptr<IProcessor> Create() const { return std::unique_ptr<IProcessor>(mFactory->CreateProcessor()); }
    // A processor holding the engine's default patch (the engine speaks interface version 9).
    std::unique_ptr<IProcessor> CreateWithDefaultPatch() const
    {
        std::unique_ptr<IProcessor> processor = Create();
        static_cast<IProcessor_V2&>(*processor).Reset();
        return processor;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        const std::unique_ptr<IProcessor> processor = Create();
        for (uint32_t index = 0; index < kEngineParameterCount; ++index) {
            char name[32] = {};
            if (!processor->GetParameterName(index, name))
                return {};
            names.emplace_back(name);
        }
        return names;
    }

private:
    DynamicLibrary mLibrary;
    // Declared after the library: the factory is deleted before its code is unloaded.
    std::unique_ptr<Ondrel::Processor::IProcessorFactory> mFactory;
};

std::vector<uint8_t> StateOf(IProcessor& processor)
{
    std::vector<uint8_t> state(kStateSize);
    uint64_t size = state.size();
    EXPECT_TRUE(processor.GetState(state.data(), &size));
    return state;
}

float SlotAt(const std::vector<uint8_t>& state, size_t byte)
{
    float value = 0.0f;
    std::memcpy(&value, state.data() + byte, sizeof value);
    return value;
}

// The engine's default patch, and the one parameter the file chooses itself.
void ExpectDefaultPatch(const std::vector<uint8_t>& defaultPatch, const std::vector<uint8_t>& state)
{
    for (size_t byte = kFirstSlotByte; byte < kSlotsEndByte; byte += sizeof(float)) {
        if (byte == kVoicesSlotByte)
            EXPECT_EQ(SlotAt(state, byte), kDefaultVoiceIndex) << "the voice index of the chosen 8 voices";
        else
            EXPECT_EQ(SlotAt(state, byte), SlotAt(defaultPatch, byte)) << "parameter slot at byte " << byte;
    }
}

class InstrumentContentsFile : public testing::Test {
protected:
    void SetUp() override
    {
        if (!mEngine.Loaded())
            GTEST_SKIP() << "engine library not built: " << OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY);
        mEngineNames = mEngine.Names();
        if (mEngineNames.empty())
            GTEST_SKIP() << "the engine library does not name its parameters yet";
    }

    std::vector<uint8_t> DefaultPatch() const
    {
        return StateOf(*mEngine.CreateWithDefaultPatch());
    }

    RealEngine mEngine;
    std::vector<std::string> mEngineNames;
    ContentsFile mFile{OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE)};
};

TEST_F(InstrumentContentsFile, DeclaresOneProcessorWithARelativeLibraryPath)
{
    ASSERT_EQ(mFile.processorAttributes.size(), 1u);
    const std::string& processor = mFile.processorAttributes.front();
    EXPECT_NE(processor.find("|OrvexProcessor|"), std::string::npos) << processor;
    const std::string libPath = processor.substr(processor.rfind('|') + 1);
    EXPECT_FALSE(libPath.empty());
    EXPECT_NE(libPath.front(), '/');
    EXPECT_EQ(libPath.find(".."), std::string::npos);
}

TEST_F(InstrumentContentsFile, EveryEngineParameterIsBoundOrListedAsUnboundWithItsReason)
{
    const std::map<std::string, std::string> unbound = UnboundRows();
    std::set<std::string> engineNames(mEngineNames.begin(), mEngineNames.end());
    ASSERT_EQ(engineNames.size(), kEngineParameterCount);
    for (const std::string& name : mEngineNames) {
        const bool bound = mFile.ByEngineName(name) != nullptr;
        const auto listed = unbound.find(name);
        EXPECT_NE(bound, listed != unbound.end()) << name << ": bound once, or listed as unbound";
        if (listed != unbound.end()) {
            EXPECT_FALSE(listed->second.empty()) << name << " is unbound without a reason";
        }
    }
    for (const FileParam& param : mFile.params)
        EXPECT_TRUE(engineNames.count(param.engineName)) << param.name << " names no engine parameter";
}

TEST_F(InstrumentContentsFile, ThePlugInsOwnParametersAreKeptInThePreferenceFile)
{
    EXPECT_EQ(mFile.pluginParams, (std::vector<std::string>{"GUI Size pref=1 items=60%|80%|100%| default=2",
                                                            "Lock Master pref=1 items=Off|On| default=0"}));
}

// One parameter per MIDI note, in note order (consecutive ids), internal, not sent as values, kept out of the
// host state, presets and undo, never marking the preset modified, released by default.
TEST_F(InstrumentContentsFile, TheKeyboardsNoteRunHoldsOneParameterPerMidiNote)
{
    ASSERT_EQ(mFile.noteRun.size(), 128u);
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(mFile.noteRun[static_cast<size_t>(note)],
                  "KeyboardNote" + std::to_string(note + 1) + " 00011 default=0 internal");
}

TEST_F(InstrumentContentsFile, MandatoryAndDataParametersSitWhereTheControllerAndEngineExpectThem)
{
    struct Expected {
        const char* name;
        const char* engineName;
        bool internal;
        std::optional<int> dataSize;
    };
    const Expected rows[] = {
        {"VST3_CtrlAllNotesOff", "ALL_NOTES_OFF", false, std::nullopt},
        {"VST3_CtrlAllSoundsOff", "Panic", false, std::nullopt},
        {"PresetLoading", "PresetLoading", true, std::nullopt},
        {"COURBE1_TRACKING", "COURBE1_TRACKING", true, 1020},
        {"COURBE2_TRACKING", "COURBE2_TRACKING", true, 1020},
        {"COURBE3_TRACKING", "COURBE3_TRACKING", true, 1020},
        {"COURBE4_TRACKING", "COURBE4_TRACKING", true, 1020},
        {"TOOLTIP_TEXT", "TOOLTIP_TEXT", true, 256},
    };
    for (const Expected& row : rows) {
        const FileParam* param = mFile.ByEngineName(row.engineName);
        ASSERT_NE(param, nullptr) << row.engineName;
        EXPECT_EQ(param->name, row.name);
        EXPECT_EQ(param->internal, row.internal) << row.name;
        EXPECT_EQ(param->dataSize, row.dataSize) << row.name;
    }
    for (const FileParam& param : mFile.params) {
        if (param.dataSize) {
            EXPECT_TRUE(param.internal) << param.name << ": data is refused among host parameters";
        }
    }
}

TEST_F(InstrumentContentsFile, AutomatableHostParametersComeFirst)
{
    bool nonAutomatableSeen = false;
    size_t hostCount = 0;
    for (const FileParam& param : mFile.params) {
        if (param.internal)
            continue;
        ++hostCount;
        EXPECT_FALSE(param.automatable && nonAutomatableSeen) << param.name;
        nonAutomatableSeen |= !param.automatable;
    }
    EXPECT_GT(hostCount, 0u);
}

// Positions the engine decodes per parameter: 5-position and 3-position selectors,
// the voice counts, the cable sources; every other list parameter is a switch.
size_t EnginePositions(uint32_t index)
{
    if (index == 118 || index == 120 || index == 122 || index == 124)
        return 5;
    if ((index >= 147 && index <= 162) || index == 169 || index == 253 || index == 255)
        return 3;
    if (index == kVoicesIndex)
        return 10;
    if ((index >= 178 && index <= 206) || (index >= 209 && index <= 252))
        return kSourceChoices;
    return 2;
}

TEST_F(InstrumentContentsFile, ItemCountsMatchTheEnginesValueKinds)
{
    EXPECT_EQ(mFile.sourceListSize, kSourceChoices);
    for (uint32_t index = 0; index < kEngineParameterCount; ++index) {
        const FileParam* param = mFile.ByEngineName(mEngineNames[index]);
        if (param == nullptr || param->itemCount == 0)
            continue;
        EXPECT_EQ(param->itemCount, EnginePositions(index)) << param->name;
        const bool cable = EnginePositions(index) == kSourceChoices;
        EXPECT_EQ(param->sharedSources, cable) << param->name << ": cables use the shared source list";
    }
    // Every cable input is a list: a plain knob would not reach the source encoding.
    for (uint32_t index = 0; index < kEngineParameterCount; ++index) {
        const FileParam* param = mFile.ByEngineName(mEngineNames[index]);
        if (EnginePositions(index) == kSourceChoices && param != nullptr) {
            EXPECT_EQ(param->itemCount, kSourceChoices) << param->name;
        }
    }
}

// The text the engine gives a parameter's value (empty when it has none): the
// engine publishes it as its tool-tip data when asked for that parameter.
std::string EngineValueText(IProcessor& processor, uint32_t index, float value)
{
    auto& engine = static_cast<IProcessor_V2&>(processor);
    engine.SetParameterValue(index, value);
    engine.SetParameterValue(kTooltipRequest, static_cast<float>(index));
    Ondrel::Processor::OutputDataParameter* records = nullptr;
    int32_t count = 0;
    if (!engine.GetOutputDataParameters(&records, &count) || records == nullptr || count <= 0)
        return {};
    const auto* text = static_cast<const char*>(records[0].mData);
    return std::string(text, strnlen(text, static_cast<size_t>(records[0].mSize)));
}

// The numbers of a text ("Low (0.3-30 Hz)" -> 0.3, 30), sorted: the engine's
// tool tips word a value their own way and may add context, but every number
// an item names must be one the engine names for that value.
std::multiset<std::string> NumbersOf(const std::string& text)
{
    std::multiset<std::string> numbers;
    std::string current;
    for (const char c : text + " ") {
        if ((c >= '0' && c <= '9') || (c == '.' && !current.empty())) {
            current += c;
        } else if (!current.empty()) {
            numbers.insert(current);
            current.clear();
        }
    }
    return numbers;
}

// Every selector's items name the numbers of the value the engine shows for them.
TEST_F(InstrumentContentsFile, ItemTextsMatchTheEnginesValueTexts)
{
    const std::unique_ptr<IProcessor> processor = mEngine.CreateWithDefaultPatch();
    size_t compared = 0;
    for (uint32_t index = 0; index < kEngineParameterCount; ++index) {
        const FileParam* param = mFile.ByEngineName(mEngineNames[index]);
        if (param == nullptr || param->itemTexts.size() < 2)
            continue;
        const auto last = static_cast<float>(param->itemTexts.size() - 1);
        for (size_t item = 0; item < param->itemTexts.size(); ++item) {
            const std::string engineText = EngineValueText(*processor, index, static_cast<float>(item) / last);
            if (engineText.empty())
                continue;
            ++compared;
            const std::multiset<std::string> named = NumbersOf(param->itemTexts[item]);
            const std::multiset<std::string> shown = NumbersOf(engineText);
            EXPECT_TRUE(std::includes(shown.begin(), shown.end(), named.begin(), named.end()))
                << param->name << " item " << item << ": \"" << param->itemTexts[item] << "\", the engine shows \""
                << engineText << "\"";
        }
    }
    EXPECT_GT(compared, 0u);
}

// The voice-count selector names the voices the engine plays at each position:
// 1 to 8, then 16 and 32 (the engine has no text of its own for it).
TEST_F(InstrumentContentsFile, VoiceItemsNameTheVoicesTheEnginePlays)
{
    const FileParam* voices = mFile.ByEngineName("NBR_VOICES");
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(voices->itemTexts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "16", "32"}));
    // The unison text of the voice mode reads the voice count the engine takes from that index.
    const std::unique_ptr<IProcessor> processor = mEngine.CreateWithDefaultPatch();
    for (size_t item = 0; item < voices->itemTexts.size(); ++item) {
        processor->SetParameterValue(kVoicesIndex, static_cast<float>(item) / 9.0f);
        EXPECT_EQ(EngineValueText(*processor, kVoiceModeIndex, 0.5f), "Unison " + voices->itemTexts[item] + " Voices");
    }
}

TEST_F(InstrumentContentsFile, CableItemsFollowTheEnginesSourceEncoding)
{
    const std::unique_ptr<IProcessor> processor = mEngine.CreateWithDefaultPatch();
    // item k of the list is stored by the engine as source k - 2: cut, normalled, source 0 .. 62
    for (const size_t item : {size_t{0}, size_t{1}, size_t{2}, size_t{30}, kSourceChoices - 1}) {
        const float value = static_cast<float>(item) / static_cast<float>(kSourceChoices - 1);
        processor->SetParameterValue(178, value);
        EXPECT_EQ(SlotAt(StateOf(*processor), kFirstCableSlotByte), static_cast<float>(item) - 2.0f) << item;
    }
}

// Each default of the file, sent as the binding sends it, gives the engine's default patch.
TEST_F(InstrumentContentsFile, DefaultsReproduceTheEnginesDefaultPatch)
{
    const std::vector<uint8_t> defaultPatch = DefaultPatch();
    const std::unique_ptr<IProcessor> processor = mEngine.CreateWithDefaultPatch();
    for (uint32_t index = 0; index < kEngineParameterCount; ++index) {
        const FileParam* param = mFile.ByEngineName(mEngineNames[index]);
        if (param == nullptr || param->ignoreOnLoad || param->name == "PresetLoading")
            continue;
        if (param->dataSize) {
            std::vector<uint8_t> zeros(static_cast<size_t>(*param->dataSize));
            int32_t size = *param->dataSize;
            EXPECT_TRUE(processor->SetParameterData(index, zeros.data(), &size)) << param->name;
        } else {
            // Lists have automatic values: the normalised item position is what the engine decodes.
            processor->SetParameterValue(index, param->defaultValue);
        }
    }
    ExpectDefaultPatch(defaultPatch, StateOf(*processor));
    float voicesKnob = 0.0f;
    processor->GetParameterValue(kVoicesIndex, &voicesKnob);
    EXPECT_FLOAT_EQ(voicesKnob, kDefaultVoiceIndex / 9.0f);
}

// The whole way of a plug-in instance: the loader reads the file, the plug-ins
// manager loads the engine it names and binds every parameter by name.
TEST_F(InstrumentContentsFile, ReadsThroughTheLoaderAndBindsToTheEngine)
{
    ParamsLogRecorder log({"description", "parameters", "internal", "process"}, CLog::kNotice);
    CSingleton<ProcessorDescriptors>::DestroyInstance();
    CSingleton<InstrumentParamDescArray>::DestroyInstance();
    ContentLoader loader(kInstrumentId, true, {});
    const unsigned result = loader.LoadSharedXml(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE), "host");
    auto& descriptors = loader.GetParameterDescriptors();
    if (result != 1 && !descriptors.FindParamId("WIDTH_OSC1"))
        GTEST_SKIP() << "the loader does not read parameter nodes yet";
    ASSERT_EQ(result, 1u) << log.All();

    // Host order: the file's host parameters first, in the file's order; the reserved parameters and
    // the MIDI controller helpers; then the ones added later, in the file's order.
    size_t hostIndex = 0;
    size_t addedIndex = descriptors.GetReservedEnd();
    EXPECT_EQ(addedIndex, descriptors.GetFirstMIDIHelper() + 16u * 130u);
    for (const FileParam& param : mFile.params) {
        if (param.internal)
            continue;
        size_t& index = param.added ? addedIndex : hostIndex;
        ASSERT_LT(index, descriptors.GetVstDescriptors().size());
        EXPECT_EQ(descriptors.GetVstDescriptors()[index++].mName, param.name);
    }
    EXPECT_EQ(addedIndex, descriptors.GetVstDescriptors().size());

    // The bundle keeps the engine beside the module; here it is in the build's library folder.
    Resources& resources = *CSingleton<Resources>::GetInstance();
    const std::string previousResourcesFolder = resources.GetResourcesFolder();
    resources.AddNewResourcesPath(
        std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)).parent_path().string());
    // A controller whose parameter objects all hold their defaults, as after start-up.
    FakeProcessHostController controller(kInstrumentId);
    const auto holdDefaults = [&controller](const std::vector<Ondrel::WrapperLib::ParameterDescriptor>& list,
                                            uint32_t idBase) {
        for (uint32_t index = 0; index < list.size(); ++index) {
            const auto& value = list[index].mDefaultValue;
            if (value.IsFloat()) {
                controller.mValues[idBase + index] = value.GetFloat();
            } else {
                const auto* bytes = static_cast<const uint8_t*>(value.GetData());
                controller.mData[idBase + index].assign(bytes, bytes + value.GetSize());
            }
        }
    };
    holdDefaults(descriptors.GetVstDescriptors(), 0);
    holdDefaults(descriptors.GetInternalDescriptors(), 0x80000000u);
    {
        PlugInsManager manager;
        ASSERT_TRUE(manager.Init(&controller, nullptr));
        ASSERT_TRUE(manager.LoadPlugInsFactories()) << log.All();
        manager.SetUpProcessing(48000.0f, 512u);
        Ondrel::WrapperLib::PluginSlot& slot = manager.GetActiveSlots().at(0);
        if (!slot.mHandler) {
            ASSERT_TRUE(manager.CreateProcessorInSlot(slot, 0, kInstrumentId, true));
        }
        Ondrel::WrapperLib::SlotBindingContext context;
        context.mInstrumentId = kInstrumentId;
        EXPECT_TRUE(manager.BindParameters(slot, false, context));
        EXPECT_EQ(log.CountContaining("[XML] Binding between vst3 and engine parameters OK"), 1u) << log.All();
        EXPECT_EQ(log.CountContaining("Meaning VST not recognized"), 0u) << log.All();

        std::vector<uint8_t> state = StateOf(*slot.mHandler->GetProcessor());
        ExpectDefaultPatch(DefaultPatch(), state);
    }
    if (!previousResourcesFolder.empty())
        resources.SetResourcesFolder(previousResourcesFolder);
    CSingleton<ProcessorDescriptors>::DestroyInstance();
    CSingleton<InstrumentParamDescArray>::DestroyInstance();
}

} // namespace
