// The generator refuses a bad patch file, naming the file and the line.
#include "BankFixture.h"

#include "Params/ParameterDescriptors.h"
#include "TempoDivision.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Ondrel::PresetGen::FactoryBank;
using Ondrel::PresetGen::PatchError;
using Ondrel::PresetGen::PatchFile;

const std::string kDefaultText = "name = Default\n"
                                 "type = Template\n"
                                 "comment = A plain starting point for the tests.\n"
                                 "audition = 60 @ 1 s\n"
                                 "timestamp = 1797465600\n"
                                 "featured = 1\n"
                                 "# keyboard triggers\n"
                                 "CHOIX_TRIGG_ENVELOPPES = Keyboard\n";

// Line 8 is the first parameter line.
std::string Preset(const std::string& settings, const std::string& name = "Test Bass",
                   const std::string& classification = "type = Bass\nsubtype = Sub Bass\n"
                                                       "characteristics = Styles: Deep\n",
                   const std::string& comment = "comment = A test bass with a long enough comment.\n")
{
    return "name = " + name + "\n" + classification + comment + "audition = 36 @ 1 s\ntimestamp = 1797465660\n"
           + settings;
}

// Parses the texts in the given order and builds a bank from them with the fixture's converter.
// The path is the label that error messages begin with. A PatchError from either parsing or
// building passes through to the caller.
FactoryBank BuildWith(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::vector<PatchFile> patches;
    for (const auto& [path, text] : files)
        patches.push_back(PatchFile::Parse(path, text));
    return FactoryBank::Build(std::move(patches), BankFixture::Converter());
}

// The refusal's message, or "" when the bank was built.
std::string Refusal(const std::vector<std::pair<std::string, std::string>>& files)
{
    // Only PatchError counts as a refusal; another exception escapes and fails the test that
    // called this.
    try {
        BuildWith(files);
    } catch (const PatchError& error) {
        return error.what();
    }
    return {};
}

// One row of the refusal table: a bank of two files, of which one has a fault, and the beginning
// of the message it must cause.
struct RefusalCase {
    const char* what;
    std::string testText;    // the second patch file, "t"
    std::string defaultText; // the Default patch file
    std::string expected;   // "file:line: text" start of the message
};

