// The free piano roll's note model: construction checks, the stored blob
// (loading, writing, hostile blobs), scale snapping, the slots, MIDI import
// with its errors shown in the message popup, the hovered-note signal and
// the painting of the cells.
#include "FreePianoRollTestSupport.h"
#include "PaintProbe.h"

#include "dialogs/MessagePopup.h"
#include "widgets/pianorolls/FreePianoRollScale.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FreePianoRollScale;
using Ondrel::JuceOndrelLib::MessagePopup;

TEST(FreePianoRollModelTest, ConstructionChecks)
{
    const std::string data = "<multiple_params title='Data' param='Data'/>";
    struct Case {
        std::string attributes;
        std::size_t dataSize;
        std::string message;
    };
    const std::vector<Case> cases{
        {"rows-count='0'", 12292, "Number of rows should be between 1 and 128 to be a valid piano roll"},
        {"rows-count='129'", 12292, "Number of rows should be between 1 and 128 to be a valid piano roll"},
        {"min-midi-note='-1'", 12292, "Minimum midi note should positive or null"},
        {"rows-count='100' min-midi-note='29'", 12292, "Minimum midi note should be smaller than 128 - 100"},
        {"rows-count='100' min-midi-note='28'", 12292, "(no exception)"},
        {"track-max-length='-1'", 12292, "Track length note should positive or null"},
        {"", 100,
         "data param must be size of 12292 because you have specified 1024 notes, you can change it with the "
         "attribute 'nb-notes'."},
    };
    for (const Case& c : cases) {
        RollBench bench;
        bench.bench.mParameters[RollBench::kData].dataSize = c.dataSize;
        EXPECT_EQ(CExceptionMessage([&] { bench.MakeRoll(c.attributes, data); }), c.message) << c.attributes;
    }
    RollBench noData;
    EXPECT_NE(CExceptionMessage([&] { noData.MakeRoll("", "<multiple_params title='Scale' param='Scale'/>"); }),
              "(no exception)");
}

