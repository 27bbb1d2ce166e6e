// The scale selector: its scales, the note buttons and weight sliders it binds,
// and the mask and preset it writes.
#include "ButtonTestSupport.h"

#include "DeclarativeUI/builder/SharedConstants.h"
#include "widgets/pianorolls/Scales.h"
#include "widgets/sliders/views/SoftBar.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Scales;
using Ondrel::JuceOndrelLib::SoftBar;

// A selector "sc" over "Data" (4096 values), optionally "Preset" (Major, Dorian,
// Custom), with twelve note buttons and `sliders` weight sliders on "W0".."W11" (6 values).
struct ScalesBench : ButtonBench {
    // A parameter's id is its position in the list: 0 is Data, 1 is Preset and 2 to 13 are the
    // weights. All are always present, and the roles given to Make decide which of the first two
    // get bound. Other sizes than the defaults serve to provoke build errors.
    ScalesBench(int dataValues = 4096, int weightValues = 6)
    {
        FakeParameter data{"Data"};
        // One bit for each of twelve notes gives 2^12 = 4096 values, and 4095 has all bits set.
        data.items.resize(static_cast<std::size_t>(dataValues), "v");
        data.index = 4095; // every note in the scale
        FakeParameter preset{"Preset"};
        preset.items = {"Major", "Dorian", "Custom"};
        mParameters = {data, preset};
        for (int k = 0; k < 12; ++k) {
            FakeParameter weight{"W" + std::to_string(k)};
            weight.items.resize(static_cast<std::size_t>(weightValues), "w");
            mParameters.push_back(weight);
        }
    }
    // Builds the selector and returns whether that worked; the scales pointer is set only on
    // success, so check the result before using it. The selector finds its note buttons by title,
    // the selector's own title plus the note name, so skipButton makes one of them missing.
    bool Make(const std::string& params, const std::string& attributes = {}, int sliders = 0,
              const std::string& skipButton = {})
    {
        std::string xml = "<scales title='sc' x='0' y='0' w='240' h='100' " + attributes + ">" + params;
        for (std::size_t k = 0; k < 12; ++k) {
            const std::string name = "sc_" + std::string(Ondrel::JuceOndrelLib::kNoteNames[k]);
            if (name != skipButton)
                xml += "<button title='" + name + "' x='" + std::to_string(k * 20) + "' y='0' w='20' h='20'/>";
        }
        // Fewer than twelve sliders can be asked for, to test an incomplete set. They sit below
        // the buttons, in the same 20 pixel columns.
        for (int k = 0; k < sliders; ++k)
            xml += "<softbar title='w" + std::to_string(k) + "' param='W" + std::to_string(k) + "' x='" +
                   std::to_string(k * 20) + "' y='40' w='20' h='60'/>";
        built = Build(xml + "</scales>");
        if (built)
            scales = &Get<Scales>("sc");
        return built;
    }
    static std::string Roles(bool withPreset)
    {
        return std::string("<multiple_params title='user-scale-data' param='Data'/>") +
               (withPreset ? "<multiple_params title='scale-preset' param='Preset'/>" : "");
    }
    Button& Note(int k) { return Get<Button>("sc_" + std::string(Ondrel::JuceOndrelLib::kNoteNames[static_cast<std::size_t>(k)])); }
    // Gives the lit notes from C upwards, separated by spaces, so a whole scale can be compared as
    // one string.
    std::string Lit()
    {
        std::string lit;
        for (int k = 0; k < 12; ++k)
            if (Note(k).GetToggleState())
                lit += (lit.empty() ? "" : " ") + std::string(Ondrel::JuceOndrelLib::kNoteNames[static_cast<std::size_t>(k)]);
        return lit;
    }
    FakeController& Role(int role)
    {
        // The cast is to a reference, so a controller of another type throws instead of giving
        // null.
        return dynamic_cast<FakeController&>(*scales->GetEntries()[static_cast<std::size_t>(role)].controller);
    }
    // The last value written to a parameter id.
    float LastValue(int id)
    {
        // Searches from the newest call back. The -1 for a parameter never written lies outside
        // the 0 to 1 range of real values.
        for (auto it = Calls().values.rbegin(); it != Calls().values.rend(); ++it)
            if (it->id == id)
                return it->value;
        return -1.0f;
    }
    bool built = false;
    Scales* scales = nullptr;
};