TEST(PatchFileRefusals, NameTheFileTheLineAndTheFault)
{
    const std::vector<RefusalCase> cases{
        {"unknown parameter", Preset("NO_SUCH_KNOB = 1\n"), kDefaultText, "t:8: unknown parameter NO_SUCH_KNOB"},
        {"coarse tune beyond 24", Preset("COARSE_TUNE_OSC1 = 30\n"), kDefaultText, "t:8: 30 is outside the range"},
        {"cutoff below 10 Hz", Preset("COARSE_TUNE_FILTER = 5 Hz\n"), kDefaultText, "t:8: 5 Hz is outside"},
        {"foreign unit", Preset("COARSE_TUNE_FILTER = 1000 ms\n"), kDefaultText, "t:8: \"1000 ms\" is no value"},
        {"no number", Preset("COARSE_TUNE_FILTER = high\n"), kDefaultText, "t:8: \"high\" is no value"},
        {"unknown item", Preset("TYPE_FILTER = Low Pass 48 dB\n"), kDefaultText, "t:8: \"Low Pass 48 dB\" is no item"},
        {"unknown source", Preset("IN_AUDIO1_FILTER = Osc 4 Sine\n"), kDefaultText, "t:8: \"Osc 4 Sine\" is no item"},
        {"envelope gate held", Preset("START_ENVELOPPES = On\n"), kDefaultText, "t:8: START_ENVELOPPES is a button"},
        {"step held", Preset("STEP_SEQUENCEUR = On\n"), kDefaultText, "t:8: STEP_SEQUENCEUR is a button"},
        {"reset held", Preset("RESET_SEQUENCEUR = On\n"), kDefaultText, "t:8: RESET_SEQUENCEUR is a button"},
        {"run held", Preset("ON_OFF_SEQUENCEUR = On\n"), kDefaultText, "t:8: ON_OFF_SEQUENCEUR is a button"},
        {"meter", Preset("SEQ_LED1 = 1\n"), kDefaultText, "t:8: SEQ_LED1 is not saved in presets"},
        {"parameter twice", Preset("RESONANCE_FILTER = 0.5\nRESONANCE_FILTER = 0.1\n"), kDefaultText,
         "t:9: parameter RESONANCE_FILTER given twice"},
        {"unknown type", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Brass\nsubtype = Sub Bass\ncharacteristics = Styles: Deep\n"),
         kDefaultText, "t:2: Invalid Type Brass"},
        {"subtype of another type", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Bass\nsubtype = Kick\ncharacteristics = Styles: Deep\n"),
         kDefaultText, "t:3: Invalid SubType Kick [Type:Bass]"},
        {"missing subtype", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Bass\ncharacteristics = Styles: Deep\n"),
         kDefaultText, "t:2: Invalid SubType  [Type:Bass]"},
        {"unknown characteristic", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Bass\nsubtype = Sub Bass\ncharacteristics = Styles: Loud\n"),
         kDefaultText, "t:4: Styles|Loud"},
        {"unknown characteristic type", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Bass\nsubtype = Sub Bass\ncharacteristics = Moods: Deep\n"),
         kDefaultText, "t:4: Moods|Deep"},
        {"no characteristic", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Bass\nsubtype = Sub Bass\n"),
         kDefaultText, "t: No characteristic"},
        {"short comment", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Bass\nsubtype = Sub Bass\ncharacteristics = Styles: Deep\n", "comment = Too short here.\n"),
         kDefaultText, "t:5: comment shorter than 20 characters"},
        {"comment without stop", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Bass\nsubtype = Sub Bass\ncharacteristics = Styles: Deep\n", "comment = A comment without a closing stop\n"),
         kDefaultText, "t:5: comment must end with"},
        {"comment in lower case", Preset("RESONANCE_FILTER = 0.5\n", "Test Bass", "type = Bass\nsubtype = Sub Bass\ncharacteristics = Styles: Deep\n", "comment = a comment that starts in lower case.\n"),
         kDefaultText, "t:5: comment must start with a capital"},
        {"name too long", Preset("RESONANCE_FILTER = 0.5\n", "An Extremely Long Preset Name Here"), kDefaultText,
         "t:1: An Extremely Long Preset Name Here (32 characters max)"},
        {"underscore", Preset("RESONANCE_FILTER = 0.5\n", "Test_Bass"), kDefaultText, "t:1: name contains \"_\""},
        {"open parenthesis and blank", Preset("RESONANCE_FILTER = 0.5\n", "Test ( Bass)"), kDefaultText,
         "t:1: name contains \"( \""},
        {"blank and close parenthesis", Preset("RESONANCE_FILTER = 0.5\n", "Test (Bass )"), kDefaultText,
         "t:1: name contains \" )\""},
        {"word in lower case", Preset("RESONANCE_FILTER = 0.5\n", "Test bass"), kDefaultText,
         "t:1: a word of the name does not start with a capital"},
        {"character outside file names", Preset("RESONANCE_FILTER = 0.5\n", "Test #1"), kDefaultText,
         "t:1: Test #1 - [PDATA]"},
        {"Default of another type", Preset("", "Test Bass"),
         "name = Default\ntype = Bass\nsubtype = Sub Bass\ncomment = A plain starting point for the tests.\naudition = 60 @ 1 s\ntimestamp = 1\nfeatured = 1\n",
         "d:2: Expected Type:Template"},
        {"Default as a template with a subtype", Preset("RESONANCE_FILTER = 0.5\n"),
         "name = Default\ntype = Template\nsubtype = Sub Bass\ncomment = A plain starting point for the tests.\naudition = 60 @ 1 s\ntimestamp = 1\nfeatured = 1\n",
         "d:3: Invalid SubType Sub Bass [Type:Template]"},
        {"Default with characteristics", Preset("RESONANCE_FILTER = 0.5\n"),
         "name = Default\ntype = Template\ncharacteristics = Styles: Deep\ncomment = A plain starting point for the tests.\naudition = 60 @ 1 s\ntimestamp = 1\nfeatured = 1\n",
         "d:3: Expected empty characs"},
        {"Default not featured first", Preset("RESONANCE_FILTER = 0.5\n"),
         "name = Default\ntype = Template\ncomment = A plain starting point for the tests.\naudition = 60 @ 1 s\ntimestamp = 1\n",
         "d: Default must be featured first"},
        {"same sound as Default", Preset("CHOIX_TRIGG_ENVELOPPES = Keyboard\n"), kDefaultText,
         "t: sounds exactly like d"},
        {"malformed line", Preset("RESONANCE_FILTER 0.5\n"), kDefaultText, "t:8: expected \"key = value\""},
        {"unknown key", Preset("colour = red\n"), kDefaultText, "t:8: unknown key \"colour\""},
        {"bad audition", "name = Test Bass\ntype = Bass\nsubtype = Sub Bass\ncharacteristics = Styles: Deep\n"
                         "comment = A test bass with a long enough comment.\naudition = C4 @ 1 s\ntimestamp = 1\n",
         kDefaultText, "t:6: audition needs"},
        {"no timestamp", "name = Test Bass\ntype = Bass\nsubtype = Sub Bass\ncharacteristics = Styles: Deep\n"
                         "comment = A test bass with a long enough comment.\naudition = 36 @ 1 s\n",
         kDefaultText, "t: no \"timestamp\" line"},
    };
    for (const RefusalCase& item : cases) {
        SCOPED_TRACE(item.what);
        // The labels d and t are what the expected messages start with, and they tell which of the
        // two files was blamed.
        const std::string message = Refusal({{"d", item.defaultText}, {"t", item.testText}});
        // Only the beginning is compared, so the rest of a message may be reworded freely. A bank
        // that was built gives an empty message, which matches no row.
        EXPECT_EQ(message.substr(0, item.expected.size()), item.expected) << message;
    }
}

