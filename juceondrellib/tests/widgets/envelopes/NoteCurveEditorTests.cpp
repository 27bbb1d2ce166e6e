// The note curve editor over fake parameters: its record (repairs of bad counts, the whole record
// on every edit), the note table written for the engine, the octave grid and the fading columns
// of played notes.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "widgets/envelopes/NoteCurveEditor.h"

#include <cstring>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DraggablePoint;
using Ondrel::JuceOndrelLib::NoteCurveEditor;

// 254 is twice 127, so note n lies at x = 2n: note 66 is at x = 132, and an octave step of 12
// notes is 24 pixels.
constexpr int kW = 254; // octave lines on whole pixels: 24, 48, ...
constexpr int kH = 200;

// Copies the record's raw object bytes, the form in which the curve parameter holds it. This
// requires Record to stay trivially copyable.
std::vector<char> Bytes(const NoteCurveEditor::Record& record)
{
    std::vector<char> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// The inverse of Bytes. The copied length is the smaller of the two sizes, so a short vector is
// not read past its end and the remaining fields keep what the record was constructed with. The
// tests assert the stored size before relying on the result.
NoteCurveEditor::Record FromBytes(const std::vector<char>& bytes)
{
    NoteCurveEditor::Record record;
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    return record;
}

// Three points: (0, top), (0.5, 0.5), (1, bottom); straight segments.
NoteCurveEditor::Record ThreePoints()
{
    NoteCurveEditor::Record record;
    record.count = 3;
    record.time[0] = 0.0f;
    record.time[1] = 0.5f;
    record.time[2] = 1.0f;
    // Levels grow downwards: 0 is the top edge. The note table runs the other way, as 1 - y /
    // height, so a low level gives a high table value.
    record.level[0] = 0.0f;
    record.level[1] = 0.5f;
    record.level[2] = 1.0f;
    return record;
}

class NoteBench : public ButtonBench {
public:
    // The order of the pushes fixes the ids the tests use: notes 0 to 127, the curve record 128,
    // the note table 129. With tables = 0 the list ends at the record.
    explicit NoteBench(const NoteCurveEditor::Record& record, int tables = 1)
    {
        for (int n = 0; n < NoteCurveEditor::kNotes; ++n)
            mParameters.push_back(FakeParameter{"n" + std::to_string(n)});
        FakeParameter curve{"curve"};
        curve.data = Bytes(record);
        mParameters.push_back(curve);
        for (int t = 0; t < tables; ++t) {
            FakeParameter table{"table"};
            // 512 bytes hold 128 floats of 4 bytes, one for each note.
            table.data.assign(512, 0);
            mParameters.push_back(table);
        }
    }
    std::string Xml(const std::string& attributes) const
    {
        std::string xml = "<notecurveeditor title='N' x='0' y='0' w='" + std::to_string(kW) + "' h='" +
                          std::to_string(kH) + "' segment-color='FF30A0FF' text-color='FFFFFFFF' draw-glow='0' draw-alpha='0' max-points='32' " +
                          attributes + ">";
        for (const FakeParameter& p : mParameters)
            xml += "<multiple_params param='" + p.name + "' title='" + p.name + "'/>";
        return xml + "</notecurveeditor>";
    }
    // Builds the view and throws the builder's error on failure, so a test stops there instead of
    // going on without an editor. The reference is valid while the bench lives.
    NoteCurveEditor& Editor(const std::string& attributes = "")
    {
        if (!Build(Xml(attributes)))
            throw std::runtime_error(Error());
        return Get<NoteCurveEditor>("N");
    }
    // The data last written to a parameter (empty when none).
    std::vector<char> LastData(int id)
    {
        // Searching from the back finds the newest write when a parameter was written more than
        // once.
        for (auto it = Calls().data.rbegin(); it != Calls().data.rend(); ++it)
            if (it->first == id)
                return it->second;
        return {};
    }
};

} // namespace

