// Whole contents-file reads: the declared parameters with the program-change,
// reserved, MPE, MIDI controller helper and automatic internal parameters
// around them, and the failures of the parameter sections.
#include "ContentLoaderTestSupport.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "OndrelProcessor/content/ReservedParameters.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptors.h"
#include "ParamsLogRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ContentTest;
using namespace Ondrel::WrapperLib;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Slot of the descriptor array that the loader fills and Descriptors() reads back; both must use
// the same number.
constexpr uint32_t kInstrument = 5;
// No main flag is given here: a lone processor is accepted without one, whereas the
// NoMainProcessor case lists two and fails.
constexpr const char* kProcessor = R"(<processor instance="Main" libname="X" libpath="e"/>)";

// Ten declared host parameters, the two mandatory controller parameters among them.
std::string DeclaredVst()
{
    // P0 to P7 take indices 0 to 7. Only P7 is not automatable, and it has to come last, because
    // an automatable parameter after a non-automatable one makes the read fail.
    std::string params;
    for (int i = 0; i < 8; ++i)
        params += "<param name=\"P" + std::to_string(i) + "\"" + (i == 7 ? " automatable=\"0\"" : "") + "/>";
    // These two take indices 8 and 9, so the first added parameter lands at 10. The absolute
    // indices in the tests below depend on that count.
    return params + R"(<param name="VST3_CtrlAllNotesOff" automatable="0"/>)" +
           R"(<param name="VST3_CtrlAllSoundsOff" automatable="0"/>)";
}

// Both arguments are pasted into the XML unescaped, the attributes inside the root tag and the
// body between the tags.
std::string Contents(const std::string& rootAttributes, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\" " + rootAttributes + ">" + body +
           "</rootnode>\n";
}

// The default gives two internal parameters, which is why the automatic ones start at index 2 in
// the tests that use it.
std::string StandardBody(const std::string& internal = R"(<param name="Mine"/><param name="Other"/>)")
{
    return std::string(kProcessor) + "<vst>" + DeclaredVst() + "</vst><internal>" + internal + "</internal>";
}

// Each test writes a contents file, loads it through Read and then inspects the shared tables and
// the recorded log. The loader itself is gone by then; what it leaves behind is in the singletons.
class ReservedParametersTest : public testing::Test {
protected:
    // The tables are process-wide, so they are dropped before and after each test. Without this,
    // descriptors or processors of one test would still be there when the next one reads its file.
    ReservedParametersTest() : mLog({"description", "parameters"}) { ResetTables(); }
    ~ReservedParametersTest() override { ResetTables(); }

    static void ResetTables()
    {
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        CSingleton<ProcessorDescriptors>::DestroyInstance();
    }

    // Gives the loader's result as it is: 1 in the tests that expect a good read, 2 in the failure
    // cases. The file name is a parameter because the loader's outcome can depend on it, as the
    // test with two unused preset steps shows.
    unsigned Read(const std::string& text, bool isMain = true, const std::vector<std::string>& controllers = {},
                  const std::string& name = "contents.xml")
    {
        // Kept in a member because the failure messages contain the path, which is known only once
        // the file is written.
        mPath = mFolder.Write(name, text);
        ContentLoader loader(kInstrument, isMain, controllers);
        return loader.LoadSharedXml(mPath, "host");
    }

    ParameterDescriptors& Descriptors() { return CSingleton<InstrumentParamDescArray>::GetInstance()->At(kInstrument); }
    const std::vector<ParameterDescriptor>& Vst() { return Descriptors().GetVstDescriptors(); }
    const std::vector<ParameterDescriptor>& Internal() { return Descriptors().GetInternalDescriptors(); }
    // A missing name is recorded as a failure without ending the test; the look-up then goes on
    // with kInvalid.
    const ParameterDescriptor& ByName(const std::string& name)
    {
        const auto id = Descriptors().FindParamId(name);
        EXPECT_TRUE(id.has_value()) << name;
        return Descriptors().GetDescriptor(id.value_or(ParamIds::kInvalid));
    }
    // A parameter without an item list gives an empty vector, so a test fails on the comparison
    // and not on a null pointer.
    std::vector<std::string> ItemsOf(const std::string& name)
    {
        const ParameterDescriptor& descriptor = ByName(name);
        return descriptor.mItemList ? descriptor.mItemList->mItemNames : std::vector<std::string>{};
    }

