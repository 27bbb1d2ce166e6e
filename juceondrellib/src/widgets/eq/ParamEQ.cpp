/*
 * Draws an interactive equalizer curve with one draggable handle per band and keeps it in step
 * with the parameters behind it. Parameter values are read into per-band arrays, turned into
 * filter sections, and the summed response in decibels becomes two cached paths that painting
 * strokes and fills. A full refresh must run in that order: UpdateBand for the bands,
 * DesignSections, then BuildCurve. Mouse drags go the other way: they write to the parameter
 * controllers and then refresh from them, so handles show what the model holds. Knot tables
 * translate between stored 0..1 values and frequency, gain and Q.
 */
#include "widgets/eq/ParamEQ.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingVariant.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/ALookAndFeel.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

// Knots in Hz at steps of 0.1 of the stored value, so 0.5 lands on 2018 Hz. They must stay
// strictly increasing, because FrequencyToValue searches them in order and divides by the gaps
// between neighbours.
constexpr std::array<float, 11> kFrequencyKnots{20.0f,     130.105f,  319.81f,   661.677f,  1204.197f, 2018.0f,
                                                3242.058f, 5129.896f, 8095.801f, 12761.026f, 20000.0f};
// Linear amplitude factors at steps of 1/18 of the stored gain. The middle knot is 1.0, which
// makes a stored 0.5 exactly 0 dB; the ends, 0.1 and 10, give -20 dB and +20 dB. BuildCurve relies
// on 0.5 being neutral.
constexpr std::array<float, 19> kAmplitudeKnots{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                                2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
constexpr std::array<float, 6> kQKnots{1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};
// These two must match the first and last frequency knots: BandFrequency and FrequencyToValue use
// them to rescale a table frequency into a band's own range and back.
constexpr float kTableMin = 20.0f;
constexpr float kTableMax = 20000.0f;
// Position of the optional selected-band parameter, directly after the 18 required ones.
constexpr int kSelectionIndex = 18;

// Linear interpolation in a knot table at position x (0 .. size - 1), the ends outside.
template <std::size_t N>
float Interpolate(const std::array<float, N>& knots, float x)
{
    // The negated comparison also sends NaN to the first knot, so it cannot reach the index cast
    // below.
    if (!(x >= 0.0f))
        return knots.front();
    // Returning here keeps knots[k + 1] inside the array for the interpolation.
    if (x >= static_cast<float>(N - 1))
        return knots.back();
    const auto k = static_cast<std::size_t>(x);
    return knots[k] + (x - static_cast<float>(k)) * (knots[k + 1] - knots[k]);
}

// A missing attribute gives the fallback, but text that does not start with a number gives 0,
// because strtol reports no error here. Create depends on this: such text in "freq-lines" ends in
// its exception, while in "dB-lines" it turns the decibel grid off.
int IntegerText(const rapidxml::xml_attribute<char>* attribute, int fallback)
{
    return attribute == nullptr ? fallback : static_cast<int>(std::strtol(attribute->value(), nullptr, 10));
}

} // namespace

