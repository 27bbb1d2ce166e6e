/*
 * Computes the curve of a filter chosen by mode, or by family and slope, as dB or, for the
 * all-pass family, as phase in radians. A mode index is translated through one table into family
 * and slope, while the family and slope parameters overwrite those two fields directly and leave
 * the mode index alone. ComputeResponse looks at the mode index first, for the two first-order
 * filters, and at family and slope after that.
 */
#include "widgets/filterScreen/MultiModeBiquadScreen.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {

// Marks the first-order rows, which leave mSlope as the previous choice set it.
constexpr int kUnchangedSlope = -1;

struct BiquadMode {
    const char* name;
    int family;
    int slope;
};

// Indexed by mode: the family and slope that choosing the mode sets.
constexpr BiquadMode kBiquadModes[] = {
    {"eLP6", 3, kUnchangedSlope},  {"eLP12", 0, 0},      {"eLP24", 0, 1},      {"eLP36", 0, 2},
    {"eHP6", 3, kUnchangedSlope},  {"eHP12", 1, 0},      {"eHP24", 1, 1},      {"eHP36", 1, 2},
    {"eBP12", 2, 0},               {"eBP24", 2, 1},      {"eBP36", 2, 2},      {"eNotch12", 3, 0},
    {"eNotch24", 3, 1},            {"eNotch36", 3, 2},   {"eAllPass12", 4, 0}, {"eAllPass24", 4, 1},
    {"eAllPass36", 4, 2},
};
constexpr int kBiquadModeCount = static_cast<int>(std::size(kBiquadModes));
// These two are the positions of eLP6 and eHP6 in kBiquadModes, so reordering the table means
// changing them as well.
constexpr int kFirstOrderLowPass = 0;
constexpr int kFirstOrderHighPass = 4;

const std::map<std::string, int>& BiquadModeNames()
{
    // Built once, on the first call, and kept until the program ends, which lets each screen hold
    // a reference to it.
    static const std::map<std::string, int> names = [] {
        std::map<std::string, int> table;
        for (int i = 0; i < kBiquadModeCount; ++i)
            table.emplace(kBiquadModes[i].name, i);
        return table;
    }();
    return names;
}

// The phase of one to three equal sections, from tan(x) = G / g and the double and triple angle
// formulas. Since atan stays within a quarter turn either way, the result is wrapped to -pi .. pi:
// with g equal to G one section gives -pi/2, two give -pi, and three give +pi/2, which is -3 pi/2
// plus a full turn.
float AllPassPhase(float g, float G, int slope)
{
    if (slope == 0)
        return -2.0f * std::atan(G / g);
    if (slope == 1)
        return -2.0f * std::atan(2.0f * g * G / (g * g - G * G));
    const float L = g * g - G * G;
    return -2.0f * std::atan((L * G + 2.0f * G * g * g) / (L * g - 2.0f * g * G * G));
}

} // namespace

MultiModeBiquadScreen::MultiModeBiquadScreen(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             DeclarativeUI::ParamAttributesWithExpectedNames&& params, bool withQ,
                                             bool slotModeOnly)
    : IFilterScreen(name, generator, std::move(params)), mModes(BiquadModeNames()),
      mQMapping(QualityMapping(0.5f, 15.0f)), mWithQ(withQ), mSlotModeOnly(slotModeOnly)
{
    // The slot is the GUI's way in: a bad name is logged there instead of reaching the emitter.
    RegisterSlot("SetMode", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& mode) {
                     // The slot is registered in both configurations, but it acts only when the
                     // mode belongs to it.
                     if (!mSlotModeOnly)
                         return;
                     try {
                         // An unknown name throws before any field is written, so after the
                         // warning the former mode is still in force.
                         SetMode(mode);
                         mNeedsUpdate = true;
                     } catch (const Ondrel::CException& error) {
                         CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kWarning, error.what());
                     }
                 }));
}

std::unique_ptr<MultiModeBiquadScreen> MultiModeBiquadScreen::Create(rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    const bool withQ = ReadNodeFlag(node, shared, "with-q");
    const bool slotModeOnly = ReadNodeFlag(node, shared, "slotModeOnly");
    auto screen = std::make_unique<MultiModeBiquadScreen>(
        name, shared.mGenerator, ReadRoles(node, name, shared, {"Type", "Family", "Slope"}), withQ, slotModeOnly);
    // The attribute applies whatever slotModeOnly says, and an unknown name here is not caught:
    // the exception leaves Create. The length is passed because rapidxml strings need not be
    // zero-terminated.
    if (const auto* mode = node->first_attribute("mode"))
        screen->SetMode(std::string(mode->value(), mode->value_size()));
    screen->ReadAttributes(node, shared);
    return screen;
}