TEST(ScalesTest, PresetsLightNotesAndSetWeights)
{
    ScalesBench bench;
    ASSERT_TRUE(bench.Make(ScalesBench::Roles(true), "", 12)) << bench.Error();
    Scales& scales = *bench.scales;
    // The preset has three choices but only two scales, since Custom has no mask of its own.
    ASSERT_EQ(scales.GetScales().size(), 2u);
    // Bit k stands for note k above C. Major has bits 0, 2, 4, 5, 7, 9 and 11: 1 + 4 + 16 + 32 +
    // 128 + 512 + 2048 = 2741.
    EXPECT_EQ(scales.GetScales()[0].mask, 2741);
    EXPECT_EQ(scales.GetScales()[1].mask, 1709);
    ASSERT_EQ(scales.GetWeightSliders().size(), 12u);
    // Setting the index changes only the fake parameter; the update with id 1, the preset's, makes
    // the selector read it.
    bench.Role(Scales::kScalePreset).SetIndexFromHost(0);
    scales.UpdateViewFromModel(1);
    EXPECT_EQ(bench.Lit(), "C D E F G A B");
    // Six weight values lie 0.2 apart, so 0.6 is index 3 of 5. The notes outside the scale get 0,
    // and the root gets the full weight.
    const std::vector<float> positions{1.0f, 0.0f, 0.4f, 0.0f, 0.6f, 0.2f, 0.0f, 0.6f, 0.0f, 0.2f, 0.0f, 0.4f};
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(bench.LastValue(2 + k), positions[static_cast<std::size_t>(k)], 0.01f) << k;
    // Index 2 is the custom choice: the note states come back.
    bench.Role(Scales::kScalePreset).SetIndexFromHost(2);
    scales.UpdateViewFromModel(1);
    // All twelve light up because choosing Major did not overwrite the stored mask of 4095.
    EXPECT_EQ(bench.Lit(), "C C# D D# E F F# G G# A A# B");
    // A click on a note with a preset bound: the preset turns custom (no notification), then the mask.
    bench.Note(1).SetToggleState(false);
    const std::size_t before = bench.Calls().values.size();
    scales.onSmartComponentClicked(&bench.Note(1), MouseAt(bench.Note(1)));
    ASSERT_EQ(bench.Calls().values.size(), before + 2);
    EXPECT_EQ(bench.Calls().values[before].id, 1);
    // Custom is index 2 of three choices, so its value is 2 / 2 = 1.
    EXPECT_FLOAT_EQ(bench.Calls().values[before].value, 1.0f);
    EXPECT_FALSE(bench.Calls().values[before].notify);
    EXPECT_EQ(bench.Calls().values[before + 1].id, 0);
    EXPECT_NEAR(bench.Calls().values[before + 1].value, 4093.0f / 4095.0f, 1e-6f);
    EXPECT_TRUE(bench.Calls().values[before + 1].notify);
}

TEST(ScalesTest, ScalesToUse)
{
    ScalesBench listed;
    ASSERT_TRUE(listed.Make(ScalesBench::Roles(true), "scales-to-use='Major,Dorian'")) << listed.Error();
    EXPECT_EQ(listed.scales->GetScales().size(), 2u);
    // The list is split at the commas without trimming, so the name looked up is " Dorian" with
    // its space, hence the two spaces in the message.
    ScalesBench spaced;
    EXPECT_FALSE(spaced.Make(ScalesBench::Roles(true), "scales-to-use='Major, Dorian'"));
    EXPECT_NE(spaced.Error().find("[Scales] : Scale  Dorian does not exist"), std::string::npos) << spaced.Error();
}