// Reads the initial values, builds the handles and ends with a full refresh. The handles must
// exist before that refresh, because UpdateBand dereferences mPoints for each band.
ParamEQ::ParamEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<DeclarativeUI::ParamId>& ids, const Settings& settings)
    : SmartComponent(name), IViewControlled(generator, ids, this), mParamIds(ids), mColour(settings.colour),
      mPointSize(settings.pointSize), mNumDbLines(settings.dbLines), mNumGridLines(settings.freqLines),
      mDrawGrid(settings.drawGrid), mDrawGlow(settings.drawGlow), mInvertedQ(settings.invertedQ)
{
    for (int b = 0; b < kBands; ++b) {
        mFreq[b] = Read(kFreqIndex[b], mFreq[b]);
        mGain[b] = Read(kGainIndex[b], mGain[b]);
        // A negative Q index marks a band without a Q parameter; the same test guards the mouse
        // handlers.
        if (kQIndex[b] >= 0)
            mQ[b] = Read(kQIndex[b], mQ[b]);
        mBandOn[b] = static_cast<int>(std::ceil(Read(kOnIndex[b], 0.0f)));
        if (const auto* controller = At(kFreqIndex[b])) {
            const auto& mapping = controller->GetMapping();
            // A mapping of exactly 0..1 says nothing about hertz, so the band keeps its default
            // limits. Other mappings supply the band's own frequency range.
            if (mapping.GetMin() != 0.0f || mapping.GetMax() != 1.0f) {
                mBandMinFreq[b] = mapping.GetMin();
                mBandMaxFreq[b] = mapping.GetMax();
            }
        }
    }
    const int side = static_cast<int>(static_cast<float>(mPointSize) * GetScale());
    for (int b = 0; b < kBands; ++b) {
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(b), this, b, juce::Point<int>(0, 0), 26);
        point->setSize(side, side);
        point->SetColour(mColour);
        // The parent component holds a plain pointer to the child; ownership stays with mPoints.
        addAndMakeVisible(point.get());
        mPoints.push_back(std::move(point));
    }
    // Without a usable id here mSelectionParamId keeps its initial value. SelectBand treats -1 as
    // "no selection parameter" and then rings no handle.
    if (ids.size() > kParamCount && ids[kSelectionIndex] != DeclarativeUI::kNoParamId)
        mSelectionParamId = static_cast<int>(ids[kSelectionIndex]);
    mGridColour = mColour.withAlpha(static_cast<juce::uint8>(0x33));
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

ParamEQ::~ParamEQ() = default;

// Builds the editor from its XML node, with the named style passed along to the attribute lookups.
// Throws when the frequency line count is below 1, when there are too few parameters, or when a
// named pin image cannot be set.
std::unique_ptr<ParamEQ> ParamEQ::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    const auto ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto text = [&](const char* attribute) { return XMLUtils::GetAttribute(attribute, node, style); };
    Settings settings;
    settings.colour = AColour::GetOptionalColourAttribute("color", node, style, shared).value_or(juce::Colour());
    settings.pointSize = IntegerText(text("point-size"), settings.pointSize);
    settings.dbLines = IntegerText(text("dB-lines"), settings.dbLines);
    settings.freqLines = IntegerText(text("freq-lines"), settings.freqLines);
    // PaintGrid divides by this count, so zero has to be refused here. The decibel count needs no
    // such check, since PaintGrid skips that grid for zero or less.
    if (settings.freqLines < 1)
        throw std::runtime_error(std::string("mNumGridLines must be greater than 0. ") + __FILE__);
    settings.drawGrid = IntegerText(text("draw-grid"), 1) == 1;
    settings.drawGlow = IntegerText(text("draw-glow"), 0) == 1;
    const auto* pin = text("pin-image");
    const std::string pinImage = pin != nullptr ? shared.ReplaceConstants(pin->value()) : std::string();
    settings.invertedQ = IntegerText(text("inverted-q"), 0) == 1;
    // Every band reads its 18 parameters by position.
    if (ids.size() < kParamCount)
        throw CException("ParamEQ " + name + ": needs to have at least 18 params.", __FILE__, __LINE__);
    auto eq = std::make_unique<ParamEQ>(name, shared.mGenerator, ids, settings);
    if (!pinImage.empty() && !eq->SetImagePath("pin-image", pinImage))
        throw CException("Can't find image " + pinImage + " for param-eq ", "GetParamEQAttribute", __LINE__);
    return eq;
}

// Looks up a controller by its position in the id list. The pointer is borrowed from the entry,
// and it is null for a negative or too large index, so callers must test it.
DeclarativeUI::IParameterController* ParamEQ::At(int index) const
{
    const auto& entries = GetEntries();
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)].controller.get()
                                                                  : nullptr;
}

float ParamEQ::Read(int index, float fallback) const
{
    const auto* controller = At(index);
    return controller != nullptr ? controller->GetValue() : fallback;
}

// Changes the parameter but not the cached mFreq, mGain or mQ itself; the drag handler therefore
// follows its writes with a refresh. A missing controller makes this a no-op.
void ParamEQ::Write(int index, float value)
{
    if (auto* controller = At(index))
        controller->SetValue(true, value);
}

