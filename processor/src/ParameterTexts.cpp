/*
 * Turns a parameter's stored value into display text. A table with one Row per parameter index,
 * built on first use, says which form the text takes and which curve, second parameter or fixed
 * strings go into it. Format reads the value from the state block, evaluates the row's curve if it
 * has one and writes the result through Writer. Rows marked kSpecial go on to FormatSpecial, which
 * may read further slots of the same block, because some texts depend on several parameters. The
 * block is only read, and the table is the one thing kept between calls.
 */
#include "ParameterTexts.h"

#include "ParameterCurves.h"
#include "ParameterTable.h"
#include "StateBlockLayout.h"
#include "modules/envelopes/EnvelopeFollower.h"
#include "modules/envelopes/EnvelopeGenerator.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace Ondrel::Processor {

namespace {

// How a parameter's text is made.
enum class Form : uint8_t {
    // The form of a default Row, so an index that BuildTable leaves out gets no text.
    kNone,
    kValue,       // "%.2f" of the stored value
    kCurve,       // "%.2f" of the curve
    kCurveFine,   // "%.4f" of the curve
    kHertz,       // "%.2f Hz" of the curve
    kTime,        // the engine's time from the curve (ms), shown in s from one second on
    kTempoOrHertz, // tempo text while `other` is on (or off, when inverted), else "%.2f Hz"
    kTempoOrMs,   // tempo text while `other` is on, else "%.2f ms"
    kSwitch,      // texts[0] when on, texts[1] when off
    kThree,       // texts[0..2] below 1/3, below 2/3, above
    kFive,        // texts[0..4] below 0.2, 0.4, 0.6, 0.8, above
    kSpecial,     // formatted by its own code
};

// BuildTable fills rows by position (form, curve, other, inverted), so the order of the first four
// fields matters. A row owns nothing: the curves are global objects and the texts are string
// literals, which makes copying one row to many indices harmless.
struct Row {
    Form form = Form::kNone;
    const ValueCurve* curve = nullptr;
    int32_t other = -1;    // the parameter a text depends on
    bool inverted = false; // kTempoOrHertz: tempo text while `other` is off
    const char* texts[5] = {};
    float (*engineTime)(float) = nullptr; // kTime: the time the engine runs with, from the curve
};

// A time text names the time the engine runs with.
Row Time(const ValueCurve& curve, float (*engineTime)(float))
{
    // The curve gives the knob's time and engineTime converts it to the one that is shown; Format
    // calls it without a null check, so a kTime row has to be made here.
    Row r{Form::kTime, &curve};
    r.engineTime = engineTime;
    return r;
}

// For a curve whose value is already the time to show.
float SameTime(float ms) { return ms; }

// One row for each index 0..282; Format rejects larger indices before it looks into the table.
constexpr int32_t kRows = ParameterTexts::kLastWithText + 1;
using Table = std::array<Row, kRows>;

// Gives the same row to scattered indices. They are not range-checked, so each must be below
// kRows; a later fill of the same index replaces the earlier row.
void Fill(Table& t, std::initializer_list<int32_t> indices, const Row& row)
{
    for (int32_t i : indices)
        t[static_cast<size_t>(i)] = row;
}

// Both ends are included: 93 to 107 fills fifteen rows.
void FillRange(Table& t, int32_t first, int32_t last, const Row& row)
{
    for (int32_t i = first; i <= last; ++i)
        t[static_cast<size_t>(i)] = row;
}

// The first text belongs to a stored value of 0.5 or more, the second to anything below.
Row Switch(const char* on, const char* off)
{
    Row r{Form::kSwitch};
    r.texts[0] = on;
    r.texts[1] = off;
    return r;
}

// The texts go from the lowest third of the knob to the highest: a stored 0.5 shows the middle
// one.
Row Three(const char* low, const char* middle, const char* high)
{
    Row r{Form::kThree};
    r.texts[0] = low;
    r.texts[1] = middle;
    r.texts[2] = high;
    return r;
}

// Each text covers a fifth of the range, lowest first. A value on a border belongs to the upper
// fifth, so 0.2f already picks the second text.
Row Five(const char* a, const char* b, const char* c, const char* d, const char* e)
{
    Row r{Form::kFive};
    r.texts[0] = a;
    r.texts[1] = b;
    r.texts[2] = c;
    r.texts[3] = d;
    r.texts[4] = e;
    return r;
}

Table BuildTable()
{
    using namespace Curves;
    // Every row starts as kNone; the assignments below only add the parameters that have a text.
    Table t{};
    const Row special{Form::kSpecial};
    Fill(t, {0, 8, 16}, Row{Form::kCurve, &PulseWidth});
    Fill(t, {1, 9, 17, 117, 2, 10, 18, 33, 24, 25, 26, 27, 48, 54, 58, 59, 60, 61, 92, 109, 111, 114, 177, 253},
        special);
    FillRange(t, 93, 107, special);
    for (auto [first, last] : std::initializer_list<std::pair<int32_t, int32_t>>{{3, 7}, {11, 15}, {19, 23}, {28, 32}, {42, 47}})
        FillRange(t, first, last, Row{Form::kCurve, &Amount});
    Fill(t, {34, 35, 49, 50, 52, 53, 113}, Row{Form::kCurve, &Amount});
    // Attack, decay and release each go through the envelope's own conversion, so the text follows
    // if the envelope's time constants change.
    Fill(t, {36, 40}, Time(Attack, &Envelope::AttackTimeConstant));
    t[37] = Time(Decay, &Envelope::DecayTimeConstant);
    Fill(t, {39, 41}, Time(Decay, &Envelope::ReleaseTimeConstant));
    t[51] = Time(Lag, &EnvelopeFollower::TimeConstantMs);
    t[84] = Time(DelayTime, &SameTime); // the vibrato waits this long after the voice starts
    Fill(t, {38, 55, 56, 83, 87, 89, 90, 112, 171}, Row{Form::kValue});
    FillRange(t, 62, 65, Row{Form::kValue});
    FillRange(t, 74, 77, Row{Form::kValue});
    FillRange(t, 66, 73, Row{Form::kCurve, &Bipolar});
    t[110] = Row{Form::kCurve, &Bipolar};
    // Switch 142 reads "free" when on, the reverse of 138, 141 and 165, so this row is inverted:
    // the tempo text appears while 142 is below 0.5.
    t[57] = Row{Form::kTempoOrHertz, &Rate, 142, true};
    // Rates 78..81 pair with the sync switches 143..146 in the same order.
    for (int32_t k = 0; k < 4; ++k)
        t[static_cast<size_t>(78 + k)] = Row{Form::kTempoOrHertz, &Rate, 143 + k};
    t[82] = Row{Form::kTempoOrHertz, &Rate, 141};
    t[108] = Row{Form::kTempoOrHertz, &Rate, 165};
    t[85] = Row{Form::kCurveFine, &Amount};
    t[86] = Row{Form::kHertz, &LowFrequency};
    Fill(t, {88, 91}, Row{Form::kCurve, &Mix});
    Fill(t, {136, 137}, Row{Form::kTempoOrMs, &DelayTime, 138});
    t[115] = Row{Form::kSpecial};
    t[116] = Row{Form::kSpecial};
    // FormatSpecial reads these same three selectors to decide how the tuning knobs 2, 10 and 18
    // are shown.
    Fill(t, {118, 120, 122}, Five("Low : 0.3 - 30 Hz", "2 octaves below", "1 octave below", "Tuned", "1 octaves above"));
    t[119] = Switch("Synchro 2 -> 1", "Synchro Off");
    t[124] = Five("Notch 12dB", "Band Pass 12 dB", "High Pass 12 dB", "Low Pass 12 dB", "Low Pass 24 dB");
    t[125] = Switch("S&H Trigg", "KeyBoard Trigg");
    t[126] = Switch("KeyBoard Trigg", "S&H Trigg");
    t[129] = Switch("Link 3-4 -> 1-2", "Off");
    t[130] = Switch("Link 5-6 -> 3-4", "Off");
    t[131] = Switch("Link 7-8 -> 5-6", "Off");
    Fill(t, {138, 141, 165}, Switch("Midi Sync", "free"));
    // The texts are swapped against the switches above, to match the inverted row 57.
    t[142] = Switch("free", "Midi Sync");
    FillRange(t, 147, 162, Three("Bus 3 (reset/skip function)", "Bus 2", "Bus 1"));
    t[163] = Switch("8/2", "16/1");
    t[164] = Switch("Random", "Sequential");
    Fill(t, {168, 174, 176, 280, 281, 282}, Switch("On", "Off"));
    t[169] = Three("Reset", "Off", "Skip");
    t[170] = Switch("Gate", "Trigger");
    t[172] = Switch("Off", "Keyboard Hold");
    t[175] = Switch("Retrigg", "Legato");
    t[255] = Three("On", "Off", "Keyb Gate");
    return t;
}

const Table& Rows()
{
    // Built by the first call; the language makes this initialisation run once even with several
    // threads, and afterwards the table is only read.
    static const Table table = BuildTable();
    return table;
}

constexpr int32_t kRangeOscillator1 = 118; // RANGE_OSC2, RANGE_OSC3 follow two apart
constexpr int32_t kInFm1Filter = 198;
constexpr int32_t kTypeFilter = 124;
constexpr int32_t kFineTuneFilter = 24;
constexpr int32_t kCoarseTuneFilter = 25;
constexpr int32_t kSynchroSequencer = 165;
constexpr int32_t kFirstStepValue = 92;
constexpr int32_t kLastStepValue = 107;

// Writes with the C library's formatting into the caller's text.
class Writer {
public:
    // Keeps the caller's pointer without copying, so the text buffer must outlive the writer.
    Writer(char* text, size_t size)
        : mText(text)
        , mSize(size)
    {
    }
    template <typename... Args>
    void operator()(const char* format, Args... args)
    {
        // snprintf cuts a long text to mSize - 1 characters and still terminates it, which needs a
        // size above zero; Format checks that first. Each call starts again at the beginning of
        // the text, so a second call would replace the first.
        std::snprintf(mText, mSize, format, args...);
    }

private:
    char* mText;
    size_t mSize;
};

// Shows the division as a factor: -4 gives "Tempo/4.0", 1 gives "Tempo" and 3 gives "Tempo*3.0".
// It takes the stored knob value, not the value of the row's curve.
void TempoText(Writer& write, float knob)
{
    const int64_t d = TempoDivision(knob);
    if (d < 0)
        write("Tempo/%.1f", static_cast<double>(-d));
    else if (d == 1)
        write("Tempo");
    else
        write("Tempo*%.1f", static_cast<double>(d));
}

void TimeText(Writer& write, float ms)
{
    // 1500 ms becomes "1.50 s", while 250 ms stays "250.0 ms".
    if (ms >= 1000.0f)
        write("%.2f s", static_cast<double>(ms / 1000.0f));
    else
        write("%.1f ms", static_cast<double>(ms));
}

// The amount of the sequencer's clock modulation: with the sequencer
// synchronised the factor it snaps to, else the amount and the factor it
// moves toward (two equal signs on a snapped position).
void SequencerFmText(Writer& write, float a, bool synchronised)
{
    const double x = a;
    if (synchronised) {
        struct Step {
            float below;
            const char* text;
        };
        // Upper limits in rising order; the first one above the amount wins. An amount of 0.2
        // passes 0.0833 and stops at 0.215, giving "Frequency * 2"; from 0.583 on, no step matches
        // and the factor is 16.
        static constexpr Step kSteps[] = {{0.0833f, "No Modulation"}, {0.215f, "Frequency * 2"},
            {0.2987f, "Frequency * 3"}, {0.3804f, "Frequency * 4"}, {0.4654f, "Frequency * 6"},
            {0.583f, "Frequency * 8"}};
        for (const Step& s : kSteps) {
            if (a < s.below) {
                write("%s", s.text);
                return;
            }
        }
        write("Frequency * 16");
        return;
    }
    struct Window {
        float low, high; // snapped strictly inside
        const char* toward;
        const char* snapped;
    };
    // The windows must stay in rising order, because the loop takes an amount at or below a
    // window's low edge as lying before it. An amount of 0.3 is past the second window and below
    // the third, so it reads "0.3000 ( --> Frequency * 4)"; 0.33 lies inside the third and gets
    // the equal signs. Each format string takes exactly one double.
    static constexpr Window kWindows[] = {
        {0.16166668f, 0.17166667f, "%.4f ( --> Frequency * 2 )", "%.4f ( ==  Frequency * 2)"},
        {0.25916f, 0.26916f, "%.4f ( -->  Frequency * 3)", "%.4f ( ==  Frequency * 3)"},
        {0.32833335f, 0.33833334f, "%.4f ( --> Frequency * 4)", "%.4f ( ==  Frequency * 4)"},
        {0.425827f, 0.435827f, "%.4f ( -->  Frequency * 6)", "%.4f ( ==  Frequency * 6)"},
        {0.495f, 0.505f, "%.4f ( --> Frequency * 8)", "%.4f ( ==  Frequency * 8)"},
        {0.6616667f, 0.6716667f, "%.4f ( --> Frequency * 16)", "%.4f ( ==  Frequency * 16)"},
    };
    for (const Window& w : kWindows) {
        if (a <= w.low) {
            write(w.toward, x);
            return;
        }
        if (a < w.high) {
            write(w.snapped, x);
            return;
        }
    }
    // Beyond the last window there is no further factor to move toward.
    write("%.4f", x);
}

void FormatSpecial(int32_t index, float s, const uint8_t* block, Writer& write)
{
    using namespace Curves;
    // Reads any other parameter's stored value from the same block.
    auto stored = [block](int32_t parameter) { return StateBlockLayout::ReadSlot(block, parameter); };
    if (index >= kFirstStepValue && index <= kLastStepValue) {
        // Maps 0..1 to -24..+24 semitones: 0.5 gives exactly 0 and 0.75 gives "+12.00 semitones".
        // Zero and plus or minus one have their own branches for the sign and the singular.
        const float t = 48.0f * s - 24.0f;
        if (t == 0.0f)
            write("0 semitones");
        else if (t == 1.0f || t == -1.0f)
            write("%+.2f semitone", static_cast<double>(t));
        else
            write("%+.2f semitones", static_cast<double>(t));
        return;
    }
    switch (index) {
    case 1:
    case 9:
    case 17:
    case 117:
        write("%+.2f %%", 1200.0 * std::log2(static_cast<double>(FineTune(s))));
        return;
    case 2:
    case 10:
    case 18: {
        // Integer division numbers the knobs 2, 10 and 18 as 0, 1 and 2, which leads to the range
        // selectors 118, 120 and 122.
        const int32_t range = kRangeOscillator1 + 2 * (index / 8);
        if (stored(range) < 1.0f / 6.0f) {
            write("%.4f Hz", static_cast<double>(LowFrequency(s)));
            return;
        }
        // Truncates to a whole step, 24 being the centre: 0.25 gives 12 and so "-12 Semitones".
        const long b = static_cast<long>(48.0f * s);
        if (b == 23)
            write("-1 Semitone");
        else if (b == 25)
            write("+1 Semitone");
        else if (b == 24)
            write("0 Semitones");
        else
            write("%+ld Semitones", b - 24);
        return;
    }
    case 33: {
        const float a = Amount(s);
        // The amount counts ninefold while the filter's input slot holds -1, the stored form of
        // the normalled connection. The exact comparison works because that value is stored and
        // read back unchanged.
        write("%.2f", static_cast<double>(stored(kInFm1Filter) == -1.0f ? 9.0f * a : a));
        return;
    }
    case 24:
    case 25:
        // Both tuning knobs show the one resulting frequency, so both are read from the block and
        // s is not used; turning either changes both texts.
        write("%.0f Hz", static_cast<double>(FineTune(stored(kFineTuneFilter)) * Cutoff(stored(kCoarseTuneFilter))));
        return;
    case 26: {
        // 0.8 is where selector 124 reaches its fifth text, the 24 dB low pass, which has its own
        // resonance curve.
        const float r = stored(kTypeFilter) >= 0.8f ? SteepResonance(s) : Resonance(s);
        write("%.2f", static_cast<double>(0.05f * r));
        return;
    }
    case 27: {
        const double n = Notch(s);
        // The mark depends on the knob position near the centre, not on the curve's value. Both
        // formats take the same single double.
        write(s > 0.495f && s < 0.505f ? "%.2f (Notch)" : "%.2f", n);
        return;
    }
    case 48: {
        // The two sides add up to 1: a curve value of 0.25 reads "Left:0.75 Right:0.25".
        const float p = Linear(s);
        write("Left:%.2f Right:%.2f", static_cast<double>(1.0f - p), static_cast<double>(p));
        return;
    }
    case 54:
        if (s < 0.25f)
            write("Low Freq.Noise: %.2f", static_cast<double>(s));
        else if (s > 0.25f && s < 0.5f)
            write("    Pink Noise: %.2f", static_cast<double>(s));
        else
            write("   White Noise: %.2f", static_cast<double>(s));
        return;
    case 58:
    case 59:
    case 60:
    case 61: {
        static constexpr const char* kFormats[] = {"In 1: %.0f %%, In 2: %.0f %%", "In 3: %.0f %%, In 4: %.0f %%",
            "In 5: %.0f %%, In 6: %.0f %%", "In 7: %.0f %%, In 8: %.0f %%"};
        const float m = 100.0f * s;
        // index - 58 picks the input pair, so the case labels and kFormats must stay in step. A
        // stored 0.25 at index 58 gives "In 1: 75 %, In 2: 25 %".
        write(kFormats[index - 58], static_cast<double>(100.0f - m), static_cast<double>(m));
        return;
    }
    case 109:
        // The same switch 165 decides between tempo and Hz in the text of rate 108.
        SequencerFmText(write, Amount(s), stored(kSynchroSequencer) >= 0.5f);
        return;
    case 111:
        // In float, as the value is held: 100 x 0.4f is 40, not a hair above.
        write("%.0f %%", static_cast<double>(std::ceil(100.0f * SequencerWidth(s))));
        return;
    case 114:
        // Maps 0..1 to -1..+1, so the centre shows 0.000.
        write("%.3f", static_cast<double>(2.0f * s - 1.0f));
        return;
    case 115:
        write("%.4f", static_cast<double>(s));
        return;
    case 116:
        write("%.2f dB", static_cast<double>(Volume(s)));
        return;
    case 177: {
        // Steps 0..47 stand for 1..48 semitones. A step with remainder 11 completes an octave:
        // 0.25 gives 11 and "1 Octave", 0.5 gives 23 and "2 Octaves", 1.0 gives 47 and "4
        // Octaves".
        const long b = static_cast<long>(47.0f * s);
        static constexpr const char* kOctaves[] = {"1 Octave", "2 Octaves", "3 Octaves", "4 Octaves"};
        if (b == 0)
            write("1 Semitone");
        else if (b % 12 == 11 && b <= 47)
            write("%s", kOctaves[b / 12]);
        else
            write("%ld Semitones", b + 1);
        return;
    }
    case 253:
        if (s < kOneThird)
            write("Polyphonic");
        else if (s < kTwoThirds) {
            const float voiceIndex = stored(ParameterTable::kVoiceCountParameter);
            write("Unison %ld Voices", static_cast<long>(ParameterTable::VoiceCount(static_cast<int64_t>(voiceIndex))));
        } else
            write("Monophonic");
        return;
    default:
        return;
    }
}

} // namespace