TEST(PatchFileRefusals, TwoPresetsWithOneName)
{
    // The two presets differ in resonance, 0.5 against 0.25, so the rule against equal sounds
    // cannot be what refuses them.
    const std::string message = Refusal({{"d", kDefaultText},
                                         {"a", Preset("RESONANCE_FILTER = 0.5\n")},
                                         {"b", Preset("RESONANCE_FILTER = 0.25\n")}});
    // The later file is blamed, at its name line, and the message also names the file that had the
    // name first.
    EXPECT_EQ(message, "b:1: the name Test Bass is taken by a");
}

TEST(PatchFileRefusals, ABankWithoutDefault)
{
    // Searched for anywhere in the message, since the fault belongs to the bank as a whole and the
    // test does not fix what stands before the text.
    EXPECT_NE(Refusal({{"a", Preset("RESONANCE_FILTER = 0.5\n")}}).find("the bank has no \"Default\" preset"),
              std::string::npos);
}

TEST(PatchFileRefusals, APatchFileNamedOtherThanItsPreset)
{
    // The path here looks like a real patch file's, with a folder and an extension, and the name
    // expected is the part between them. The bare labels d and t used elsewhere build although
    // their presets are called something else.
    EXPECT_EQ(Refusal({{"d", kDefaultText}, {"/x/Other Name.patch", Preset("RESONANCE_FILTER = 0.5\n")}}),
              "/x/Other Name.patch:1: the name must equal the file's name, Other Name");
}