// Converts a stored value to hertz on the shared table. For example 0.25 gives position 2.5,
// halfway between 319.81 and 661.677, about 490.7 Hz.
float ParamEQ::TableFrequency(float value)
{
    if (value >= 1.0f)
        return static_cast<float>(kMaxFreq);
    return Interpolate(kFrequencyKnots, 10.0f * value);
}

// Rescales the table frequency linearly into the band's own limits. With limits 100 and 1000, a
// table frequency of 10010 is halfway along the table and becomes 550 Hz. Limits that are negative
// or not increasing are ignored and the table value is used as it is.
float ParamEQ::BandFrequency(int band) const
{
    const float f = TableFrequency(mFreq[band]);
    const float lo = mBandMinFreq[band];
    const float hi = mBandMaxFreq[band];
    if (!(lo >= 0.0f && lo < hi))
        return f;
    return lo + (hi - lo) * std::clamp((f - kTableMin) / (kTableMax - kTableMin), 0.0f, 1.0f);
}

// Inverse of BandFrequency: undoes the band limits first, then the table. With no band limits,
// 490.7 Hz falls in segment 2, halfway along, and returns 0.25. Changes to one direction must be
// mirrored in the other, or a handle will jump away from the mouse during a drag.
float ParamEQ::FrequencyToValue(int band, float frequency) const
{
    float f = frequency;
    const float lo = mBandMinFreq[band];
    const float hi = mBandMaxFreq[band];
    if (lo >= 0.0f && lo < hi)
        f = kTableMin + (kTableMax - kTableMin) * std::clamp((f - lo) / (hi - lo), 0.0f, 1.0f);
    if (f >= kTableMax)
        return 1.0f;
    // Written as a negation so that NaN also returns 0 instead of entering the search.
    if (!(f >= kTableMin))
        return 0.0f;
    std::size_t k = 0;
    // The bound stops k at the last segment, so knot k + 1 used below exists.
    while (k + 2 < kFrequencyKnots.size() && kFrequencyKnots[k + 1] <= f)
        ++k;
    return (static_cast<float>(k) + (f - kFrequencyKnots[k]) / (kFrequencyKnots[k + 1] - kFrequencyKnots[k])) / 10.0f;
}

// Logarithmic axis: kMinFreq sits at the left margin and kMinFreq * kRatio one plot width further
// right. The frequency must be positive. The result is floored to a whole pixel.
float ParamEQ::FrequencyToX(float frequency) const
{
    return std::floor(static_cast<float>(mMarginLeft) +
                      static_cast<float>(PlotWidth()) * std::log(frequency / static_cast<float>(kMinFreq)) /
                          std::log(static_cast<float>(kRatio)));
}

// Pixel column of kMaxFreq on the same axis. It coincides with the right edge of the plot when
// kMaxFreq / kMinFreq equals kRatio.
int ParamEQ::EndX() const
{
    return static_cast<int>(std::floor(static_cast<double>(mMarginLeft) +
                                       PlotWidth() * std::log(static_cast<double>(kMaxFreq) / kMinFreq) /
                                           std::log(static_cast<double>(kRatio))));
}

// A stored 0.25 gives position 4.5, amplitude 0.55 and about -5.2 dB. The table starts at 0.1, so
// the logarithm never sees zero.
float ParamEQ::GainDb(float gain)
{
    const float a = gain >= 1.0f ? kAmplitudeKnots.back() : Interpolate(kAmplitudeKnots, 18.0f * gain);
    return 20.0f * std::log10(a);
}

// Inversion flips the stored value before the lookup, so 0 then gives the highest Q. A value of
// 0.5 gives position 2.5 and a base of 6. The last factor depends on the axis span and is 1 for a
// kRatio of 1000.
float ParamEQ::QOf(float q) const
{
    const float qPrime = mInvertedQ ? 1.0f - q : q;
    const float base = qPrime >= 1.0f ? kQKnots.back() : Interpolate(kQKnots, 5.0f * qPrime);
    return base * std::pow(2.0f, 1.0f - std::log10(static_cast<float>(kRatio)) / 3.0f);
}