TEST(NoteCurveEditor, StoredCountsOutsideTheRecordAreRepaired)
{
    struct Case {
        int stored;
        int loaded;
        bool logged;
    };
    // Zero and negative counts become 2 and are logged, 40 is cut to the 32 of max-points without
    // a log line, and 5 is within range and stays.
    for (const Case& c : std::vector<Case>{{0, 2, true}, {-7, 2, true}, {40, 32, false}, {5, 5, false}}) {
        NoteCurveEditor::Record record = ThreePoints();
        record.count = c.stored;
        NoteBench bench(record);
        // The log capture has to stand before Editor(), because the record is loaded and repaired
        // during the build.
        LogLines log({"preset"});
        NoteCurveEditor& editor = bench.Editor();
        EXPECT_EQ(editor.GetPointCount(), c.loaded) << c.stored;
        const std::vector<char> written = bench.LastData(128);
        if (c.loaded != c.stored) {
            ASSERT_EQ(written.size(), 384u) << "the repaired record is stored back";
            EXPECT_EQ(FromBytes(written).count, c.loaded);
        }
        // The empty check comes first because Lines()[0] needs at least one line. Just the first
        // captured line is compared, with its category.
        const bool logged = !log.Lines().empty() && log.Lines()[0].message.find("Note curve editor : corrupted preset data") != std::string::npos &&
                            log.Lines()[0].category == "preset";
        EXPECT_EQ(logged, c.logged) << log.Dump();
    }
}

TEST(NoteCurveEditor, ParameterCountDependsOnTheNoteTable)
{
    // With no table there are 129 parameters, one short of what the default settings need. The
    // same list is accepted below once send-to-processor is 0.
    NoteBench tooFew(ThreePoints(), 0);
    EXPECT_FALSE(tooFew.Build(tooFew.Xml("")));
    EXPECT_NE(tooFew.Error().find("Note curve editor - Wrong number of parameters"), std::string::npos) << tooFew.Error();

    NoteBench local(ThreePoints(), 0);
    NoteCurveEditor& editor = local.Editor("send-to-processor='0'");
    EXPECT_FALSE(editor.IsSendingToProcessor());
    editor.SendPointsFrom(0);
    // Nothing was cleared after the build, so a record written while loading would also count
    // here.
    ASSERT_EQ(local.Calls().data.size(), 1u); // the record only
    EXPECT_EQ(local.Calls().data[0].first, 128);
}

TEST(NoteCurveEditor, NoteTableFollowsTheCurveAndEveryEditWritesTheWholeRecord)
{
    NoteBench bench(ThreePoints());
    NoteCurveEditor& editor = bench.Editor();
    const std::array<float, NoteCurveEditor::kNotes> table = editor.ComputeNoteTable();
    // From the last point's centre on (the right edge): 1.
    EXPECT_EQ(table[127], 1.0f);
    // Straight segments are sampled linearly between the point centres.
    const juce::Point<int> a = editor.GetPoint(0).getBounds().getCentre(), b = editor.GetPoint(1).getBounds().getCentre();
    // These notes sample x = 0, 20, 60 and 120, all left of the middle point at half the width
    // (127), so the one line from a to b covers them.
    for (int n : {0, 10, 30, 60}) {
        // The inner cast drops the fraction because the table is sampled at whole pixels. The
        // constant is about 1 / 127: note 30 gives 254 * 30 / 127 = 60.
        const float x = static_cast<float>(static_cast<int>(kW * n * 0.007874016f));
        const float g = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        EXPECT_NEAR(table[static_cast<std::size_t>(n)], 1.0f - g / kH, 1e-5f) << n;
    }

    // Clears the earlier writes, so that LastData can find only what the edit below sends.
    bench.Calls().data.clear();
    DraggablePoint& middle = editor.GetPoint(1);
    // The drag is preceded by its press, as in real use, with the point's own centre as the
    // position.
    editor.OnPointPressed(&middle, 1, middle.getBounds().getCentre(), MouseAt(editor));
    editor.OnPointDragged(&middle, 1, {100, 150}, MouseAt(editor));
    const std::vector<char> stored = bench.LastData(128);
    ASSERT_EQ(stored.size(), 384u);
    const NoteCurveEditor::Record record = FromBytes(stored);
    EXPECT_EQ(record.count, 3);
    // The new time is the x of the drag over the width: 100 / 254 = 0.394. The count and the
    // untouched last point are checked as well, since an edit stores the record as a whole.
    EXPECT_NEAR(record.time[1], 100.0f / kW, 1e-5f);
    EXPECT_EQ(record.time[2], 1.0f);
    const std::vector<char> written = bench.LastData(129);
    ASSERT_EQ(written.size(), 512u);
    std::array<float, NoteCurveEditor::kNotes> sent{};
    std::memcpy(sent.data(), written.data(), written.size());
    // The table is recomputed after the drag and compared exactly: the bytes sent must be those of
    // the curve as it is now.
    EXPECT_EQ(sent, editor.ComputeNoteTable());
}

