// The parameter commands over fixture descriptors: Cutoff 20..20000, Resonance, Wave (4 items),
// X (1 item), the 4-byte data parameter Blob and a macro, every part holding that instrument.
#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "Remote/ConsoleCommandHelp.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsoleParamAccess.h"
#include "Remote/ConsoleParamCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace Ondrel::WrapperLib;

constexpr std::uint32_t kFixtureInstrument = 901;
enum FixtureIndex : std::uint32_t { kCutoff, kResonance, kWave, kX, kBlob, kMacro };

ParameterDescriptors& FixtureDescriptors()
{
    auto& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    // Entries of the process-wide table are never removed: the fixture is added once.
    if (table.Find(kFixtureInstrument) == nullptr) {
        table.AddInstrument(kFixtureInstrument);
        ParameterDescriptors& descriptors = table.At(kFixtureInstrument);
        const auto add = [](const char* name) {
            ParameterDescriptor record;
            record.mName = name;
            return record;
        };
        ParameterDescriptor cutoff = add("Cutoff");
        cutoff.mMapping.SetRange(20.0f, 20000.0f);
        descriptors.AddParameter(cutoff, kCutoff);
        descriptors.AddParameter(add("Resonance"), kResonance);
        for (const auto& [name, index, count] : {std::tuple{"Wave", kWave, 4}, std::tuple{"X", kX, 1}}) {
            ParameterDescriptor discrete = add(name);
            discrete.mHasItemList = true;
            discrete.mItemList = descriptors.NewItemList();
            for (int item = 0; item < count; ++item)
                discrete.mItemList->mItemNames.push_back("item " + std::to_string(item));
            descriptors.AddParameter(discrete, index);
        }
        ParameterDescriptor blob = add("Blob");
        blob.mDefaultValue = ParamValue::FromData("\0\0\0\0", 4);
        descriptors.AddParameter(blob, kBlob);
        descriptors.AddParameter(add("__Macro1"), kMacro);
    }
    return table.At(kFixtureInstrument);
}

// The plug-in side of the commands: fixture descriptors in every part, values by id, and the
// shared look-ups recorded as the calls they receive.
class FixtureParams : public ConsoleParamAccess {
public:
    std::uint32_t SlotInstrument(std::uint32_t /*part*/) const override { return kFixtureInstrument; }
    std::uint32_t OwnInstrument() const override { return kFixtureInstrument; }
    const ParameterDescriptor& Descriptor(std::uint32_t id) const override
    {
        return FixtureDescriptors().GetDescriptor(ParamIds::GetIndex(id) | (id & ParamIds::kInternalFlag));
    }
    float NormalizedValue(std::uint32_t id) override
    {
        const auto found = values.find(id);
        return found != values.end() ? found->second.GetFloat() : 0.0f;
    }
    ParamValue CurrentValue(std::uint32_t id) override { return values[id]; }
    void SetValue(std::uint32_t id, ParamValue& value) override { values[id] = value; }
    std::string ParamNamesFor(std::uint32_t part, std::string_view prefix) override
    {
        return "names of part " + std::to_string(part) + " from " + std::string(prefix);
    }
    std::vector<std::string> MappedParamNames() override { return mapped; }
    void AppendMappingTree(std::string& text, std::uint32_t id, int depth) override
    {
        text += "tree " + std::to_string(id) + " depth " + std::to_string(depth) + "\n";
    }

    std::map<std::uint32_t, ParamValue> values;
    std::vector<std::string> mapped{"__Macro1", "_Slot3_X", "Cutoff", "_Slot1___Macro1"};
};

class ConsoleParamCommandsTest : public ::testing::Test {
protected:
    ConsoleParamCommandsTest()
    {
        FixtureDescriptors();
        for (const ConsoleCommandHelp& help : ConsoleCommandHelpTexts())
            mTable.Add(help.name, {help.usage, help.summary, help.details, {}, {}});
        mCommands.Register(mTable);
    }
    std::string Run(const std::string& line) { return mTable.Execute(line, true); }
    float Position(std::uint32_t id) { return mParams.NormalizedValue(id); }

    ConsoleCommandTable mTable;
    FixtureParams mParams;
    ConsoleParamCommands mCommands{mTable, mParams};
};