// Computes one second-order section per band from the cached values: a low shelf for the first
// band, a high shelf for the last and peaks between them. Dividing by d scales the leading
// denominator coefficient to 1, which is why it is not stored. Frequencies must lie above 0 and
// below half of kSampleRate for the tangent to be positive and finite.
void ParamEQ::DesignSections()
{
    for (int b = 0; b < kBands; ++b) {
        const double f = BandFrequency(b);
        const double gain = GainDb(mGain[b]);
        const double k = std::tan(juce::MathConstants<double>::pi * f / kSampleRate);
        // The section is designed as a boost by the absolute gain, so v is at least 1. For a cut,
        // ComputeResponseDb negates the decibels, which makes -6 dB the exact mirror image of +6
        // dB.
        const double v = std::pow(10.0, std::fabs(gain) / 20.0);
        const double k2 = k * k;
        Section& s = mSections[static_cast<std::size_t>(b)];
        s.cut = gain < 0.0;
        if (b == 0 || b == kBands - 1) {
            const double root2v = std::sqrt(2.0 * v);
            const double d = 1.0 + std::sqrt(2.0) * k + k2;
            if (b == 0) {
                s.b0 = (1.0 + root2v * k + v * k2) / d;
                s.b1 = 2.0 * (v * k2 - 1.0) / d;
                s.b2 = (1.0 - root2v * k + v * k2) / d;
            } else {
                s.b0 = (v + root2v * k + k2) / d;
                s.b1 = 2.0 * (k2 - v) / d;
                s.b2 = (v - root2v * k + k2) / d;
            }
            s.a1 = 2.0 * (k2 - 1.0) / d;
            s.a2 = (1.0 - std::sqrt(2.0) * k + k2) / d;
        } else {
            const double q = QOf(mQ[b]);
            const double d = 1.0 + k / q + k2;
            s.b0 = (1.0 + v * k / q + k2) / d;
            s.b1 = 2.0 * (k2 - 1.0) / d;
            s.b2 = (1.0 - v * k / q + k2) / d;
            // In the peaking form the middle numerator and denominator coefficients are equal,
            // since neither depends on gain or Q.
            s.a1 = s.b1;
            s.a2 = (1.0 - k / q + k2) / d;
        }
    }
}

// Adds up the bands' responses at one frequency; adding decibels corresponds to filters in series.
// It uses mSections as last designed, so DesignSections must have run after a change of values.
double ParamEQ::ComputeResponseDb(double frequency) const
{
    const double w = 2.0 * juce::MathConstants<double>::pi * frequency / kSampleRate;
    const std::complex<double> z = std::polar(1.0, w);
    const std::complex<double> z2 = z * z;
    double db = 0.0;
    for (int b = 0; b < kBands; ++b) {
        if (mBandOn[b] == 0)
            continue;
        const Section& s = mSections[static_cast<std::size_t>(b)];
        // Evaluates the section on the unit circle. Both polynomials are multiplied by z squared,
        // whose magnitude cancels in the ratio, so no negative powers are needed.
        const double boost = 20.0 * std::log10(std::abs(s.b0 * z2 + s.b1 * z + s.b2) / std::abs(z2 + s.a1 * z + s.a2));
        db += s.cut ? -boost : boost;
    }
    return db;
}

// Maps -kDbRange to the bottom of the plot, 0 dB to its middle and +kDbRange to the top. Summed
// bands can exceed that range, so the result is clamped to the plot.
float ParamEQ::DbToY(float db) const
{
    const auto plotH = static_cast<float>(PlotHeight());
    const float y = static_cast<float>(getHeight() - mMarginBottom) -
                    (static_cast<float>(kDbRange) + db) * plotH / (2.0f * static_cast<float>(kDbRange));
    return std::clamp(y, static_cast<float>(mMarginTop), static_cast<float>(mMarginTop) + plotH);
}