    ParamsLogRecorder mLog;
    TempFolder mFolder;
    std::string mPath;
};

TEST_F(ReservedParametersTest, HostParameterLayoutAfterTenDeclaredOnes)
{
    ASSERT_EQ(Read(Contents("", StandardBody())), 1u) << mLog.All();
    // 10 declared, 16 program changes (10 to 25), 29 reserved (26 to 54), 49 MPE (55 to 103) and
    // 16 * 130 = 2080 controller helpers (104 to 2183).
    ASSERT_EQ(Vst().size(), 2184u);
    for (uint32_t channel = 0; channel < 16; ++channel) {
        EXPECT_EQ(Vst()[10 + channel].mName, "VST_ProgramChange_" + std::to_string(channel));
        EXPECT_EQ(Vst()[10 + channel].mVstFlags, VstFlags::kProgramChange);
    }
    EXPECT_EQ(Vst()[26].mName, "Select Preset Timeout");
    EXPECT_EQ(Vst()[27].mDisplayName, "Navigate through presets");
    EXPECT_EQ(Vst()[54].mName, "HardwareBackControl");
    // The MPE block holds three runs of 16 channels, starting at 55, 71 and 87, and then one
    // global brightness at 103.
    EXPECT_EQ(Vst()[55].mName, "MPE_PitchBend_0");
    EXPECT_EQ(Vst()[55].mMapping.GetMin(), -1.0f);
    EXPECT_EQ(Vst()[55].mProcessorParamName, "MPE_PitchBend_0");
    EXPECT_EQ(Vst()[55].mProcessorInstance, 0);
    EXPECT_EQ(Vst()[71].mName, "MPE_Aftertouch_0");
    EXPECT_EQ(Vst()[87].mName, "MPE_Brightness_0");
    EXPECT_EQ(Vst()[103].mName, "MPE_GlobalBrightness");
    EXPECT_EQ(Descriptors().GetFirstMIDIHelper(), 104u);
    EXPECT_EQ(Vst()[104].mName, "MIDI CC helper 0 [1]");
    // A helper's index is 104 + 130 * channel + controller, with the channel counted from 0 in the
    // index but from 1 in the name. Controller 7 on the second channel is 104 + 130 + 7 = 241; the
    // last one is 104 + 15 * 130 + 129 = 2183.
    EXPECT_EQ(Vst()[104 + 130 + 7].mName, "MIDI CC helper 7 [2]");
    EXPECT_EQ(Vst()[2183].mName, "MIDI CC helper 129 [16]");
    EXPECT_TRUE(Vst()[2183].mDefaultValue == -1.0f);
    EXPECT_EQ(Vst()[2183].mResetValueNorm, -1.0f);

    // The border lies right after the declared parameters: 9 is the last of them, 10 the first
    // program change.
    EXPECT_FALSE(Descriptors().IsReservedParamIndex(9));
    EXPECT_TRUE(Descriptors().IsReservedParamIndex(10));
    EXPECT_TRUE(Descriptors().IsReservedParamIndex(2183));

    // Controller tables: the declared helper and the MPE channels.
    const auto& perChannel = Descriptors().GetMidiChannelControllerParams();
    // The key is channel, then controller, and -1 stands for the entry that belongs to no single
    // channel. Channel 15 with controller 74 gives 87 + 15 = 102, the last per-channel brightness.
    EXPECT_EQ(perChannel.at({0, 129}), 55u);
    EXPECT_EQ(perChannel.at({15, 74}), 102u);
    EXPECT_EQ(perChannel.at({-1, 74}), 103u);
    EXPECT_EQ(perChannel.count({-1, 129}), 0u); // "VST3_PitchBend" is not declared
    // Index 8 is the declared VST3_CtrlAllNotesOff, so a declared helper is found by its
    // controller number and not only the generated ones.
    EXPECT_EQ(Descriptors().GetMidiControllerParamId(123, 17), 8u);
    EXPECT_TRUE(Vst()[8].mIsMidiCCHelper);
    // Zero means that neither flag is set. The file asks for none of this: being recognised as a
    // controller helper is what keeps the parameter out of saved states and presets.
    EXPECT_EQ(Vst()[8].mFlags & (ParamFlags::kSavedInState | ParamFlags::kSavedInPreset), 0u);
    EXPECT_NE(Vst()[8].mFlags & ParamFlags::kIgnoreOnLoad, 0u);

    // The automatable parameters are listed up to the first one that is not.
    EXPECT_EQ(mLog.CountContaining("VST Parameters:\n0: P0\n1: P1\n2: P2\n3: P3\n4: P4\n5: P5\n6: P6\n"), 1u)
        << mLog.All();
    EXPECT_EQ(mLog.CountContaining("7: P7"), 0u);
    EXPECT_EQ(mLog.CountContaining("[XML] Init Vst Reserved parameters."), 1u);
    EXPECT_EQ(mLog.CountContaining("[XML] Init Vst Reserved parameters done."), 1u);
}