TEST(ScalesTest, NotesWithoutPreset)
{
    ScalesBench bench;
    ASSERT_TRUE(bench.Make(ScalesBench::Roles(false))) << bench.Error();
    Scales& scales = *bench.scales;
    Button& d = bench.Note(2);
    // D is bit 2, so switching it off leaves 4095 - 4 = 4091. Switching it on again restores the
    // full mask, written as 1.0.
    d.SetToggleState(false);
    scales.onSmartComponentClicked(&d, MouseAt(d));
    EXPECT_NEAR(bench.LastValue(0), 4091.0f / 4095.0f, 1e-6f);
    d.SetToggleState(true);
    scales.onSmartComponentClicked(&d, MouseAt(d));
    EXPECT_FLOAT_EQ(bench.LastValue(0), 1.0f);
    // 0 from outside: only C lit.
    bench.Role(Scales::kScaleData).SetIndexFromHost(0);
    scales.UpdateViewFromModel(0);
    EXPECT_EQ(bench.Lit(), "C");
    EXPECT_TRUE(scales.GetNoteStates()[0]);
    // Buttons forgotten after a deletion are skipped.
    scales.onSmartComponentDeleted(&d);
    bench.Role(Scales::kScaleData).SetIndexFromHost(4095);
    scales.UpdateViewFromModel(0);
    EXPECT_EQ(bench.Lit(), "C");
}

TEST(ScalesTest, BuildErrors)
{
    // An empty message marks a case that must build.
    struct Case {
        std::string label;
        int dataValues, weightValues, sliders;
        std::string skip, message;
    };
    // Weight sliders are all or none: zero and twelve are accepted, eleven are not. The number of
    // weight values matters only when sliders are there, so that case asks for twelve.
    const std::vector<Case> cases{
        {"data size", 100, 6, 0, "", "[Scales] : ScaleData parameter has not a valid size."},
        {"missing button", 4096, 6, 0, "sc_F#", "[Scales] : component sc_F# is not a button."},
        {"eleven sliders", 4096, 6, 11, "", "[Scales] : if using weights, 12 weight sliders must be defined"},
        {"weight values", 4096, 5, 12, "", "[Scales] : weights sliders must use a discrete parameter with 6 values"},
        {"no sliders", 4096, 6, 0, "", ""},
    };
    for (const Case& c : cases) {
        ScalesBench bench(c.dataValues, c.weightValues);
        const bool built = bench.Make(ScalesBench::Roles(false), "", c.sliders, c.skip);
        EXPECT_EQ(built, c.message.empty()) << c.label;
        if (!c.message.empty()) {
            EXPECT_NE(bench.Error().find(c.message), std::string::npos) << c.label << ": " << bench.Error();
        }
    }
}

} // namespace

namespace {

using namespace OrvexTest;

TEST(ScalesTest, DraggingPaintsTheFirstButtonsState)
{
    for (const bool withPreset : {false, true}) {
        ScalesBench bench;
        ASSERT_TRUE(bench.Make(ScalesBench::Roles(withPreset))) << bench.Error();
        Scales& scales = *bench.scales;
        // Mask 1 leaves only C lit. The drag starts on C, so its lit state is what gets painted on
        // the notes passed over.
        bench.Role(Scales::kScaleData).SetIndexFromHost(1);
        scales.UpdateViewFromModel(0);
        ASSERT_EQ(bench.Lit(), "C");
        Button& c = bench.Note(0);
        const std::size_t before = bench.Calls().values.size();
        std::vector<std::string> lit;
        // The positions are relative to the C button, which is 20 pixels wide, so 25, 45 and 65
        // fall on the second, third and fourth buttons.
        for (float x : {25.0f, 45.0f, 65.0f}) {
            scales.onSmartComponentMouseDrag(&c, MouseAtFrom(c, x, 10.0f, juce::ModifierKeys::leftButtonModifier, {5.0f, 10.0f}));
            // The written mask comes back as the parameter's notification would bring it.
            bench.Role(Scales::kScaleData).SetIndexFromHost(static_cast<int>(std::lround(bench.LastValue(0) * 4095.0f)));
            scales.UpdateViewFromModel(0);
            lit.push_back(bench.Lit());
        }
        // With a preset bound, dragging writes nothing at all, unlike a click, which turns the
        // preset custom.
        if (withPreset) {
            EXPECT_EQ(bench.Calls().values.size(), before);
        } else {
            // Each newly reached note costs one write, and the mask grows from 1 to 3, 7 and 15.
            EXPECT_EQ(lit, (std::vector<std::string>{"C C#", "C C# D", "C C# D D#"}));
            EXPECT_EQ(bench.Calls().values.size(), before + 3);
        }
    }
}

} // namespace