// Keeps at most one decimal, rounding down rather than to nearest, and shortens thousands: 1250
// becomes "1.2K" and 2000 becomes "2K".
std::string ParamEQ::FormatNumber(float x)
{
    float a = x >= 1000.0f ? x / 1000.0f : x;
    a = std::floor(10.0f * a) / 10.0f;
    char text[32];
    if (a != std::floor(a))
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(a));
    else
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(a));
    return std::string(text) + (x >= 1000.0f ? "K" : "");
}

// Refreshes one band's cached values and its handle. A missing controller leaves the previous
// value in place. The result feeds DesignSections, which does not read the parameters itself.
void ParamEQ::UpdateBand(int band)
{
    mFreq[band] = Read(kFreqIndex[band], mFreq[band]);
    mGain[band] = Read(kGainIndex[band], mGain[band]);
    if (kQIndex[band] >= 0)
        mQ[band] = Read(kQIndex[band], mQ[band]);
    const int x = static_cast<int>(FrequencyToX(BandFrequency(band)));
    // Handle height is linear in the stored gain, not in decibels. This is the inverse of the gain
    // formula in OnPointDragged: with a top margin of 10 and a plot height of 200, a gain of 0.75
    // gives y = 60.
    const int y = static_cast<int>((1.0f - mGain[band]) * static_cast<float>(PlotHeight())) + mMarginTop;
    DraggablePoint& point = *mPoints[static_cast<std::size_t>(band)];
    point.SetPosition({x, y});
    // Rounding up makes a small positive value such as 0.01 count as on.
    mBandOn[band] = static_cast<int>(std::ceil(Read(kOnIndex[band], static_cast<float>(mBandOn[band]))));
    point.setVisible(mBandOn[band] > 0);
}

// Rebuilds the cached curve and fill outlines, sampling the response once per pixel column, and
// requests a repaint. Needs up-to-date sections and gains.
void ParamEQ::BuildCurve()
{
    mCurvePath.clear();
    mFillPath.clear();
    const float half = static_cast<float>(PlotHeight()) / 2.0f;
    const float first = DbToY(static_cast<float>(ComputeResponseDb(kMinFreq)));
    mCurvePath.startNewSubPath(static_cast<float>(mMarginLeft), first);
    mFillPath.startNewSubPath(0.0f, half);
    const float endX = static_cast<float>(EndX());
    std::vector<int> columns;
    for (int x = mMarginLeft + 1; static_cast<float>(x) < endX - 0.5f; ++x)
        columns.push_back(x);
    // With neutral gains the response is flat, so the per-pixel evaluation can be skipped and the
    // columns keep the first height. Band 0 is tested without its on state; if it is off this
    // merely costs the full pass, because ComputeResponseDb leaves it out.
    bool shaped = mGain[0] != 0.5f;
    for (int b = 1; b < kBands; ++b)
        shaped = shaped || (mBandOn[b] != 0 && mGain[b] != 0.5f);
    std::vector<float> ys(columns.size(), first);
    if (shaped && PlotWidth() > 0) {
        std::vector<float> raw(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const double f = kMinFreq * std::pow(static_cast<double>(kRatio),
                                                 static_cast<double>(columns[i] - mMarginLeft) / PlotWidth());
            raw[i] = DbToY(static_cast<float>(ComputeResponseDb(f)));
        }
        const auto n = static_cast<int>(raw.size());
        for (int j = 0; j < n; ++j) {
            // Averages up to five neighbouring columns. The window shrinks evenly near the ends,
            // to one column at j = 0 and three at j = 1, so it stays centred and inside the array.
            const int m = std::min({2, j, n - 1 - j});
            float sum = 0.0f;
            for (int i = j - m; i <= j + m; ++i)
                sum += raw[static_cast<std::size_t>(i)];
            ys[static_cast<std::size_t>(j)] = sum / static_cast<float>(2 * m + 1);
        }
    }
    mFillPath.lineTo(0.0f, first);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        mCurvePath.lineTo(static_cast<float>(columns[i]), ys[i]);
        mFillPath.lineTo(static_cast<float>(columns[i]), ys[i]);
    }
    const auto w = static_cast<float>(getWidth());
    mFillPath.lineTo(w, ys.empty() ? first : ys.back());
    mFillPath.lineTo(w, half);
    mFillPath.closeSubPath();
    repaint();
}