// Values in their own units come out as the positions that show those values.
TEST(PatchValues, AreConvertedWithTheParametersOwnMappingAndItems)
{
    // One setting of each kind: a frequency, items from lists, a cable source and an unconnected
    // input, semitones, decibels, and a button in its permitted Off state.
    const auto bank = BuildWith({{"d", kDefaultText},
                                 {"t", Preset("COARSE_TUNE_FILTER = 1000 Hz\n"
                                                    "TYPE_FILTER = Low Pass 24 dB\n"
                                                    "IN_AUDIO1_FILTER = Osc 1 Sine\n"
                                                    "IN_AUDIO2_FILTER = Cut\n"
                                                    "COARSE_TUNE_OSC1 = -12\n"
                                                    "VOLUME_GENERAL = 0 dB\n"
                                                    "START_ENVELOPPES = Off\n")}});
    // Default comes first in the bank, so the preset under test is at index 1.
    const auto& values = bank.Presets().at(1).record.parameters;
    const auto& descriptors = BankFixture::Contents().Descriptors();
    // Turns a stored position back into the value on the parameter's own scale. The checks can
    // then be written in hertz, semitones and decibels, and hold whatever the shape of the curve.
    const auto shown = [&](const std::string& name) {
        return descriptors.GetDescriptor(*descriptors.FindParamId(name)).mMapping.PositionToValue(values.at(name));
    };
    // The tolerances follow the size of the numbers: half a hertz at 1000 Hz, far less for
    // semitones and decibels.
    EXPECT_NEAR(shown("COARSE_TUNE_FILTER"), 1000.0f, 0.5f);
    EXPECT_NEAR(shown("COARSE_TUNE_OSC1"), -12.0f, 1e-4f);
    EXPECT_NEAR(shown("VOLUME_GENERAL"), 0.0f, 1e-3f);
    // Items are spread evenly from 0 to 1, so item i of n is stored as i / (n - 1); here that is 4
    // / 4.
    EXPECT_FLOAT_EQ(values.at("TYPE_FILTER"), 1.0f);          // the last of five items
    EXPECT_FLOAT_EQ(values.at("IN_AUDIO1_FILTER"), 2.0f / 64); // source 0: item 2 of 65
    // Cut is the first item of the cable list, at position 0, which puts source 0 at item 2 and
    // not at item 0.
    EXPECT_FLOAT_EQ(values.at("IN_AUDIO2_FILTER"), 0.0f);
    EXPECT_EQ(values.count("START_ENVELOPPES"), 0u); // a button is never stored
    // Everything else is Default's.
    EXPECT_FLOAT_EQ(values.at("CHOIX_TRIGG_ENVELOPPES"), 1.0f);
    // The preset names only a few parameters but stores as many as the defaults hold, so the count
    // shows that nothing was dropped and that no button slipped in.
    EXPECT_EQ(values.size(), BankFixture::Converter().Defaults().size());
}

