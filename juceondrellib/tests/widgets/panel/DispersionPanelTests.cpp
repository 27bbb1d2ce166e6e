// The dispersion panel: its parameter list rules, the children it builds,
// loading and writing the selected target, reset, and the export and import
// text file.
#include "GuiFixtures.h"
#include "LogLines.h"
#include "PaintProbe.h"
#include "SlotBench.h"

#include "widgets/buttons/Button.h"
#include "widgets/lists/Combobox.h"
#include "widgets/panel/DispersionPanel.h"
#include "widgets/panel/DispersionSlider.h"
#include "Utils/FileDialogRunner.h"
#include "widgets/controls/Led.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DispersionPanel;
using Ondrel::JuceOndrelLib::DispersionSlider;
using Ondrel::JuceOndrelLib::FileDialogRunner;
using Floats = std::vector<float>;

// The order matters: target t is item t of the selection and has the parameter id 1 + t.
const char* const kTargets[] = {"Cutoff", "Reso", "Drive"};

// Data parameters carry the raw memory of the floats, so values compare exactly after a round
// trip.
std::vector<char> Bytes(const Floats& values)
{
    std::vector<char> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// The division drops an incomplete float at the end, so the copy stays within both buffers.
Floats FloatsOf(const std::vector<char>& bytes)
{
    Floats values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

class DispersionPanelTest : public ::testing::Test {
protected:
    // The selection (K = 3), the three targets of 4 voices, then lamps more parameters.
    void Parameters(SlotBench& bench, int lamps)
    {
        // The order of pushing fixes the ids: the selection is 0, the targets are 1 to 3 and the
        // lamps start at 4.
        bench.mParameters.push_back(SlotBench::Discrete(DispersionPanel::kSelectionName, 3));
        float base = 0.1f;
        for (const char* target : kTargets) {
            // Cutoff holds {0.1, -0.1, 0.2, 0}, Reso {0.2, -0.2, 0.4, 0} and Drive {0.3, -0.3,
            // 0.6, 0}, so a target can be told by its values, and voice 3 is zero in each.
            bench.mParameters.push_back(SlotBench::Data(target, Bytes({base, -base, 2 * base, 0.0f})));
            base += 0.1f;
        }
        for (int i = 0; i < lamps; ++i)
            bench.mParameters.push_back(SlotBench::Continuous("Lamp" + std::to_string(i)));
    }
    static std::string Element(int listed, int voices, bool selectionFirst = true)
    {
        // These are the names the element lists, whatever parameters the bench has. With listed at
        // 8, Lamp0 to Lamp3 follow the four fixed names. With selectionFirst false a continuous
        // parameter takes the first place, where the selection belongs.
        std::vector<std::string> names{DispersionPanel::kSelectionName, "Cutoff", "Reso", "Drive"};
        if (!selectionFirst)
            names.front() = "Lamp0";
        for (int i = 0; static_cast<int>(names.size()) < listed; ++i)
            names.push_back("Lamp" + std::to_string(i));
        names.resize(static_cast<std::size_t>(listed));
        return "<dispersion_panel title='dp' x='0' y='0' w='700' h='200' nb-voices='" + std::to_string(voices) + "'>" +
               SlotBench::ParamList(names) + "</dispersion_panel>";
    }
    // Call it once per test, as Parameters adds to the bench's list. A failed build throws because
    // the ASSERT macros cannot be used in a function that returns a value; the exception fails the
    // test all the same.
    DispersionPanel& Build(int listed = 8, int voices = 4)
    {
        Parameters(mBench, 4);
        if (!mBench.Build(Element(listed, voices)))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<DispersionPanel>("dp");
    }
    // The target's current bytes as floats.
    Floats Target(DispersionPanel& panel, int t)
    {
        // Index 0 is the selection, hence 1 + t. The size is in bytes.
        const auto [data, size] = panel.GetParameterControllerAt(1 + t).GetData();
        return FloatsOf(std::vector<char>(static_cast<const char*>(data), static_cast<const char*>(data) + size));
    }
    // Hands over the data writes in the order they came and forgets them, so a call whose result
    // is ignored serves to drop earlier writes.
    std::vector<Floats> Writes()
    {
        std::vector<Floats> out;
        for (const auto& [id, bytes] : mBench.Calls().data)
            out.push_back(FloatsOf(bytes));
        mBench.Calls().data.clear();
        return out;
    }
    static Floats Shown(const DispersionPanel& panel)
    {
        Floats values;
        for (DispersionSlider* slider : panel.GetVoiceSliders())
            values.push_back(slider->GetValue());
        return values;
    }

    SlotBench mBench;
};

TEST_F(DispersionPanelTest, TheListHoldsTheTargetsAndOptionallyOneLampPerVoice)
{
    const std::string countError = "Dispersion panel must define as many parameter as the number of discrete value of "
                                   "Dispersion_ParameterSelection + 1. It can also defines nb-voices extra parameters "
                                   "for voice led feedbacks";
    const std::string selectionError =
        "[DispersionPanel] Dispersion panel must define a discrete parameter named Dispersion_ParameterSelection";
    struct Case {
        int listed, voices;
        bool selectionFirst;
        std::string error;
        std::size_t sliders, leds;
    };
    // Three selection items ask for 3 + 1 = 4 parameters, or 4 + 4 = 8 with a lamp for each of
    // four voices. The counts between are refused, so a partial set of lamps is not taken.
    const Case cases[] = {
        {4, 4, true, "", 4, 0},  {5, 4, true, countError, 0, 0}, {6, 4, true, countError, 0, 0},
        {7, 4, true, countError, 0, 0}, {8, 4, true, "", 4, 4},  {4, 0, true, "", 0, 0},
        {4, 4, false, selectionError, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh bench per case, so no parameters or widgets carry over. The four lamps exist in
        // each one, which leaves the listed names as the cause of an error.
        SlotBench bench;
        Parameters(bench, 4);
        const bool built = bench.Build(Element(c.listed, c.voices, c.selectionFirst));
        ASSERT_EQ(built, c.error.empty()) << c.listed << " listed: " << bench.Error();
        if (!built) {
            EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
            continue;
        }
        DispersionPanel& panel = bench.Get<DispersionPanel>("dp");
        EXPECT_EQ(panel.GetVoiceSliders().size(), c.sliders) << c.listed;
        EXPECT_EQ(panel.GetVoiceLeds().size(), c.leds) << c.listed;
        for (std::size_t i = 0; i < c.leds; ++i) {
            const auto& led = *panel.GetVoiceLeds()[i];
            EXPECT_EQ(led.getName().toStdString(), "dp_VoiceLed_" + std::to_string(i));
            // A voice has a column 90 pixels wide, counted from 320, and its lamp parameter comes
            // after the selection and the targets: voice 2 sits at 320 + 180 = 500 with parameter
            // 6.
            EXPECT_EQ(led.getBounds(), juce::Rectangle<int>(320 + 90 * static_cast<int>(i), 120, 70, 70));
            EXPECT_EQ(led.GetParamIdFromIdx(0), static_cast<DUI::ParamId>(4 + i)) << "lamp parameter of voice " << i;
        }
    }
    // The element also lists one parameter instead of four, yet the error names the attribute:
    // nb-voices is needed before the count can be judged.
    SlotBench bench;
    Parameters(bench, 0);
    ASSERT_FALSE(bench.Build("<dispersion_panel title='dp' param='Dispersion_ParameterSelection'/>"));
    EXPECT_NE(bench.Error().find("Attribute (nb-voices) required not defined"), std::string::npos) << bench.Error();
}

TEST_F(DispersionPanelTest, ChildrenSitAtTheirFixedPlaces)
{
    DispersionPanel& panel = Build();
    EXPECT_EQ(panel.GetSelection().getName().toStdString(), "dp_ParameterSelection");
    EXPECT_EQ(panel.GetSelection().getBounds(), juce::Rectangle<int>(0, 0, 300, 75));
    struct Expected {
        Ondrel::JuceOndrelLib::Button& button;
        const char* name;
        const char* text;
        int x;
    };
    for (const Expected& e : {Expected{panel.GetResetButton(), "dp_ResetButton", "RST", 0},
                              Expected{panel.GetExportButton(), "dp_ExportButton", "EXP", 100},
                              Expected{panel.GetImportButton(), "dp_ImportButton", "IMP", 200}}) {
        EXPECT_EQ(e.button.getName().toStdString(), e.name);
        EXPECT_EQ(e.button.GetText(), e.text);
        EXPECT_EQ(e.button.getBounds(), juce::Rectangle<int>(e.x, 120, 100, 70));
        EXPECT_EQ(e.button.getParentComponent(), &panel);
    }
    for (int j = 0; j < 4; ++j) {
        const DispersionSlider& slider = *panel.GetVoiceSliders()[static_cast<std::size_t>(j)];
        EXPECT_EQ(slider.getName().toStdString(), "Dispersion_Voice_" + std::to_string(j));
        EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(320 + 90 * j, 0, 70, 100));
        EXPECT_TRUE(slider.mBipolar);
        EXPECT_TRUE(slider.isVisible());
    }
    // Selects Reso, whose first two voices are 0.2 and -0.2, one bar up and one down.
    SlotBench::Choose(panel, 0, 1);
    PaintProbe probe(700, 200, juce::Colours::navy, "panel");
    probe.PaintComponent(panel);
    probe.Save();
    // Bar rows of a voice's slider above and below its middle line.
    const auto barRows = [&probe](int voice, bool above) {
        // A row counts once, as soon as one of its pixels has the bar's colour; without the break
        // it would count for each such pixel.
        int rows = 0;
        for (int y = above ? 0 : 50; y < (above ? 50 : 100); ++y)
            for (int x = 320 + 90 * voice; x < 390 + 90 * voice; ++x)
                if (probe.At(x, y) == juce::Colour(0xff555555u)) {
                    ++rows;
                    break;
                }
        return rows;
    };
    // The slider is 100 pixels high with zero in the middle, so each sign has 50 rows and 0.2
    // fills 0.2 * 50 = 10 of them.
    EXPECT_EQ(barRows(0, true), 10) << "0.2 of Reso: a tenth of the height above the middle";
    EXPECT_EQ(barRows(0, false), 0);
    EXPECT_EQ(barRows(1, true), 0);
    EXPECT_EQ(barRows(1, false), 10) << "-0.2 below it";
}

TEST_F(DispersionPanelTest, TheSelectionReloadsTheSlidersWithoutWriting)
{
    DispersionPanel& panel = Build();
    for (int s = 0; s < 3; ++s) {
        SlotBench::Choose(panel, 0, s);
        EXPECT_EQ(Shown(panel), Target(panel, s)) << kTargets[s];
    }
    // Loading moves the sliders just as an edit does. If it counted as one, choosing a target
    // could write it back half loaded.
    EXPECT_TRUE(Writes().empty());
    // Drive was chosen last, and its voice 0 is 0.3.
    EXPECT_EQ(panel.GetVoiceSliders()[0]->GetText(), "0.300000");
}

TEST_F(DispersionPanelTest, DraggingAVoiceWritesTheSelectedTargetEachStep)
{
    DispersionPanel& panel = Build();
    SlotBench::Choose(panel, 0, 1);
    DispersionSlider& voice = *panel.GetVoiceSliders()[2];
    // Reso has 0.4 in this voice. Starting from 0 makes the end value the result of the drag
    // alone, and the Writes call drops what this line may have caused.
    voice.SetValue(0.0f);
    Writes();
    voice.mouseDown(MouseAt(voice, juce::ModifierKeys::leftButtonModifier, 30.0f, 50.0f));
    // Thirty moves of one pixel, from y 50 up to 20, add 0.01 apiece. Single steps let the test
    // count one write per move and none for the press or the release.
    for (int dy = 1; dy <= 30; ++dy)
        voice.mouseDrag(MouseAt(voice, juce::ModifierKeys::leftButtonModifier, 30.0f, 50.0f - static_cast<float>(dy)));
    voice.mouseUp(MouseAt(voice, juce::ModifierKeys::leftButtonModifier, 30.0f, 20.0f));
    EXPECT_NEAR(voice.GetValue(), 0.3f, 1e-5);
    EXPECT_EQ(voice.GetText(), "0.300000");
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 30u);
    // The edit goes out as data alone, with no plain value written beside it.
    EXPECT_EQ(mBench.Calls().values.size(), 0u);
    // A write holds the whole target, not just the voice that changed.
    ASSERT_EQ(writes.back().size(), 4u);
    EXPECT_NEAR(writes.back()[2], 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(writes.back()[0], 0.2f) << "the other voices as they were";
    EXPECT_EQ(Target(panel, 1), writes.back()) << "the selected target, Reso";

    voice.mouseDoubleClick(MouseAt(voice));
    EXPECT_EQ(voice.GetValue(), 0.0f);
    EXPECT_EQ(Writes().back()[2], 0.0f);
}

TEST_F(DispersionPanelTest, ResetWritesOncePerVoiceWithOneMoreZero)
{
    DispersionPanel& panel = Build();
    SlotBench::Choose(panel, 0, 0);
    // The sliders go to zero one after another, and each writes the whole target as it stands at
    // that moment, so voice 0 gives {0, -0.1, 0.2, 0}. Voice 3 is zero already and still writes,
    // which is why the last two are equal.
    panel.onSmartComponentClicked(&panel.GetResetButton(), MouseAt(panel.GetResetButton()));
    EXPECT_EQ(Writes(), (std::vector<Floats>{{0.0f, -0.1f, 0.2f, 0.0f},
                                             {0.0f, 0.0f, 0.2f, 0.0f},
                                             {0.0f, 0.0f, 0.0f, 0.0f},
                                             {0.0f, 0.0f, 0.0f, 0.0f}}));
    // By now the values are all zero, so four more writes show that the count does not depend on a
    // change.
    Click(panel.GetResetButton());
    EXPECT_EQ(Writes().size(), 4u) << "a real click on RST";
}

TEST_F(DispersionPanelTest, ExportedFileImportsBackAndMalformedLinesAreSkipped)
{
    DispersionPanel& panel = Build();
    const std::string path = mBench.Resources().Path() + "dispersion.txt";
    std::vector<FileDialogRunner::Request> asked;
    // Takes the place of the real dialog while this object lives and answers at once with the same
    // path, so export and import are finished when Click returns.
    FileDialogRunner::ScopedShower dialogs([&](const FileDialogRunner::Request& r, FileDialogRunner::Callback done) {
        asked.push_back(r);
        done(juce::Array<juce::File>{juce::File(path)});
    });
    Click(panel.GetExportButton());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Export");
    EXPECT_EQ(asked[0].patterns, "*");
    EXPECT_NE(asked[0].flags & juce::FileBrowserComponent::saveMode, 0);
    juce::StringArray lines;
    juce::File(path).readLines(lines);
    lines.removeEmptyStrings();
    EXPECT_EQ(lines.joinIntoString("|").toStdString(),
              "Cutoff : 0.100000, -0.100000, 0.200000, 0.000000|Reso : 0.200000, -0.200000, 0.400000, "
              "0.000000|Drive : 0.300000, -0.300000, 0.600000, 0.000000");

    // Overwrites the targets with 9, in 16 bytes for four floats, so the values found after the
    // import must have come from the file.
    for (int t = 0; t < 3; ++t)
        panel.SetParamIdData(static_cast<DUI::ParamId>(1 + t), Bytes({9, 9, 9, 9}).data(), 16, false);
    Writes();
    Click(panel.GetImportButton());
    EXPECT_EQ(asked.back().title, "Import");
    EXPECT_NE(asked.back().flags & juce::FileBrowserComponent::openMode, 0);
    EXPECT_EQ(Writes().size(), 3u);
    for (int t = 0; t < 3; ++t) {
        const float base = 0.1f * static_cast<float>(t + 1);
        const Floats expected{base, -base, 2 * base, 0.0f};
        // Text with six decimals is off by up to half of the last one, 0.0000005, which is the
        // tolerance here.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(Target(panel, t)[i], expected[i], 5e-7) << kTargets[t];
    }

    LogLines log;
    // Besides the two good lines and the three reported ones, Unknown and the selection itself are
    // no targets and pass without a skip message. A value that is no number drops its entire line:
    // Drive does not get the 0.5 that stands before abc.
    juce::File(path).replaceWithText("Reso : 0.5, -0.25\n"
                                     "no separator here\n"
                                     "Drive : \n"
                                     "Drive : 0.5, abc\n"
                                     "Unknown : 1, 2\n"
                                     "Dispersion_ParameterSelection : 1\n"
                                     "Cutoff : 0.75junk, 1e-1\n");
    // Skipped lines do not make the import fail; the missing file at the end does.
    EXPECT_TRUE(panel.ImportFrom(juce::File(path)));
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 2u) << "Reso and Cutoff only";
    // A line with fewer values than voices is written as it is, two floats instead of four. The
    // writes follow the file, so Reso comes before Cutoff.
    EXPECT_EQ(writes[0], (Floats{0.5f, -0.25f}));
    EXPECT_EQ(writes[1], (Floats{0.75f, 0.1f})) << "trailing characters ignored";
    int skipped = 0;
    for (const LogLines::Line& line : log.Lines())
        skipped += line.category == "gui" && line.message.find("skipped") != std::string::npos;
    EXPECT_EQ(skipped, 3) << "the line without separator, the empty values and the one that is no number";
    EXPECT_FALSE(panel.ImportFrom(juce::File(path + ".missing")));
}

} // namespace