struct ReservedRow {
    uint32_t index;
    const char* name;
    const char* displayName;
    bool midiAssignable;
    float defaultValue;
};

TEST_F(ReservedParametersTest, ReservedHostParametersCarryTheirRowSettings)
{
    ASSERT_EQ(Read(Contents("", StandardBody())), 1u) << mLog.All();
    // Indices are absolute and assume ten declared parameters; one more in DeclaredVst would move
    // every row by one. The rows cover both cases of display name, equal to the name and different
    // from it, and the first and last of the eight display controls.
    const ReservedRow rows[] = {
        {26, "Select Preset Timeout", "Select Preset Timeout", false, 0.5f},
        {28, "Validate Preset", "Select Preset", true, 0.5f},
        {36, "SendValuesToMIDIController", "SendValuesToMIDIController", false, 0.5f},
        {37, "Previous Preset", "Previous Preset", true, 0.0f},
        {43, "HardwareSaveControl", "Saves the current preset", true, 0.0f},
        {46, "HardwareDisplayControl1", "HardwareDisplayControl1", false, 0.0f},
        {53, "HardwareDisplayControl8", "HardwareDisplayControl8", false, 0.0f},
    };
    for (const ReservedRow& row : rows) {
        // Names the row in a failure message, since the checks are the same lines for all rows.
        SCOPED_TRACE(row.name);
        const ParameterDescriptor& descriptor = Vst()[row.index];
        EXPECT_EQ(descriptor.mName, row.name);
        EXPECT_EQ(descriptor.mDisplayName, row.displayName);
        EXPECT_EQ(descriptor.HasFlag(ParamFlags::kMidiAssignable), row.midiAssignable);
        EXPECT_TRUE(descriptor.mDefaultValue == row.defaultValue);
        // Compares the whole flag value, so any further host flag on a reserved parameter would
        // fail here too.
        EXPECT_EQ(descriptor.mVstFlags, VstFlags::kReadOnly);
        EXPECT_EQ(descriptor.mProcessorTarget, ProcessorTarget::kNotSent);
        EXPECT_FALSE(descriptor.HasFlag(ParamFlags::kSavedInState));
        EXPECT_TRUE(descriptor.HasFlag(ParamFlags::kIgnoreOnLoad));
    }
}