void ParameterTexts::Format(int32_t index, const uint8_t* stateBlock, char* text, size_t size)
{
    // Has to come before the table lookup and the slot read, which rely on it. An early return
    // leaves the caller's text as it was, without even a terminating NUL.
    if (index < 0 || index > kLastWithText || stateBlock == nullptr || text == nullptr || size == 0)
        return;
    const Row& row = Rows()[static_cast<size_t>(index)];
    if (row.form == Form::kNone)
        return;
    const float s = StateBlockLayout::ReadSlot(stateBlock, index);
    Writer write(text, size);
    // Worked out once for all forms; rows without a curve get 0.0, which their forms do not use.
    const double curve = row.curve != nullptr ? static_cast<double>((*row.curve)(s)) : 0.0;
    switch (row.form) {
    case Form::kValue:
        write("%.2f", static_cast<double>(s));
        return;
    case Form::kCurve:
        write("%.2f", curve);
        return;
    case Form::kCurveFine:
        write("%.4f", curve);
        return;
    case Form::kHertz:
        write("%.2f Hz", curve);
        return;
    case Form::kTime:
        TimeText(write, row.engineTime(static_cast<float>(curve)));
        return;
    case Form::kTempoOrHertz:
    case Form::kTempoOrMs: {
        const bool on = StateBlockLayout::ReadSlot(stateBlock, row.other) >= 0.5f;
        // Tempo text appears when the switch state differs from the inverted flag: on for a normal
        // row, off for an inverted one.
        if (on != row.inverted)
            TempoText(write, s);
        else
            write(row.form == Form::kTempoOrHertz ? "%.2f Hz" : "%.2f ms", curve);
        return;
    }
    case Form::kSwitch:
        // The texts go through "%s" and are not used as formats themselves, so a percent sign in
        // one would print as it is.
        write("%s", s >= 0.5f ? row.texts[0] : row.texts[1]);
        return;
    case Form::kThree:
        write("%s", row.texts[s < kOneThird ? 0 : (s < kTwoThirds ? 1 : 2)]);
        return;
    case Form::kFive: {
        const int choice = s < 0.2f ? 0 : s < 0.4f ? 1 : s < 0.6f ? 2 : s < 0.8f ? 3 : 4;
        write("%s", row.texts[choice]);
        return;
    }
    case Form::kSpecial:
        FormatSpecial(index, s, stateBlock, write);
        return;
    // Already handled by the early return; listed so that the switch names every form.
    case Form::kNone:
        return;
    }
}

} // namespace Ondrel::Processor