// A change of the selection parameter only moves the ring. Other ids, including kNoParamId,
// refresh all bands, since the curve is the sum of them.
void ParamEQ::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (mSelectionParamId != -1 && id == static_cast<DeclarativeUI::ParamId>(mSelectionParamId)) {
        if (const auto* selection = At(kSelectionIndex))
            SelectBand(static_cast<unsigned>(std::max(selection->GetItemIndex(), 0)));
        return;
    }
    for (int b = 0; b < kBands; ++b)
        UpdateBand(b);
    DesignSections();
    BuildCurve();
}

// Moves the ring from the old handle to the new one and stores the choice as a quarter step per
// band, so band 3 is written as 0.75. The old index is checked first because it may not name a
// band yet.
void ParamEQ::SelectBand(unsigned band)
{
    if (band >= static_cast<unsigned>(kBands) || mSelectionParamId == -1)
        return;
    if (mSelectedBand < static_cast<unsigned>(kBands))
        mPoints[mSelectedBand]->SetCircled(false);
    mPoints[band]->SetCircled(true);
    mSelectedBand = band;
    if (auto* selection = At(kSelectionIndex))
        selection->SetValue(false, static_cast<float>(band) * 0.25f);
}

void ParamEQ::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
}

void ParamEQ::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int side = static_cast<int>(GetScale() * static_cast<float>(mPointSize));
    for (auto& point : mPoints)
        point->setSize(side, side);
    // Handle positions and paths are held in pixels, so a new size requires a full refresh even
    // though no parameter changed.
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

void ParamEQ::OnPointPressed(DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent&)
{
    if (index < 0 || index >= kBands)
        return;
    SelectBand(static_cast<unsigned>(index));
    // The stored Q at press time is the base for the whole popup-button drag. Offsets are measured
    // from the drag start, so successive events do not accumulate.
    if (kQIndex[index] >= 0)
        mQAtPress = mQ[index];
}