TEST_F(ReservedParametersTest, OneInstrumentNamesTwoPresetStepsUnused)
{
    // The contents are the same as in the layout test; only the file name differs, and that alone
    // selects the other names.
    ASSERT_EQ(Read(Contents("", StandardBody()), true, {}, "Ivorine V.xml"), 1u) << mLog.All();
    EXPECT_EQ(Vst()[37].mName, "Unused");
    EXPECT_EQ(Vst()[38].mName, "Unused2");
    EXPECT_EQ(Vst()[38].mDisplayName, "SendValuesToMIDIController");
    EXPECT_FALSE(Vst()[38].HasFlag(ParamFlags::kMidiAssignable));
    // The two steps are renamed in place and not removed, so the parameter after them is still at
    // 39.
    EXPECT_EQ(Vst()[39].mName, "HW Controller Shift");
}

TEST_F(ReservedParametersTest, AutomaticInternalParametersFollowTheDeclaredOnes)
{
    ASSERT_EQ(Read(Contents("", StandardBody()), true, {"KeyLab", "Other Pad"}), 1u) << mLog.All();
    // 2 declared and 63 automatic ones, at indices 2 to 64.
    ASSERT_EQ(Internal().size(), 2u + 63u);
    EXPECT_EQ(Descriptors().GetFirstAutomaticInternalParam(), 2u);
    EXPECT_EQ(Internal()[2].mName, "CPU");
    EXPECT_EQ(Internal()[7].mName, "__Mapped__0");
    EXPECT_EQ(Internal()[27].mName, "__HW_Mapped__0");
    EXPECT_EQ(Internal()[64].mName, "GlobalInputMidiChannel");
    // An internal parameter's id is its index combined with kInternalFlag. Index 1 is the last
    // declared one and index 2 the first automatic one.
    EXPECT_FALSE(Descriptors().IsReservedParamIndex(ParamIds::kInternalFlag | 1));
    EXPECT_TRUE(Descriptors().IsReservedParamIndex(ParamIds::kInternalFlag | 2));

    const ParameterDescriptor& takeOver = ByName("MIDITakeOverMode");
    EXPECT_EQ(takeOver.mDisplayName, "Fader Pick-Up Mode");
    EXPECT_TRUE(takeOver.mDefaultValue == 1.0f);
    EXPECT_THAT(ItemsOf("MIDITakeOverMode"), ElementsAre("None", "Hook", "Scale"));
    // Masking with both flags and comparing with one checks two things at once: saved in the
    // preference file, and not saved in the state.
    EXPECT_EQ(takeOver.mFlags & (ParamFlags::kSavedInPrefFile | ParamFlags::kSavedInState),
              ParamFlags::kSavedInPrefFile);

    const std::vector<std::string> hosts = ItemsOf("PluginHostType");
    ASSERT_EQ(hosts.size(), 48u);
    EXPECT_EQ(hosts[0], "Unknown Host");
    EXPECT_EQ(hosts[38], "Studio One");
    EXPECT_EQ(hosts[47], "Waveform");
    EXPECT_EQ(ByName("PluginHostType").mProcessorParamName, "PluginHostType");
    EXPECT_EQ(ByName("PluginHostType").mProcessorTarget, ProcessorTarget::kNotSent);

    // The items are the controller names handed to the loader, in the same order. With no names
    // the list holds the single item "None", as the next test checks.
    EXPECT_THAT(ItemsOf("MIDI Controller"), ElementsAre("KeyLab", "Other Pad"));
    // One entry for all channels at position 0, followed by the 16 channels.
    EXPECT_EQ(ItemsOf("MIDI Channel").size(), 17u);
    EXPECT_TRUE(ByName("MIDI Channel").mDefaultValue == 0.0f); // "All"
    const ParameterDescriptor& limiter = ByName("PolyLimiter");
    // 513 items with 512 as the last value: the range includes both 0 and 512, hence one item more
    // than the highest value.
    ASSERT_EQ(limiter.mItemList->mItemNames.size(), 513u);
    EXPECT_EQ(limiter.mItemList->mItemValues.back(), 512);
    EXPECT_EQ(limiter.mProcessorTarget, ProcessorTarget::kProcessor);
    EXPECT_EQ(limiter.mProcessorParamName, "PolyLimiter");
    EXPECT_EQ(ItemsOf("PolyBudget").size(), 1001u);
    EXPECT_EQ(ByName("Hardware Display").mDefaultValue.GetSize(), 1024u);
    EXPECT_EQ(ByName("__Mapped__3").mMappingFlags, MappingFlags::kIsMappingParam);
    EXPECT_EQ(ByName("__Mapped__3").mDefaultValue.GetSize(), 4u);
    EXPECT_EQ(ByName("HardwareSendSoftConnect").mVstFlags, VstFlags::kReadOnly);
    // The loop also covers the two declared parameters at 0 and 1, which don't ask for MIDI
    // assignment in the file.
    for (const ParameterDescriptor& automatic : Internal())
        EXPECT_FALSE(automatic.HasFlag(ParamFlags::kMidiAssignable)) << automatic.mName;
}