TEST(NoteCurveEditor, OctaveGridLabelsAndFadingColumns)
{
    NoteBench bench(ThreePoints());
    NoteCurveEditor& editor = bench.Editor();
    auto& note66 = dynamic_cast<FakeController&>(editor.GetParameterController(66));
    note66.SetValueFromHost(1.0f);
    // The fake controller takes the value, and this call tells the editor about it. That sets the
    // note's counter to 20 and starts the 60 ms timer, so a column fades in about 1.2 seconds.
    editor.UpdateViewFromModel(66);
    EXPECT_EQ(editor.GetFadeCounter(66), 20);
    EXPECT_TRUE(editor.isTimerRunning());
    EXPECT_EQ(editor.getTimerInterval(), 60);

    PaintProbe probe(kW, kH, juce::Colours::black);
    probe.PaintComponent(editor);
    probe.Save("fresh");
    // Octave lines at notes 12 ... 120 (x = 24 ... 240), dashed.
    for (int t = 12; t <= 120; t += 12) {
        const int x = t * 2;
        int lit = 0;
        // The top 40 rows stay clear of the label band, which starts at y = 174. A solid line
        // would light all 40 and a missing one none; a dashed line falls between 15 and 25.
        for (int y = 0; y < 40; ++y)
            lit += probe.At(x, y).getBlue() > 60 ? 1 : 0;
        EXPECT_GE(lit, 15) << t;
        EXPECT_LE(lit, 25) << t;
    }
    // The played note's column: full strength at its x (132) over the whole height.
    EXPECT_TRUE(NearColour(probe.At(132, 190), juce::Colour(0xFF30A0FF), 2)) << probe.At(132, 190).toString();
    // Labels sit in the band at 87 % of the height; "C-2" on the left.
    int labelPixels = 0;
    // The band starts at 0.87 * 200 = 174 and 16 rows are scanned, up to y = 189. The column
    // samples at y = 190 lie just below it.
    for (int y = static_cast<int>(0.87f * kH); y < static_cast<int>(0.87f * kH) + 16; ++y)
        for (int x = 2; x < 18; ++x)
            labelPixels += probe.At(x, y).getBrightness() > 0.3f ? 1 : 0;
    EXPECT_GT(labelPixels, 10);

    // The timer callback is called directly, so the test does not wait: 15 ticks take the counter
    // from 20 to 5.
    for (int tick = 0; tick < 15; ++tick)
        editor.OnFadeTimer();
    EXPECT_EQ(editor.GetFadeCounter(66), 5);
    // A new black canvas is needed, since painting over the first would mix with the full column.
    // The factor is 0.25 squared = 0.0625, and 0.0625 * 255 is about 16 in blue.
    PaintProbe faded(kW, kH, juce::Colours::black);
    faded.PaintComponent(editor);
    // c = 5: (5 * 0.01 * 5)^2 of full strength at the column's centre.
    EXPECT_NEAR(faded.At(132, 190).getBlue(), 16, 2);
    // Five more ticks bring the counter to 0, where the timer must stop because no column is left
    // to fade.
    for (int tick = 0; tick < 5; ++tick)
        editor.OnFadeTimer();
    EXPECT_EQ(editor.GetFadeCounter(66), 0);
    EXPECT_FALSE(editor.isTimerRunning());
}