TEST_F(ConsoleParamCommandsTest, SetChecksEachValueAgainstItsDescriptor)
{
    const std::string usage = "Error: incorrect number of arguments in command 'set'.\nusage: set param value [param value ...] :";
    const struct {
        std::string line;
        std::string reply;
        std::optional<float> position; // of the parameter named first, when set
    } cases[] = {
        {"set Cutoff", usage, std::nullopt},
        {"set Cutoff 1 Resonance", usage, std::nullopt},
        {"set Cutoff 0.5n", "\"Cutoff\" -> 0.500000n\n", 0.5f},
        {"set Cutoff 0.5xn", "\"Cutoff\" -> 0.500000n\n", 0.5f},
        {"set Cutoff 1.5n", "Error: bad normalized value for param Cutoff: 1.5n\n", std::nullopt},
        {"set Cutoff -0.1n", "Error: bad normalized value for param Cutoff: -0.1n\n", std::nullopt},
        {"set Cutoff NAN", "Error: bad mapped value for param Cutoff: NAN.\nShould be between 20.000000 and 20000.000000.\n", std::nullopt},
        {"set Cutoff nann", "Error: bad normalized value for param Cutoff: nann\n", std::nullopt},
        {"set Cutoff 20", "\"Cutoff\" -> 20.000000 (0.000000n)\n", 0.0f},
        {"set Cutoff 20000", "\"Cutoff\" -> 20000.000000 (1.000000n)\n", 1.0f},
        {"set Cutoff 19.99", "Error: bad mapped value for param Cutoff: 19.99.\nShould be between 20.000000 and 20000.000000.\n", std::nullopt},
        {"set Cutoff 20000.5", "Error: bad mapped value for param Cutoff: 20000.5.\nShould be between 20.000000 and 20000.000000.\n", std::nullopt},
        {"set Cutoff abc", "Error: incorrect value for param Cutoff: abc\n", std::nullopt},
        {"set Cutoff \"\"", "Error: empty argument.\n", std::nullopt},
        {"set Wave 3", "\"Wave\" -> 3.000000 (1.000000n)\n", 1.0f},
        {"set Wave 2.9", "\"Wave\" -> 2.900000 (0.666667n)\n", 2.0f / 3.0f},
        {"set Wave 4", "Error: bad discrete value for param Wave: 4.\nParam has 4 values.\n", std::nullopt},
        {"set Wave -1", "Error: bad discrete value for param Wave: -1.\nParam has 4 values.\n", std::nullopt},
        {"set Wave inf", "Error: bad discrete value for param Wave: inf.\nParam has 4 values.\n", std::nullopt},
        {"set Wave 1e30", "Error: bad discrete value for param Wave: 1e30.\nParam has 4 values.\n", std::nullopt},
        {"set X 0", "\"X\" -> 0.000000 (0.000000n)\n", 0.0f},
        {"set Nope 1", "Error: invalid parameter name: Nope\n", std::nullopt},
        {"set " + std::string(ConsoleParamCommands::kMaxNameLength + 1, 'C') + " 1",
            "Error: invalid parameter name: " + std::string(ConsoleParamCommands::kMaxNameLength + 1, 'C') + "\n", std::nullopt},
    };
    for (const auto& c : cases) {
        mParams.values.clear();
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
        const ConsoleTokens tokens = ConsoleTokens::Parse(c.line);
        const auto id = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(kFixtureInstrument, tokens.Get(1));
        if (c.position) {
            ASSERT_TRUE(id) << c.line;
            EXPECT_NEAR(Position(*id), *c.position, 1e-6f) << c.line;
        } else {
            EXPECT_TRUE(mParams.values.empty()) << c.line << ": a refused value sets nothing";
        }
    }
}

TEST_F(ConsoleParamCommandsTest, ARefusedPairLeavesTheOthersApplied)
{
    EXPECT_EQ(Run("set Cutoff 0.5n Bad 3 Resonance 0.2n"),
        "\"Cutoff\" -> 0.500000n\nError: invalid parameter name: Bad\n\"Resonance\" -> 0.200000n\n");
    EXPECT_FLOAT_EQ(Position(kCutoff), 0.5f);
    EXPECT_FLOAT_EQ(Position(kResonance), 0.2f);
}