TEST_F(ReservedParametersTest, WithoutPolyvaneParametersThereAre23Automatic)
{
    ASSERT_EQ(Read(Contents("polyvane_params=\"0\"", StandardBody(""))), 1u) << mLog.All();
    // 63 with the default setting and 23 here, so 40 automatic parameters depend on the root
    // attribute, the __Mapped__ ones among them.
    EXPECT_EQ(Internal().size(), 23u);
    EXPECT_FALSE(Descriptors().FindParamId("__Mapped__0").has_value());
    EXPECT_THAT(ItemsOf("MIDI Controller"), ElementsAre("None"));
}

TEST_F(ReservedParametersTest, ADeclaredCheckedInternalParameterIsKept)
{
    ASSERT_EQ(Read(Contents("", StandardBody(R"(<param name="MIDI Assign" display_name="Learn"/>)"))), 1u)
        << mLog.All();
    EXPECT_EQ(mLog.CountContaining("Internal parameter MIDI Assign is automatically added on the ContentLoader - "
                                   "please remove it from the param xml file"),
              1u);
    // The total stays at 63 and not 64, because the declared parameter takes the place of the
    // automatic one. The read succeeds with a log line; WarnSafetyClip, also an automatic name,
    // makes it fail as a duplicate in the cases below.
    EXPECT_EQ(Internal().size(), 63u);
    EXPECT_EQ(ByName("MIDI Assign").mDisplayName, "Learn");
}