void MultiModeBiquadScreen::RaiseAxisUpdate()
{
    if (mAdaptiveYAxis)
        mYAxisNeedsUpdate = true;
}

void MultiModeBiquadScreen::ApplyModeIndex(int index)
{
    mMode = index;
    RaiseAxisUpdate();
    // An index outside the table is still kept in mMode, so the same index arriving again counts
    // as no change; the slope stays as it was.
    if (index < 0 || index >= kBiquadModeCount) {
        mFamily = kNotch;
        return;
    }
    mFamily = kBiquadModes[index].family;
    if (kBiquadModes[index].slope != kUnchangedSlope)
        mSlope = kBiquadModes[index].slope;
}

void MultiModeBiquadScreen::SetMode(const std::string& name)
{
    const auto found = mModes.find(name);
    if (found == mModes.end())
        throw Ondrel::CException("Unknown filter mode " + name, __FILE__, __LINE__);
    // Choosing the current mode again does nothing, so a family or slope set since then by its own
    // parameter is kept.
    if (found->second != mMode)
        ApplyModeIndex(found->second);
}

void MultiModeBiquadScreen::OnFilterParamChanged(ParamId id, bool& needsUpdate)
{
    const auto* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    const int index = controller->GetItemIndex();
    if (IsRole(id, kTypeRole)) {
        if (!mSlotModeOnly && index != mMode) {
            ApplyModeIndex(index);
            needsUpdate = true;
        }
    } else if (IsRole(id, kFamilyRole) || IsRole(id, kSlopeRole)) {
        // One path serves both parameters: the reference picks the field to compare and to
        // overwrite.
        int& stored = IsRole(id, kFamilyRole) ? mFamily : mSlope;
        if (index != stored) {
            stored = index;
            RaiseAxisUpdate();
            needsUpdate = true;
        }
    }
}

float MultiModeBiquadScreen::GetKnobQ() const
{
    // Goes through the knob position, so the result depends on where the knob stands and not on
    // the unit or range of the resonance parameter.
    return mQMapping.PositionToValue(ResonanceKnobPosition());
}

void MultiModeBiquadScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out)
{
    // Set before any return, so that the flag matches the family on each recompute; the all-pass
    // values below are radians, the others dB.
    mShowPhase = mFamily == kAllPass;
    const float fc = mCutoff;
    const std::size_t n = frequencies.size();
    // The table files both modes under the notch family, so they have to be caught before the
    // family is looked at. At the cutoff b2 is 1 and both give 10 log10(1/2), about -3 dB.
    if (mMode == kFirstOrderLowPass || mMode == kFirstOrderHighPass) {
        const bool lowPass = mMode == kFirstOrderLowPass;
        for (std::size_t i = 0; i < n; ++i) {
            const float b2 = (frequencies[i] / fc) * (frequencies[i] / fc);
            out[i] = 10.0f * std::log10((lowPass ? 1.0f : b2) / (1.0f + b2));
        }
        return;
    }
    const float knobQ = GetKnobQ();
    if (mFamily == kAllPass) {
        for (std::size_t i = 0; i < n; ++i) {
            const float b = frequencies[i] / fc;
            out[i] = AllPassPhase(1.0f - b * b, b / knobQ, mSlope);
        }
        return;
    }
    // The all-pass branch above uses the knob's quality factor even with mWithQ set; only the dB
    // families can take the resonance directly.
    const float q = mWithQ ? mResonance : knobQ;
    const float damping = 1.0f / (q * q);
    // Equal sections in series multiply their power, which in dB is 10 times the section count. A
    // slope other than 1 or 2 counts as one section.
    const float multiplier = mSlope == 1 ? 20.0f : mSlope == 2 ? 30.0f : 10.0f;
    // Dividing the band-pass by q lowers its peak from q squared to q in power: at the cutoff with
    // q = 4 the denominator is 1/16 * 4 = 1/4, about 6 dB, where the low-pass reaches 12 dB.
    const float skirt = mFamily == kBandPass ? q : 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float b = frequencies[i] / fc;
        const float c = b * b;
        float numerator = 1.0f;
        if (mFamily == kHighPass)
            numerator = c * c;
        else if (mFamily == kBandPass)
            numerator = c;
        else if (mFamily == kNotch)
            numerator = (c - 1.0f) * (c - 1.0f);
        const float detune = 1.0f - c;
        // At the cutoff the notch numerator is 0 and the result minus infinity, which ValueToY
        // places below the drawing area.
        out[i] = multiplier * std::log10(numerator / ((detune * detune + damping * c) * skirt));
    }
}

} // namespace Ondrel::JuceOndrelLib