TEST_F(ConsoleParamCommandsTest, PartsAreNamedByTheCommandOrByThePrefix)
{
    const std::uint32_t partOne = ParamIds::AddPart(kCutoff, 1);
    EXPECT_EQ(Run("set1 Cutoff 0.25n"), "\"Cutoff\" -> 0.250000n\n");
    EXPECT_FLOAT_EQ(Position(partOne), 0.25f);
    EXPECT_EQ(Run("set _Slot1_Cutoff 0.75n"), "\"_Slot1_Cutoff\" -> 0.750000n\n");
    EXPECT_FLOAT_EQ(Position(partOne), 0.75f);
    EXPECT_EQ(Run("set2 Wave 1"), "\"Wave\" -> 1.000000 (0.333333n)\n");
    EXPECT_NEAR(Position(ParamIds::AddPart(kWave, 2)), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(mParams.values.count(kCutoff), 0u) << "the main slot is untouched";
    EXPECT_EQ(Run("set1 _Slot1_Cutoff 1"), "Error: invalid parameter name: _Slot1_Cutoff\n")
        << "a part's command takes the plain names only";
}

TEST_F(ConsoleParamCommandsTest, DataIsPaddedToItsSizeAndNeverLonger)
{
    EXPECT_EQ(Run("set Blob ab"), "\"Blob\" -> \"ab\"\n");
    const ParamValue& stored = mParams.values.at(kBlob);
    ASSERT_EQ(stored.GetSize(), 4u);
    EXPECT_EQ(std::memcmp(stored.GetData(), "ab\0\0", 4), 0);
    EXPECT_EQ(Run("get Blob"), std::string("Blob: ab\0\0\n", 11));
    mParams.values.clear();
    EXPECT_EQ(Run("set Blob abcdef"), "Error: data is too big for this parameter. Expected Data Size: 4\n");
    EXPECT_TRUE(mParams.values.empty());
}

TEST_F(ConsoleParamCommandsTest, GetReportsMappedAndNormalizedValues)
{
    mParams.values[kCutoff] = ParamValue::FromFloat(0.5f);
    mParams.values[kWave] = ParamValue::FromFloat(1.0f);
    EXPECT_EQ(Run("get Cutoff Nope Wave \"\""),
        "Cutoff: 10010.000000(0.500000)\nError: invalid parameter name: Nope\nWave: 3.000000(1.000000)\nError: empty argument.\n");
    EXPECT_EQ(Run("get"), "Error: incorrect number of arguments in command 'get'.\nusage: get param [param ...] :");
    mParams.values[ParamIds::AddPart(kWave, 2)] = ParamValue::FromFloat(0.4f);
    EXPECT_EQ(Run("get2 Wave"), "Wave: 1.000000(0.400000)\n");
}

TEST_F(ConsoleParamCommandsTest, ShowMacroListsTheMappedSourcesInNameOrder)
{
    const std::uint32_t macro = kMacro;
    const std::uint32_t partMacro = ParamIds::AddPart(kMacro, 1);
    const struct {
        std::string line;
        std::string reply;
    } cases[] = {
        // Sorted: "Cutoff", "_Slot1___Macro1", "_Slot3_X" (skipped: no third part), "__Macro1".
        {"show_macro", "tree 0 depth 1\ntree " + std::to_string(partMacro) + " depth 1\ntree " + std::to_string(macro) + " depth 1\n"},
        {"show_macro __Macro1 0", "tree " + std::to_string(macro) + " depth 0\n"},
        {"show_macro __Macro1 3", "tree " + std::to_string(macro) + " depth 3\n"},
        {"show_macro __Macro1 x", "Error: bad 'depth' argument in command 'show_macro'. Integer expected."},
        {"show_macro __Macro1 99999999999", "Error: bad 'depth' argument in command 'show_macro'. Integer expected."},
        {"show_macro _Slot3_X", ""},
        {"show_macro Nothing", "Nothing [param not found]\n"},
        {"show_macro _Slot1_Nothing", "_Slot1_Nothing [param not found]\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
}

TEST_F(ConsoleParamCommandsTest, CompletionOffersNamesRangesAndSources)
{
    mParams.values[kCutoff] = ParamValue::FromFloat(0.0f);
    mParams.values[kWave] = ParamValue::FromFloat(0.5f);
    const struct {
        std::string line;
        std::string reply;
    } cases[] = {
        {"set Cutoff --complete 1", "names of part 0 from Cutoff"},
        {"set2 Cutoff 1 Res --complete 3", "names of part 2 from Res"},
        {"set Cutoff --complete 2", "Range:20.000000...20000.000000\nCurrent:20.000000"},
        {"set Wave --complete 2", "Range:0...3\nCurrent:2"},
        {"set Blob --complete 2", ""},
        {"set Nope --complete 2", ""},
        {"set x --complete 3", "Error: internal autocompletion error"},
        {"get1 Cutoff Re --complete 2", "names of part 1 from Re"},
        {"show_macro _S --complete 1", "_Slot3_X\n_Slot1___Macro1"},
        {"show_macro zz --complete 1", ""},
        {"show_macro a --complete 2", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
}

} // namespace