TEST_F(ReservedParametersTest, AForeignInstrumentHasNoControllerHelpers)
{
    // The file read below has no processor node, so a main processor is registered beforehand, in
    // the singleton that the fixture has just reset.
    CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor("e/libMain.so", "Main", true);
    ASSERT_EQ(Read(Contents("", "<vst>" + DeclaredVst() + "</vst><internal/>"), false), 1u) << mLog.All();
    // The 94 are the program-change, reserved and MPE parameters. Only the 2080 controller helpers
    // are left out, so the list ends with the last MPE entry and no first helper index is set.
    ASSERT_EQ(Vst().size(), 10u + 94u);
    EXPECT_EQ(Vst().back().mName, "MPE_GlobalBrightness");
    EXPECT_EQ(Descriptors().GetFirstMIDIHelper(), ParameterDescriptors::kUnset);
    EXPECT_EQ(mLog.CountContaining("VST Parameters:"), 0u);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct FailureCase {
    const char* name;
    std::string body;
    std::vector<std::string> messages; // each logged once, "$PATH" standing for the file's path
};

// Inherits the fixture, so each case starts with empty tables and a log of its own.
class ReservedParametersFailureTest : public ReservedParametersTest,
                                      public testing::WithParamInterface<FailureCase> {};

TEST_P(ReservedParametersFailureTest, TheReadFailsWithItsMessage)
{
    EXPECT_EQ(Read(Contents("", GetParam().body)), 2u);
    // Taken by value because the placeholder is replaced in the text, and the parameter itself is
    // const.
    for (std::string message : GetParam().messages) {
        // Only the first "$PATH" in a message is replaced; 5 is its length.
        if (const size_t at = message.find("$PATH"); at != std::string::npos)
            message.replace(at, 5, mPath);
        // Matches part of a line, so a case may leave out what surrounds its message. The count
        // must still be exactly 1: a message logged twice fails as well.
        EXPECT_EQ(mLog.CountContaining(message), 1u) << message << "\n" << mLog.All();
    }
}

// The cases run from the structure of the file (node counts, main processor) to its parameters
// (mandatory ones, order, duplicates). The last two clash with names the loader adds itself, one
// internal and one among the host parameters, and both are reported as ordinary duplicates.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReservedParametersFailureTest,
    testing::Values(
        FailureCase{"TwoVstNodes",
                    std::string(kProcessor) + "<vst/><vst/><internal/>",
                    {"[XML] Error on parse file $PATH : Only one vst node is allowed"}},
        FailureCase{"TwoInternalNodes",
                    std::string(kProcessor) + "<vst/><internal/><internal/>",
                    {"Only one internal node is allowed"}},
        FailureCase{"NoVstNode", std::string(kProcessor) + "<internal/>", {"Node (vst) required not defined"}},
        FailureCase{"NoMainProcessor",
                    R"(<processor instance="A" libname="X" libpath="e"/><processor instance="B" libname="Y"
                       libpath="e"/><vst/><internal/>)",
                    {"ProcessorDescriptors: main processor not found.", "ProcessorDescriptors: processor not found: ",
                     " : No main processor !"}},
        FailureCase{"NoAllNotesOff",
                    std::string(kProcessor) + R"(<vst><param name="VST3_CtrlAllSoundsOff"/></vst><internal/>)",
                    {"[XML] Cannot find mandatory parameter VST3_CtrlAllNotesOff",
                     "[XML] CheckOndrelMandatoryParameterDescriptors failed, exit.$PATH"}},
        FailureCase{"AutomatableAfterReadOnly",
                    std::string(kProcessor) + R"(<vst><param name="A" automatable="0"/><param name="B"/></vst>
                                                  <internal/>)",
                    {"Parameter B can't be automatable because the previous parameter  is non automatable."}},
        FailureCase{"DeclaredAutomaticParameter",
                    std::string(kProcessor) + "<vst>" + DeclaredVst() +
                        R"(</vst><internal><param name="WarnSafetyClip"/></internal>)",
                    {"WarnSafetyClip: duplicate parameter name."}},
        FailureCase{"DeclaredReservedHostParameter",
                    std::string(kProcessor) + R"(<vst><param name="Browse Back" automatable="0"/></vst><internal/>)",
                    {"Browse Back: duplicate parameter name."}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ReservedParameterTables, NamesAndCounts)
{
    EXPECT_EQ(ReservedParameters::MidiControllerHelperNames().front().mController, 129);
    // 8 is the position in the helper name table; that the parameter also has index 8 in
    // DeclaredVst is unrelated.
    EXPECT_STREQ(ReservedParameters::MidiControllerHelperNames()[8].mName, "VST3_CtrlAllNotesOff");
    // Two constants share a name: the one in ReservedParameters counts just the reserved group,
    // the one in ParameterDescriptors everything before the controller helpers. By the layout
    // above that is 49 + 29 + 16 = 94.
    EXPECT_EQ(ReservedParameters::kMpeCount + ReservedParameters::kReservedVstCount + 16,
              static_cast<int>(ParameterDescriptors::kReservedVstCount));
    // 130 helpers for each of the 16 channels.
    EXPECT_EQ(ReservedParameters::kMidiHelperCount, 2080);
}

} // namespace
