/*
 * Draws the summed level of four resonances whose frequency, width and gain are blended from a
 * table of vowels. OnFilterParamChanged stores the shift, the Q and the vowel position;
 * ComputeResponse first calls InterpolateFormants to refresh the formant arrays and then sums over
 * them. The getters for those arrays therefore lag behind a parameter change until the next
 * rebuild.
 */
#include "widgets/filterScreen/FormantFilterScreen.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr std::size_t kVowels = 5;
// One less than the number of rows, so that the top of the knob lands on the last row; it has to
// change along with the table.
constexpr float kVowelSpan = 4.0f;
constexpr float kLevelOffsetDb = 15.0f;
constexpr float kDbToLog2Amplitude = 0.1660964f; // log2(10) / 20

struct VowelRow {
    float freqs[FormantFilterScreen::kFormants];  // Hz
    float gainsDb[FormantFilterScreen::kFormants]; // the first formant is always at 0 dB
    float bandwidths[FormantFilterScreen::kFormants]; // Hz
};

constexpr VowelRow kVowelTable[kVowels] = {
    {{650.0f, 1080.0f, 2650.0f, 2900.0f}, {0.0f, -6.0f, -7.0f, -8.0f}, {80.0f, 90.0f, 120.0f, 130.0f}},
    {{400.0f, 1620.0f, 2400.0f, 2800.0f}, {0.0f, -12.0f, -9.0f, -12.0f}, {40.0f, 80.0f, 100.0f, 120.0f}},
    {{290.0f, 1870.0f, 2800.0f, 3250.0f}, {0.0f, -15.0f, -18.0f, -20.0f}, {40.0f, 90.0f, 100.0f, 120.0f}},
    {{400.0f, 800.0f, 2600.0f, 2800.0f}, {0.0f, -10.0f, -12.0f, -12.0f}, {40.0f, 80.0f, 100.0f, 120.0f}},
    {{202.0f, 1400.0f, 2200.0f, 3800.0f}, {0.0f, -12.0f, -19.0f, -20.0f}, {40.0f, 60.0f, 100.0f, 120.0f}},
};

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

} // namespace

FormantFilterScreen::FormantFilterScreen(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         DeclarativeUI::ParamAttributesWithExpectedNames&& params)
    : IFilterScreen(name, generator, std::move(params))
{
}

std::unique_ptr<FormantFilterScreen> FormantFilterScreen::Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    auto screen = std::make_unique<FormantFilterScreen>(
        name, shared.mGenerator, ReadRoles(node, name, shared, {"FreqShift", "FreqShift_Cont", "Q", "Q_Cont", "Vowel"}));
    screen->ReadAttributes(node, shared);
    return screen;
}

void FormantFilterScreen::OnFilterParamChanged(ParamId id, bool& needsUpdate)
{
    const auto* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    const float value = controller->GetValue();
    // Stays null for the control parameters, whose changes are thereby ignored.
    float* stored = nullptr;
    float next = 0.0f;
    if (IsRole(id, kFreqShiftRole) || IsRole(id, kQRole)) {
        stored = IsRole(id, kQRole) ? &mQ : &mFreqShift;
        next = controller->GetMapping().PositionToValue(value);
    } else if (IsRole(id, kVowelRole)) {
        // The raw position: the vowel is neither reversed nor mapped.
        stored = &mVowel;
        next = kVowelSpan * value;
    }
    if (stored != nullptr && *stored != next) {
        *stored = next;
        needsUpdate = true;
    }
}

void FormantFilterScreen::InterpolateFormants()
{
    // A vowel outside 0..4 (only a custom mapping could give one) wraps onto the table.
    const float row = std::floor(mVowel);
    // A knob at 0.375 gives vowel 1.5, halfway between rows 1 and 2, so the first formant is at
    // 345 Hz before the shift. At vowel 4 t is 0 and the row wrapped to after the last has no
    // weight.
    const float t = mVowel - row;
    const auto wrap = [](float r) {
        const long n = static_cast<long>(kVowels);
        // Converting a non-finite float to an integer is undefined, hence row 0 for it. The
        // remainder of a negative number is negative or zero in C++, so -1 needs the added 5 to
        // become row 4.
        const long i = std::isfinite(r) ? static_cast<long>(r) % n : 0;
        return static_cast<std::size_t>(i < 0 ? i + n : i);
    };
    const VowelRow& from = kVowelTable[wrap(row)];
    const VowelRow& to = kVowelTable[wrap(row + 1.0f)];
    for (std::size_t k = 0; k < kFormants; ++k) {
        const float freq = Lerp(from.freqs[k], to.freqs[k], t);
        const float bandwidth = Lerp(from.bandwidths[k], to.bandwidths[k], t);
        mFormantFreqs[k] = mFreqShift * freq;
        // Taken from the unshifted frequency, so the shift leaves the Q alone and widens the band
        // in proportion: 650 Hz over 80 Hz is 8.125 times mQ at any shift.
        mFormantQs[k] = mQ * freq / bandwidth;
        // The blend is done in dB and converted afterwards: halfway between -6 and -12 dB is -9
        // dB, an amplitude of 0.355.
        mFormantGains[k] = k == 0 ? 1.0f : std::exp2(Lerp(from.gainsDb[k], to.gainsDb[k], t) * kDbToLog2Amplitude);
    }
}

void FormantFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out)
{
    InterpolateFormants();
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        float level = 0.0f;
        for (std::size_t k = 0; k < kFormants; ++k) {
            const float u = frequencies[i] / mFormantFreqs[k];
            const float uq = u / mFormantQs[k];
            const float detune = 1.0f - u * u;
            // The magnitude of a band-pass that is 1 at its centre, where detune is 0, so each
            // formant peaks at its own gain. Magnitudes are added without regard to phase. While
            // the shift or mQ is 0 the result is not a number and is drawn below the axis.
            level += mFormantGains[k] * uq / std::sqrt(uq * uq + detune * detune);
        }
        out[i] = 20.0f * std::log10(level) + kLevelOffsetDb;
    }
}

} // namespace Ondrel::JuceOndrelLib