// A knob whose curve follows another parameter's item is read on the curve of
// the item the preset ends up with: set before or after it, or kept from Default.
TEST(PatchValues, DependentKnobsAreReadOnTheCurveTheirItemGives)
{
    // The first settings go into Default and the second into the preset under test; position is
    // where the knob must end up, from 0 to 1.
    struct Case {
        const char* what;
        std::string defaultSettings;
        std::string settings;
        const char* knob;
        float position;
    };
    // The rows are chosen so that a wrong curve cannot pass: a resonance of 0.25 is position 0.2
    // on the 24 dB ladder but 0.7 on the 12 dB low pass. The first two rows differ only in the
    // order of their lines and must agree. In the rows kept from Default, the preset itself never
    // names the item. Twelve semitones give 0.75, as on an even span from -24 to 24: (12 + 24) /
    // 48.
    const std::vector<Case> cases{
        {"ladder, item first", "", "TYPE_FILTER = Low Pass 24 dB\nRESONANCE_FILTER = 0.25\n", "RESONANCE_FILTER",
         0.2f},
        {"ladder, item after the knob", "", "RESONANCE_FILTER = 0.25\nTYPE_FILTER = Low Pass 24 dB\n",
         "RESONANCE_FILTER", 0.2f},
        {"ladder kept from Default", "TYPE_FILTER = Low Pass 24 dB\n", "RESONANCE_FILTER = 0.6\n",
         "RESONANCE_FILTER", 0.3f},
        {"12 dB low pass", "TYPE_FILTER = Low Pass 24 dB\n", "TYPE_FILTER = Low Pass 12 dB\nRESONANCE_FILTER = 0.25\n",
         "RESONANCE_FILTER", 0.7f},
        {"band pass", "", "TYPE_FILTER = Band Pass 12 dB\nRESONANCE_FILTER = 0.05\n", "RESONANCE_FILTER", 0.4f},
        {"low range in hertz", "", "RANGE_OSC1 = Low (0.3-30 Hz)\nCOARSE_TUNE_OSC1 = 1 Hz\n", "COARSE_TUNE_OSC1",
         0.5f},
        {"low range kept from Default", "RANGE_OSC3 = Low (0.3-30 Hz)\n", "COARSE_TUNE_OSC3 = 0.1\n",
         "COARSE_TUNE_OSC3", 0.2f},
        {"tuned range in semitones", "RANGE_OSC2 = Low (0.3-30 Hz)\n", "RANGE_OSC2 = Tuned\nCOARSE_TUNE_OSC2 = 12\n",
         "COARSE_TUNE_OSC2", 0.75f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The appended settings have to be valid for Default as well, since it is built in the
        // same bank.
        const auto bank = BuildWith({{"d", kDefaultText + test.defaultSettings}, {"t", Preset(test.settings)}});
        // The raw position is compared, not a value converted back, because the choice of curve is
        // the very thing being tested.
        EXPECT_NEAR(bank.Presets().at(1).record.parameters.at(test.knob), test.position, 1e-5f);
    }
}

TEST(PatchFileRefusals, ADependentKnobOutsideItsItemsCurve)
{
    // The range item decides both the unit and the limits. In the second row it stands below the
    // knob, yet the message points to the knob's line, 8, and already asks for hertz. In the
    // third, 40 has no unit and is taken in the item's own, so it fails on the range alone.
    const struct {
        std::string settings;
        std::string expected;
    } cases[]{
        {"RANGE_OSC1 = Tuned\nCOARSE_TUNE_OSC1 = 1 Hz\n",
         "t:9: \"1 Hz\" is no value of COARSE_TUNE_OSC1 (a number in Semitones)"},
        {"COARSE_TUNE_OSC1 = 12 Semitones\nRANGE_OSC1 = Low (0.3-30 Hz)\n",
         "t:8: \"12 Semitones\" is no value of COARSE_TUNE_OSC1 (a number in Hz)"},
        {"RANGE_OSC1 = Low (0.3-30 Hz)\nCOARSE_TUNE_OSC1 = 40\n",
         "t:9: 40 is outside the range of COARSE_TUNE_OSC1 (0.03 to 30)"},
    };
    // These messages are compared in full, because the unit and the limits they quote come from
    // the curve that was chosen.
    for (const auto& test : cases)
        EXPECT_EQ(Refusal({{"d", kDefaultText}, {"t", Preset(test.settings)}}), test.expected) << test.settings;
}

// A rate or time knob that its switch puts on the host's tempo is written as the division the
// panel shows, and stores the middle of that division's step: the engine plays the division named.
TEST(PatchValues, KnobsOnTheTempoAreWrittenAsTheirDivision)
{
    using Ondrel::Processor::TempoDivisions::OfKnob;
    // The division is signed: Tempo is 1, Tempo*n is n and Tempo/n is -n, so Tempo/8 is expected
    // as -8.
    struct Case {
        std::string settings;
        const char* knob;
        int64_t division;
    };
    // SYNCHRO_DELAY governs both delay times, so each delay row names a division for left and
    // right even though only one is checked. The second row puts the switch last, which shows that
    // the order of lines does not matter.
    const std::vector<Case> cases{
        {"SYNCHRO_DELAY = MIDI Sync\nTIME_LEFT_DELAY = Tempo\nTIME_RIGHT_DELAY = Tempo/2\n", "TIME_LEFT_DELAY", 1},
        {"TIME_LEFT_DELAY = Tempo/8\nTIME_RIGHT_DELAY = Tempo*9\nSYNCHRO_DELAY = MIDI Sync\n", "TIME_LEFT_DELAY", -8},
        {"SYNCHRO_DELAY = MIDI Sync\nTIME_LEFT_DELAY = Tempo*2\nTIME_RIGHT_DELAY = Tempo*9\n", "TIME_RIGHT_DELAY", 9},
        {"SYNCHRO_LFO = MIDI Sync\nSPEED_LFO = Tempo/4\n", "SPEED_LFO", -4},
        {"SYNCHRO_SEQUENCEUR = MIDI Sync\nRATE_SEQUENCEUR = Tempo*4\n", "RATE_SEQUENCEUR", 4},
        // The sample and hold is on the tempo unless the patch frees it.
        {"RATE_SAMPLE_HOLD = Tempo/3\n", "RATE_SAMPLE_HOLD", -3},
        {"SYNCHRO_2_TRACKING = MIDI Sync\nFREQ_2_TRACKING = Tempo*5\n", "FREQ_2_TRACKING", 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.settings);
        const auto bank = BuildWith({{"d", kDefaultText}, {"t", Preset(test.settings)}});
        // OfKnob reads the division back from the stored position, so the test checks the step a
        // position falls in and not the exact number stored.
        EXPECT_EQ(OfKnob(bank.Presets().at(1).record.parameters.at(test.knob)), test.division);
    }
    // Free, the knob keeps its own unit.
    const auto bank = BuildWith({{"d", kDefaultText}, {"t", Preset("SYNCHRO_SAMPLE_HOLD = Free\nRATE_SAMPLE_HOLD = 5 Hz\n")}});
    // With the switch set to Free the same knob takes hertz again, and the position maps back to 5
    // Hz through the descriptor's own mapping.
    const auto& descriptors = BankFixture::Contents().Descriptors();
    const auto& rate = descriptors.GetDescriptor(*descriptors.FindParamId("RATE_SAMPLE_HOLD"));
    EXPECT_NEAR(rate.mMapping.PositionToValue(bank.Presets().at(1).record.parameters.at("RATE_SAMPLE_HOLD")), 5.0f, 1e-3f);
}

// A time written in milliseconds where the tempo sets it played as a division nobody chose (the
// 700 ms of an echo played five beats): the generator refuses it, a division on a free knob, a
// division the panel has not, and a switch put on the tempo whose divisions the patch leaves to
// another preset.
TEST(PatchFileRefusals, AKnobOnTheTempoWrittenInItsOwnUnit)
{
    // The first two rows hold the same fault with the switch above and below the knob; each time
    // the message points to the knob's line, 10 and then 8. RATE_SAMPLE_HOLD is refused without
    // any switch line because it starts out on the tempo, while SPEED_LFO starts out free and so
    // refuses a division. Tempo*1 is refused although it equals Tempo: the plain word is the only
    // spelling. In the last row the knob at fault has no line, so the switch's line is given.
    const struct {
        std::string settings;
        std::string expected;
    } cases[]{
        {"SYNCHRO_DELAY = MIDI Sync\nTIME_LEFT_DELAY = Tempo\nTIME_RIGHT_DELAY = 700 ms\n",
         "t:10: TIME_RIGHT_DELAY follows the tempo (SYNCHRO_DELAY = MIDI Sync): \"700 ms\" is no tempo division"},
        {"TIME_RIGHT_DELAY = 700 ms\nTIME_LEFT_DELAY = Tempo\nSYNCHRO_DELAY = MIDI Sync\n",
         "t:8: TIME_RIGHT_DELAY follows the tempo (SYNCHRO_DELAY = MIDI Sync): \"700 ms\" is no tempo division"},
        {"RATE_SAMPLE_HOLD = 5 Hz\n",
         "t:8: RATE_SAMPLE_HOLD follows the tempo (SYNCHRO_SAMPLE_HOLD = MIDI Sync): \"5 Hz\" is no tempo division"},
        {"SPEED_LFO = Tempo*2\n", "t:8: SPEED_LFO runs free (SYNCHRO_LFO is not MIDI Sync): \"Tempo*2\" is a tempo division"},
        {"SYNCHRO_LFO = MIDI Sync\nSPEED_LFO = Tempo*12\n", "t:9: \"Tempo*12\" is no tempo division of SPEED_LFO"},
        {"SYNCHRO_LFO = MIDI Sync\nSPEED_LFO = Tempo/9\n", "t:9: \"Tempo/9\" is no tempo division of SPEED_LFO"},
        {"SYNCHRO_LFO = MIDI Sync\nSPEED_LFO = Tempo*1\n", "t:9: \"Tempo*1\" is no tempo division of SPEED_LFO"},
        {"SYNCHRO_LFO = MIDI Sync\nSPEED_LFO = Tempo*2.5\n", "t:9: \"Tempo*2.5\" is no tempo division of SPEED_LFO"},
        {"SYNCHRO_DELAY = MIDI Sync\nTIME_RIGHT_DELAY = Tempo*3\n",
         "t:8: SYNCHRO_DELAY = MIDI Sync: TIME_LEFT_DELAY is then a tempo division the patch must name"},
    };
    for (const auto& test : cases) {
        // A prefix comparison again, as in the large table; the settings and the whole message are
        // printed on failure, since these rows have no title.
        const std::string message = Refusal({{"d", kDefaultText}, {"t", Preset(test.settings)}});
        EXPECT_EQ(message.substr(0, test.expected.size()), test.expected) << test.settings << message;
    }
}

} // namespace