// A popup-button drag changes Q, another drag sets frequency and gain together.
void ParamEQ::OnPointDragged(DraggablePoint*, int index, juce::Point<int> centre, const juce::MouseEvent& e)
{
    if (index < 0 || index >= kBands)
        return;
    const auto plotH = static_cast<float>(PlotHeight());
    if (e.mods.isPopupMenu()) {
        if (kQIndex[index] < 0 || plotH <= 0.0f)
            return;
        const float dy = static_cast<float>(juce::roundToInt(e.getOffsetFromDragStart().toFloat().y));
        // Dragging up raises the stored Q: 50 pixels up on a 200 pixel plot adds 0.25 to the value
        // held at the press.
        Write(kQIndex[index], std::clamp(mQAtPress - std::clamp(dy / plotH, -1.0f, 1.0f), 0.0f, 1.0f));
    } else {
        // Inverse of FrequencyToX, apart from its rounding down. The width is kept at 1 or more so
        // that a collapsed plot does not divide by zero.
        const float frequency = static_cast<float>(kMinFreq) *
                                std::pow(static_cast<float>(kRatio), static_cast<float>(centre.x - mMarginLeft) /
                                                                         static_cast<float>(std::max(PlotWidth(), 1)));
        Write(kFreqIndex[index], std::clamp(FrequencyToValue(index, frequency), 0.0f, 1.0f));
        // The top of the plot gives 1 and the bottom 0; with no plot height the gain stays
        // neutral.
        const float gain =
            plotH > 0.0f ? std::clamp((static_cast<float>(mMarginTop - centre.y)) / plotH + 1.0f, 0.0f, 1.0f) : 0.5f;
        Write(kGainIndex[index], gain);
    }
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

void ParamEQ::OnPointDoubleClicked(DraggablePoint*, int index, const juce::MouseEvent& e)
{
    if (index >= 0 && index < kBands && !e.mods.isPopupMenu())
        Write(kGainIndex[index], 0.5f);
}

float ParamEQ::Scale() const
{
    // Painted before its children were built, the editor uses its design size.
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

// Draws the frequency lines and labels, then the decibel ones. Here s scales the dashes and line
// widths, while the label offsets are fixed pixels.
void ParamEQ::PaintGrid(juce::Graphics& g, float s)
{
    const int h = getHeight();
    const juce::Font font = Text().GetFont();
    g.setFont(font);
    const float hf = font.getHeight();
    const float dashes[] = {5.0f * s, 2.0f * s};
    const int n = mNumGridLines;
    g.setColour(mGridColour);
    for (int u = 0; u <= n; ++u) {
        const float f = static_cast<float>(kMinFreq) *
                        std::pow(static_cast<float>(kRatio), static_cast<float>(u) / static_cast<float>(n));
        const float x = FrequencyToX(f);
        // The last label uses kMaxFreq itself. FormatNumber rounds down, so a computed 19999.9
        // would read "19.9K".
        std::string label = u == n ? FormatNumber(static_cast<float>(kMaxFreq)) : FormatNumber(f);
        if (u == 0)
            label += "Hz";
        const float tw = font.getStringWidthFloat(label);
        int left = static_cast<int>(x - tw / 2.0f);
        int width = static_cast<int>(tw);
        if (u > 0 && u < n) {
            g.drawDashedLine(juce::Line<float>(x, static_cast<float>(mMarginTop), x, static_cast<float>(h - mMarginBottom)),
                             dashes, 2, s);
            left = static_cast<int>(x - 3.0f - tw / 2.0f);
        } else if (u == n) {
            left = static_cast<int>(x - 12.0f - tw / 2.0f);
            width += mMarginRight;
        }
        g.drawText(label, juce::Rectangle<int>(left, static_cast<int>(static_cast<float>(h) - hf), width, static_cast<int>(hf)),
                   juce::Justification::centred, false);
    }
    g.setFont(juce::Font(8.0f));
    // 0 (or fewer) steps would divide by zero: no decibel grid then.
    if (mNumDbLines <= 0)
        return;
    const int m = mNumDbLines;
    const int step = kDbRange / m;
    const auto plotH = static_cast<float>(PlotHeight());
    const float endX = static_cast<float>(EndX()) - 0.5f;
    for (int k = -m; k <= m; ++k) {
        const float y = std::trunc(std::floor(static_cast<float>(h - mMarginBottom) -
                                              static_cast<float>(kDbRange + step * k) * plotH /
                                                  (2.0f * static_cast<float>(kDbRange))) +
                                   0.5f);
        // The two outermost rows get a label but no line, and the 0 dB row is solid.
        if (k > -m && k < m) {
            g.setColour(mGridColour);
            if (k == 0)
                g.drawLine(static_cast<float>(mMarginLeft), y, endX, y, 1.0f);
            else
                g.drawDashedLine(juce::Line<float>(static_cast<float>(mMarginLeft), y, endX, y), dashes, 2, s);
        }
        const int labelWidth = mMarginLeft - 4;
        if (labelWidth > 0) {
            g.setColour(mColour);
            g.drawText(FormatNumber(static_cast<float>(kDbRange) * static_cast<float>(k) / static_cast<float>(m)) + " db",
                       juce::Rectangle<int>(0, static_cast<int>(y) - 4, labelWidth, 8), juce::Justification::centred,
                       false);
        }
    }
}

// Draws the paths cached by BuildCurve without recomputing them. The order matters: the grid lies
// beneath the curve, and the translucent fill goes over both.
void ParamEQ::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float s = Scale();
    if (mDrawGrid)
        PaintGrid(g, s);
    const juce::PathStrokeType stroke(3.0f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (mDrawGlow) {
        ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(g, mCurvePath, mColour, stroke, 30.0f * s);
    } else {
        g.setColour(mColour);
        g.strokePath(mCurvePath, stroke);
    }
    // The fill takes a fifth of the curve colour's own alpha, so an opaque 255 gives 51.
    const int alpha = std::min(255, static_cast<int>(std::lround(0.2 * mColour.getAlpha())));
    g.setColour(mColour.withAlpha(static_cast<juce::uint8>(alpha)));
    g.fillPath(mFillPath);
}

} // namespace Ondrel::JuceOndrelLib