TEST(FreePianoRollModelTest, LoadingAndWritingTheBlob)
{
    RollBench bench;
    Roll& roll = bench.MakeRoll();
    bench.SetIndex(RollBench::kScale, 13); // 0 and 7: loading must not snap 64
    bench.LoadNotes({{1.0f, 2.0f, 62, 90, FreePianoRollNote::kSelected | FreePianoRollNote::kHighlighted, 3},
                     {4.5f, 1.0f, 64, 20, FreePianoRollNote::kHovered | 0x80}});
    ASSERT_EQ(roll.GetCommittedNotes().count, 2u);
    EXPECT_EQ(roll.GetCommittedNotes()[0].flags, FreePianoRollNote::kHighlighted);
    EXPECT_EQ(roll.GetCommittedNotes()[1].flags, FreePianoRollNote::kHovered | 0x80);
    EXPECT_EQ(roll.GetCommittedNotes()[1].pitch, 64);
    EXPECT_EQ(roll.GetCommittedNotes()[0].channel, 3);

    // A cursor placed, then an empty blob: no notes and both ranges cleared.
    bench.Press(7.2f, 0.5f);
    bench.Release(7.2f, 0.5f);
    EXPECT_EQ(roll.GetRange(), std::make_pair(7.0f, 7.0f));
    bench.LoadNotes({});
    EXPECT_EQ(roll.GetCommittedNotes().count, 0u);
    EXPECT_EQ(roll.GetRange(), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(roll.GetPreviewRange(), std::make_pair(0.0f, 0.0f));

    // Every write sends the whole blob; records past the count keep what an earlier write left.
    bench.LoadNotes({{0.0f, 1.0f, 60}, {2.0f, 1.0f, 62}, {4.0f, 1.0f, 64}});
    bench.SetIndex(RollBench::kScale, 0);
    ASSERT_EQ(bench.LastWrite().size(), 12292u);
    EXPECT_EQ(BlobCount(bench.LastWrite()), 3u);
    bench.roll->Transpose(-3); // leaves the rows: nothing moves, but the blob is written again
    bench.Key('a', juce::ModifierKeys::ctrlModifier);
    bench.Key(juce::KeyPress::deleteKey);
    const std::vector<char>& after = bench.LastWrite();
    EXPECT_EQ(BlobCount(after), 0u);
    EXPECT_EQ(BlobNote(after, 2).start, 4.0f);
    EXPECT_EQ(BlobNote(after, 2).pitch, 64);
}

TEST(FreePianoRollModelTest, HostileBlobsAreBounded)
{
    RollBench bench;
    Roll& roll = bench.MakeRoll();
    GuiLogRecorder log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bench.LoadNotes({{nan, 1.0f, 60}, {3.0f, -std::numeric_limits<float>::infinity(), 61}}, 5000);
    EXPECT_EQ(roll.GetCommittedNotes().count, 1024u);
    EXPECT_EQ(roll.GetCommittedNotes()[0].start, 0.0f);
    EXPECT_EQ(roll.GetCommittedNotes()[1].length, 0.0f);

    bench.Controller(RollBench::kData).SetDataFromHost(std::vector<char>(100, 1));
    roll.UpdateViewFromModel(RollBench::kData);
    EXPECT_EQ(roll.GetCommittedNotes().count, 1024u);
    EXPECT_EQ(log.CountGui("error", "ignored note data of 100 bytes"), 1u);

    roll.UpdateViewFromModel(77);
    EXPECT_EQ(log.CountGui("error", "Cannot find param id 77 on the parameter controller list (size:6)"), 1u);
}

TEST(FreePianoRollModelTest, ScaleSnapping)
{
    struct Case {
        int pitch, scale, mode, expected;
    };
    const std::vector<Case> cases{
        {61, 0, 0, 61}, {127, 0, 3, 127}, {0, 0, 1, 0},    // chromatic: every pitch is its own
        {64, 13, 0, 60}, {64, 13, 3, 67}, {64, 13, 1, 67}, // 0 and 7: down, up, nearer
        {61, 1, 2, 62}, {61, 1, 1, 60},                    // a tie: mode 2 up, mode 1 down
        {125, 13, 3, 127}, {1, 13, 0, 0},                  // the searches end at 127 and at 0
        {61, 18, 0, 61}, {61, -1, 0, 61},                  // an index outside the table is chromatic
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreePianoRollScale::Snap(c.pitch, c.scale, c.mode), c.expected)
            << c.pitch << " scale " << c.scale << " mode " << c.mode;

    RollBench bench;
    Roll& roll = bench.MakeRoll();
    bench.LoadNotes({{0.0f, 1.0f, 64}});
    bench.SetIndex(RollBench::kMode, 3);
    bench.SetIndex(RollBench::kScale, 13);
    EXPECT_EQ(roll.GetCommittedNotes()[0].pitch, 67);
    EXPECT_EQ(BlobNote(bench.LastWrite(), 0).pitch, 67);
    bench.SetIndex(RollBench::kScale, 0); // the placed pitch comes back
    EXPECT_EQ(roll.GetCommittedNotes()[0].pitch, 64);
}

TEST(FreePianoRollModelTest, Slots)
{
    RollBench bench;
    Roll& roll = bench.MakeRoll(); // rows 60..75
    bench.SetIndex(RollBench::kLength, 15);
    bench.LoadNotes({{0.0f, 1.0f, 60}, {2.0f, 1.0f, 74}});

    CallSlot<void(int)>(roll, "transpose", 2); // 74 + 2 leaves the rows
    EXPECT_EQ(Describe(roll.GetCommittedNotes()), "0.00/1.00@60 2.00/1.00@74");
    CallSlot<void(int)>(roll, "transpose", 1);
    EXPECT_EQ(Describe(roll.GetCommittedNotes()), "0.00/1.00@61 2.00/1.00@75");

    // Legato: nothing selected selects all; each note reaches the next, the last the track length.
    CallSlot<void()>(roll, "legato");
    EXPECT_EQ(Describe(roll.GetCommittedNotes()), "0.00/2.00@61* 2.00/14.00@75*");
    EXPECT_EQ(roll.GetRange(), std::make_pair(0.0f, 16.0f));

    // Apply scale: the snapped pitches become the placed ones.
    bench.SetIndex(RollBench::kScale, 13);
    EXPECT_EQ(Describe(roll.GetCommittedNotes()), "0.00/2.00@60* 2.00/14.00@72*");
    CallSlot<void()>(roll, "applyscale");
    bench.SetIndex(RollBench::kScale, 0);
    EXPECT_EQ(Describe(roll.GetCommittedNotes()), "0.00/2.00@60* 2.00/14.00@72*");

    // Duplicate with a selection copies it after the range.
    bench.LoadNotes({{1.0f, 1.0f, 60, 100}});
    bench.Press(1.5f, 0.5f);
    bench.Release(1.5f, 0.5f);
    CallSlot<void()>(roll, "duplicate");
    EXPECT_EQ(Describe(roll.GetCommittedNotes()), "1.00/1.00@60 2.00/1.00@60*");

    // Clear empties the roll but keeps the ranges.
    const auto range = roll.GetRange();
    CallSlot<void()>(roll, "clear");
    EXPECT_EQ(roll.GetCommittedNotes().count, 0u);
    EXPECT_EQ(roll.GetRange(), range);
    EXPECT_EQ(BlobCount(bench.LastWrite()), 0u);
    EXPECT_EQ(BlobNote(bench.LastWrite(), 1).start, 2.0f);
}

// A type-1 MIDI file of one track with the notes (start and end in quarter notes).
std::string WriteMidi(const juce::File& folder, const std::string& name, const std::vector<TestNote>& notes,
                      short timeFormat = 96)
{
    juce::MidiMessageSequence track;
    for (const TestNote& n : notes) {
        const int ticks = timeFormat > 0 ? timeFormat : 96;
        track.addEvent(juce::MidiMessage::noteOn(2, n.pitch, static_cast<juce::uint8>(n.velocity)), n.start * ticks);
        track.addEvent(juce::MidiMessage::noteOff(2, n.pitch), (n.start + n.length) * ticks);
    }
    track.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote(96);
    if (timeFormat < 0)
        file.setSmpteTimeFormat(25, 40);
    file.addTrack(track);
    const juce::File out = folder.getChildFile(name);
    juce::FileOutputStream stream(out);
    file.writeTo(stream);
    return out.getFullPathName().toStdString();
}

TEST(FreePianoRollModelTest, MidiImport)
{
    RollBench bench;
    Roll& roll = bench.MakeRoll(); // rows 60..75, 32 steps
    const juce::File folder(bench.bench.Resources().Path());

    // An octave below the rows: shifted up by whole octaves; the note ending at 32 is skipped.
    roll.LoadMidiFile(WriteMidi(folder, "low.mid", {{0.0f, 1.0f, 40, 90}, {1.5f, 0.5f, 47, 70}, {31.0f, 1.0f, 50}}));
    EXPECT_EQ(Describe(roll.GetCommittedNotes()), "0.00/1.00@64 1.50/0.50@71");
    EXPECT_EQ(roll.GetCommittedNotes()[0].channel, 2);
    EXPECT_EQ(roll.GetCommittedNotes()[0].velocity, 90);
    EXPECT_EQ(BlobNote(bench.LastWrite(), 1).pitch, 71);

    // Wider than the rows: left where it is.
    roll.LoadMidiFile(WriteMidi(folder, "wide.mid", {{0.0f, 1.0f, 40}, {1.0f, 1.0f, 70}}));
    EXPECT_EQ(Describe(roll.GetCommittedNotes()), "0.00/1.00@40 1.00/1.00@70");

    // Errors: shown in the popup, the notes kept.
    MessagePopup& popup = bench.bench.Get<MessagePopup>("MessagePopup");
    struct Case {
        std::string path;
        std::string suffix;
    };
    const std::string notMidi = bench.bench.Resources().Write("text.mid", "hello");
    const std::vector<Case> cases{
        {folder.getChildFile("none.mid").getFullPathName().toStdString(), ". The file may be missing."},
        {folder.getFullPathName().toStdString(), ". The file may be missing."},
        {"", ". The file may be missing."},
        {notMidi, ". The file is not a valid MIDI file."},
        {WriteMidi(folder, "smpte.mid", {{0.0f, 1.0f, 62}}, -1), ". The file is not a valid MIDI file."},
    };
    for (const Case& c : cases) {
        popup.setVisible(false);
        roll.LoadMidiFile(c.path);
        EXPECT_TRUE(popup.isVisible()) << c.path;
        EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Error");
        EXPECT_EQ(popup.GetMessageComponent()->GetText(),
                  "An error occurred when trying to open the file " + c.path + c.suffix);
        EXPECT_EQ(Describe(roll.GetCommittedNotes()), "0.00/1.00@40 1.00/1.00@70");
    }

    RollBench noPopup;
    Roll& alone = noPopup.MakeRoll("rows-count='16' min-midi-note='60'", RollBench::kAllRoles, "");
    alone.LoadMidiFile("/nowhere/none.mid"); // nothing to show it in
    EXPECT_EQ(alone.GetCommittedNotes().count, 0u);
}

TEST(FreePianoRollModelTest, HoveredNoteSignalOnlyOnceAsked)
{
    RollBench bench;
    Roll& roll = bench.MakeRoll();
    bench.LoadNotes({{1.0f, 2.0f, 63}});
    std::vector<int> heard;
    roll.mouseMove(RollEvent(roll, 15.0f, RollBench::At(roll, 1.5f, 3.5f).y, {}));
    DUI::SignalInfo info;
    ASSERT_TRUE(roll.GetSignal("HoveredNote", info));
    auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(int)>*>(info.value);
    boost::signals2::scoped_connection connection = signal->connect([&](int pitch) { heard.push_back(pitch); });
    roll.mouseMove(RollEvent(roll, 15.0f, RollBench::At(roll, 1.5f, 3.5f).y, {}));
    roll.mouseExit(RollEvent(roll, 500.0f, 5.0f, {}));
    EXPECT_EQ(heard, (std::vector<int>{63, -1}));
}

TEST(FreePianoRollModelTest, CellsOnlyFromFourSteps)
{
    for (int steps : {3, 4}) {
        RollBench bench;
        Roll& roll = bench.MakeRoll("rows-count='4' min-midi-note='60' track-max-length='" + std::to_string(steps) +
                                    "' lines-color='ff0000ff' col-inactive-color='ff00ff00' cursor-color='ffff0000'");
        bench.SetIndex(RollBench::kLength, steps - 1);
        PaintProbe probe(roll.getWidth(), roll.getHeight(), juce::Colours::transparentBlack,
                         "steps" + std::to_string(steps));
        probe.PaintComponent(roll);
        // Inside a cell of the row of 63 (a black key): no fill at 3 steps, the darkened dark band at 4.
        const juce::Colour cell = probe.At(5, 5);
        if (steps == 3)
            EXPECT_EQ(cell, juce::Colours::transparentBlack);
        else
            EXPECT_EQ(cell, juce::Colour(0x3f, 0x3f, 0x3f)) << cell.toDisplayString(true);
        EXPECT_EQ(probe.At(10, 5), juce::Colours::blue); // the grid line of step 1
        EXPECT_EQ(probe.At(5, 10), juce::Colours::blue); // the row line
    }
}

} // namespace
