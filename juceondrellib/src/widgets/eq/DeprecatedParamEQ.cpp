/*
 * Shows and edits a four-band equaliser whose state lives in bound parameters. A refresh copies
 * the parameter values into mResponse, recomputes the coefficients and rebuilds the curve's path;
 * painting and hit testing then read only mResponse. A mouse press picks the nearest enabled band
 * and opens an edit on its controllers, drags write parameter values and refresh, and the release
 * closes the edit. Frequency and gain are handled as fractions from 0 to 1, while margins and
 * markers are in pixels. Sizes scale with the height recorded once the children have loaded.
 */
#include "widgets/eq/DeprecatedParamEQ.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/ALookAndFeel.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

constexpr std::array<float, 4> kDefaultFrequency{0.0f, 0.3f, 0.5f, 0.7f};
constexpr float kDefaultGain = 0.6f;
constexpr float kDefaultQ = 0.5f;
// The square root is about 316 pixels.
constexpr int kNearEnough = 100000; // squared pixels: a band farther from the press is never a candidate

// The fallback applies only to a missing attribute. Text that isn't a number reads as 0, and "1.5"
// reads as 1.
int IntegerOf(const rapidxml::xml_attribute<char>* attribute, int fallback)
{
    return attribute == nullptr ? fallback : std::atoi(attribute->value());
}

} // namespace

// Sets up margins and band defaults before the first refresh, which overwrites just the values
// that have a bound parameter. The component has no size yet at that point, so LayoutChildren
// repeats the refresh when it gets one.
DeprecatedParamEQ::DeprecatedParamEQ(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<ParamId>& ids, const Settings& settings)
    : SmartComponent(name), IViewControlled(generator, ids, this), mParamIds(ids), mColour(settings.colour),
      mGridColour(settings.colour.withAlpha(static_cast<juce::uint8>(0x80))), mPointSize(settings.pointSize),
      mDbLines(settings.dbLines), mFreqLines(settings.freqLines), mDrawGrid(settings.drawGrid),
      mDrawGlow(settings.drawGlow)
{
    mClickOnMouseDown = true;
    mResponse.mMinFrequency = settings.minFrequency;
    mResponse.mMaxFrequency = settings.maxFrequency;
    mResponse.mBandMinFrequency = settings.bandMin;
    mResponse.mBandMaxFrequency = settings.bandMax;
    // The grid's labels need room at the left and the bottom; without a grid the plot takes nearly
    // the whole component.
    if (mDrawGrid) {
        mResponse.mLeftMargin = 35;
        mResponse.mBottomMargin = 14;
        mResponse.mRightMargin = mPointSize;
        mResponse.mTopMargin = mPointSize / 2;
    } else {
        mResponse.mLeftMargin = 0;
        mResponse.mBottomMargin = 0;
        mResponse.mRightMargin = 1;
        mResponse.mTopMargin = 1;
    }
    // Unbound roles keep these for good.
    for (std::size_t b = 0; b < 4; ++b) {
        mResponse.mBandFrequency[b] = kDefaultFrequency[b];
        mResponse.mBandGain[b] = kDefaultGain;
        // A band whose on parameter is unbound therefore stays off, and is neither drawn as a
        // marker nor open to a mouse press.
        mResponse.mBandOn[b] = 0;
    }
    // Two entries for four bands: only the middle bands have a Q, and band b uses entry b - 1.
    mResponse.mBandQ = {kDefaultQ, kDefaultQ};
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

// Reads and checks the attributes before building the component, so most errors are thrown before
// an object exists. A pin image that fails to load throws later, and the unique_ptr then releases
// the component.
std::unique_ptr<DeprecatedParamEQ> DeprecatedParamEQ::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<ParamId> ids = parameters.paramIds;
    if (ids.empty() && parameters.paramId != DeclarativeUI::kNoParamId)
        ids.push_back(parameters.paramId);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto attribute = [&](const std::string& key) { return XMLUtils::GetAttribute(key, node, style); };
    Settings settings;
    settings.colour = AColour::GetOptionalColourAttribute("color", node, style, shared).value_or(juce::Colour());
    settings.pointSize = IntegerOf(attribute("point-size"), settings.pointSize);
    const auto* minFrequency = attribute("min-freq");
    const auto* maxFrequency = attribute("max-freq");
    // Both limits or neither: a single one would be paired with the other's default.
    if ((minFrequency == nullptr) != (maxFrequency == nullptr))
        throw CException("One of the attributes (freq-min or freq-max) is not defined", __FILE__, __LINE__);
    settings.minFrequency = IntegerOf(minFrequency, settings.minFrequency);
    settings.maxFrequency = IntegerOf(maxFrequency, settings.maxFrequency);
    // The pixel mappings divide by the logarithm of the integer ratio of the range.
    if (settings.minFrequency < 1 || settings.maxFrequency / settings.minFrequency < 2)
        throw CException("param-eq " + name + ": max-freq must be at least twice min-freq, and min-freq positive",
                         __FILE__, __LINE__);
    settings.dbLines = IntegerOf(attribute("dB-lines"), settings.dbLines);
    settings.freqLines = IntegerOf(attribute("freq-lines"), settings.freqLines);
    // Only the value 1 switches the grid on; any other number or text turns it off, and a missing
    // attribute leaves it on. The glow works the same way but is off by default.
    settings.drawGrid = IntegerOf(attribute("draw-grid"), 1) == 1;
    settings.drawGlow = IntegerOf(attribute("draw-glow"), 0) == 1;
    const auto* pin = attribute("pin-image");
    const std::string pinImage = pin != nullptr ? shared.ReplaceConstants(pin->value()) : std::string();
    for (std::size_t b = 0; b < 4; ++b) {
        // The attributes count bands from 1, so band index 0 reads min1 and max1.
        settings.bandMin[b] = IntegerOf(attribute("min" + std::to_string(b + 1)), -1);
        settings.bandMax[b] = IntegerOf(attribute("max" + std::to_string(b + 1)), -1);
    }
    if (ids.size() < kParamCount)
        throw CException("param-eq " + name + ": needs the 14 parameters of its four bands", __FILE__, __LINE__);
    auto eq = std::make_unique<DeprecatedParamEQ>(name, shared.mGenerator, ids, settings);
    if (!pinImage.empty() && !eq->SetImagePath("pin-image", pinImage))
        throw CException("Can't find image " + pinImage + " for param-eq ", "GetParamEQAttribute", __LINE__);
    DeclarativeUI::AttachComponent(eq.get(), eq.get(), shared.mParamTooltipRegistry, parameters);
    return eq;
}

// Returns null for a role outside the list or one without a parameter, so callers test the pointer
// instead of the role. It relies on the entries being in the same order as mParamIds. The entry
// keeps ownership of the controller.
DeclarativeUI::IParameterController* DeprecatedParamEQ::ControllerAt(int role) const
{
    const auto& entries = GetEntries();
    if (role < 0 || role >= static_cast<int>(entries.size()) || mParamIds[static_cast<std::size_t>(role)] == DeclarativeUI::kNoParamId)
        return nullptr;
    return entries[static_cast<std::size_t>(role)].controller.get();
}

void DeprecatedParamEQ::UpdateBandFromParameters(int band)
{
    const auto b = static_cast<std::size_t>(band);
    if (const auto* frequency = ControllerAt(kFrequencyRole[b]))
        mResponse.mBandFrequency[b] = frequency->GetValue();
    if (const auto* gain = ControllerAt(kGainRole[b]))
        mResponse.mBandGain[b] = gain->GetValue();
    // The outer bands have a negative Q role. The test also guards the index, since b - 1 would
    // wrap round for band 0.
    if (kQRole[b] >= 0)
        if (const auto* q = ControllerAt(kQRole[b]))
            mResponse.mBandQ[b - 1] = q->GetValue();
    // Refreshes the switches of all four bands, whichever band was asked for. Rounding up makes
    // any fraction count as on: 0.2 becomes 1, and 0 stays 0.
    for (std::size_t other = 0; other < 4; ++other)
        if (const auto* on = ControllerAt(kOnRole[other]))
            mResponse.mBandOn[other] = static_cast<int>(std::ceil(on->GetValue()));
}

// Ignores which parameter changed and refreshes everything, so callers pass kNoParamId to force a
// full update. The order matters: coefficients come from the band values, and the path is built
// last, once the coefficients and the current size are in place.
void DeprecatedParamEQ::UpdateViewFromModel(ParamId)
{
    for (int band = 0; band < 4; ++band)
        UpdateBandFromParameters(band);
    mResponse.UpdateCoefficients();
    mResponse.mWidth = getWidth();
    mResponse.mHeight = getHeight();
    mResponse.UpdateResponsePath();
    repaint();
}

// Records the height that later scaling is measured against. Until this has run HeightRatio is 1
// and pin images aren't drawn.
void DeprecatedParamEQ::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    const juce::Image& pin = GetImage("pin-image");
    mPinImageHeight = pin.isValid() ? pin.getHeight() : 0;
}

void DeprecatedParamEQ::LayoutChildren()
{
    // The path is in pixels, so a new size calls for a full refresh.
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

float DeprecatedParamEQ::HeightRatio() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

// Gain 1 sits at the top margin and gain 0 at the bottom of the plot. With gain 0.75, plot height
// 200 and top margin 5, y is 50 + 5 = 55. ApplyBandDrag inverts this, and the two must change
// together.
juce::Point<int> DeprecatedParamEQ::MarkerCentre(int band) const
{
    const float gain = mResponse.mBandGain[static_cast<std::size_t>(band)];
    return {mResponse.BandFrequencyToX(band),
            static_cast<int>((1.0f - gain) * static_cast<float>(mResponse.PlotHeight())) + mResponse.mTopMargin};
}

// --- painting ----------------------------------------------------------------------------------

double DeprecatedParamEQ::PlotEndX() const
{
    // Where the maximum frequency falls on the logarithmic axis. The axis is scaled by the
    // whole-number ratio of the range, so the end matches the plot width when the maximum is an
    // exact multiple of the minimum, and lies beyond it otherwise.
    const ParamEqResponse& r = mResponse;
    return std::floor(r.mLeftMargin + r.PlotWidth() *
                                          std::log(static_cast<double>(r.mMaxFrequency) / static_cast<double>(r.mMinFrequency)) /
                                          std::log(static_cast<double>(r.RangeRatio())));
}

// Only computes lines and labels; PaintGrid draws them. The result is empty when the grid is off.
DeprecatedParamEQ::Grid DeprecatedParamEQ::BuildGrid() const
{
    Grid grid;
    if (!mDrawGrid)
        return grid;
    const ParamEqResponse& r = mResponse;
    const int hc = getHeight();
    const int d = r.mLeftMargin - 2;
    const int plotWidth = r.PlotWidth();
    const double ratio = r.RangeRatio();
    const auto label = [&grid](const std::string& text, int x, int y, int w, int h) {
        grid.labels.push_back({text, {x, y, w, h}});
    };
    // A count of 0 still labels the minimum frequency, while a negative count drops the frequency
    // axis altogether.
    if (mFreqLines >= 0) {
        label(ParamEqResponse::FormatGridValue(static_cast<float>(r.mMinFrequency)) + "Hz", r.mLeftMargin - d / 2, hc - 8,
              d, 8);
        const int n = mFreqLines;
        for (int i = 1; i <= n; ++i) {
            // Equal steps on a logarithmic axis. From 20 to 20000 with n = 3 the powers are about
            // 10 and 100, giving lines at 200 and 2000 Hz; the last step adds only the label of
            // the maximum, as the frame already closes the plot there.
            const double power = std::pow(ratio, static_cast<double>(i) / n);
            const int x = static_cast<int>(std::floor(r.mLeftMargin + plotWidth * std::log(power) / std::log(ratio)));
            if (i < n) {
                grid.lines.push_back({{static_cast<float>(x), static_cast<float>(r.mTopMargin), static_cast<float>(x),
                                       static_cast<float>(hc - r.mBottomMargin)},
                                      mGridColour});
                label(ParamEqResponse::FormatGridValue(static_cast<float>(r.mMinFrequency * power)), x - 3 - d / 2,
                      hc - 8, d, 8);
            } else {
                label(ParamEqResponse::FormatGridValue(static_cast<float>(r.mMaxFrequency)), x - d / 2 - 12, hc - 8,
                      r.mRightMargin + d, 8);
            }
        }
    }
    // A step count below 1 has no levels to divide the range into.
    const int m = mDbLines;
    const auto xEnd = static_cast<float>(PlotEndX());
    // Runs over 2m + 1 levels. With m = 2 these are the full negative range, half of it, 0, and
    // the two positive counterparts; the outermost get a label but no line, and 0 dB is drawn in
    // the main colour.
    for (int i = -m; i <= m && m >= 1; ++i) {
        const float level = static_cast<float>(r.mDbRange) * static_cast<float>(i) / static_cast<float>(m);
        // Shifts the level by the range so that it starts at 0: the lowest level lands on the
        // bottom of the plot, and 0 dB halfway up.
        const float unclamped = static_cast<float>(hc - r.mBottomMargin) -
                                (static_cast<float>(r.mDbRange) + level) * static_cast<float>(r.PlotHeight()) /
                                    (2.0f * static_cast<float>(r.mDbRange));
        const int y = static_cast<int>(std::floor(unclamped) + 0.5f);
        if (i > -m && i < m)
            grid.lines.push_back({{static_cast<float>(r.mLeftMargin), static_cast<float>(y), xEnd - 1.0f,
                                   static_cast<float>(y)},
                                  i == 0 ? mColour : mGridColour});
        label(ParamEqResponse::FormatGridValue(level) + " db", 0, y - 4, r.mLeftMargin - 4, 8);
    }
    return grid;
}

void DeprecatedParamEQ::PaintGrid(juce::Graphics& g) const
{
    const Grid grid = BuildGrid();
    for (const GridLine& line : grid.lines) {
        g.setColour(line.colour);
        g.drawLine(line.line);
    }
    g.setColour(mColour);
    g.setFont(juce::Font(8.0f));
    for (const GridLabel& label : grid.labels)
        g.drawText(label.text, label.box, juce::Justification::centred, true);
    const ParamEqResponse& r = mResponse;
    g.drawRoundedRectangle(static_cast<float>(r.mLeftMargin), static_cast<float>(r.mTopMargin),
                           static_cast<float>(PlotEndX() - r.mLeftMargin - 1.5), static_cast<float>(r.PlotHeight() - 1),
                           4.0f, 2.0f);
}

void DeprecatedParamEQ::PaintMarkers(juce::Graphics& g) const
{
    g.setColour(mColour);
    const juce::Image& pin = GetImage("pin-image");
    for (int band = 0; band < 4; ++band) {
        if (mResponse.mBandOn[static_cast<std::size_t>(band)] == 0)
            continue;
        const juce::Point<int> c = MarkerCentre(band);
        if (pin.isValid() && mReferenceHeight > 0) {
            // Multiplying before dividing preserves the scale in integer arithmetic: a pin 16
            // pixels high, loaded at height 200 and shown at 300, becomes 24, whereas 300 / 200
            // alone would truncate to 1. The image is drawn into a square of that side.
            const int l = getHeight() * mPinImageHeight / mReferenceHeight;
            g.drawImage(pin, c.x - l / 2, c.y - l / 2, l, l, 0, 0, pin.getWidth(), pin.getHeight(), false);
            continue;
        }
        const int p = mPointSize;
        g.fillEllipse(static_cast<float>(c.x - p / 2), static_cast<float>(c.y - p / 2), static_cast<float>(p),
                      static_cast<float>(p));
        g.drawText(juce::String(band + 1), c.x - p / 2, c.y + p / 2 + 2, p, 10, juce::Justification::centred, true);
    }
}

// Paints from back to front: grid, curve, fill, then markers, so the band handles are never
// covered.
void DeprecatedParamEQ::PaintContent(juce::Graphics& g)
{
    if (mDrawGrid)
        PaintGrid(g);
    // Stroke and glow widths are meant for the height at loading and grow or shrink with the
    // component.
    const float k = HeightRatio();
    const juce::PathStrokeType stroke(3.0f * k, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (mDrawGlow) {
        ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(g, mResponse.mResponsePath, mColour, stroke, 30.0f * k);
    } else {
        g.setColour(mColour);
        g.strokePath(mResponse.mResponsePath, stroke);
    }
    const juce::Colour fill = GetCurrentDrawable()->Background().GetColour();
    const juce::Colour halved =
        fill.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(0.5f * fill.getAlpha()))));
    if (!mResponse.mFillPath.isEmpty()) {
        const auto hc = static_cast<float>(getHeight());
        // The fill is half as opaque as the background colour at a quarter and three quarters of
        // the height, and fades to nothing in the middle.
        juce::ColourGradient gradient(halved, 0.0f, 0.75f * hc, halved, 0.0f, 0.25f * hc, false);
        gradient.addColour(0.5, fill.withAlpha(juce::uint8(0)));
        g.setGradientFill(gradient);
        g.fillPath(mResponse.mFillPath);
    }
    PaintMarkers(g);
}

// --- mouse -------------------------------------------------------------------------------------

std::vector<DeclarativeUI::IParameterController*> DeprecatedParamEQ::EditedControllers(int band) const
{
    // Leaves out unbound roles and, for the outer bands, the negative Q role. Press and release
    // both use this list, so an edit is begun and ended on the same controllers.
    const auto b = static_cast<std::size_t>(band);
    std::vector<DeclarativeUI::IParameterController*> controllers;
    for (const int role : {kFrequencyRole[b], kGainRole[b], kQRole[b]})
        if (auto* controller = ControllerAt(role))
            controllers.push_back(controller);
    return controllers;
}

// Needs a selected band, as mSelectedBand is used as an index. A plain press or drag sets
// frequency and gain from the absolute position, limited to 0 to 1, so moving outside the plot
// holds the band at its edge.
void DeprecatedParamEQ::ApplyBandDrag(const juce::MouseEvent& e, bool atPress)
{
    const auto b = static_cast<std::size_t>(mSelectedBand);
    const juce::Point<int> at = e.getPosition();
    if (!e.mods.isPopupMenu()) {
        const float frequency =
            std::clamp(mResponse.XToBandFrequency(mSelectedBand, static_cast<float>(at.x)), 0.0f, 1.0f);
        const float gain = std::clamp(
            static_cast<float>(mResponse.mTopMargin - at.y) / static_cast<float>(std::max(1, mResponse.PlotHeight())) + 1.0f,
            0.0f, 1.0f);
        if (mParamIds[static_cast<std::size_t>(kFrequencyRole[b])] != DeclarativeUI::kNoParamId)
            SetParamIdValue(mParamIds[static_cast<std::size_t>(kFrequencyRole[b])], true, frequency);
        if (mParamIds[static_cast<std::size_t>(kGainRole[b])] != DeclarativeUI::kNoParamId)
            SetParamIdValue(mParamIds[static_cast<std::size_t>(kGainRole[b])], true, gain);
        return;
    }
    // A popup press only starts the gesture; its drags set the Q of the middle bands.
    if (atPress || kQRole[b] < 0 || mParamIds[static_cast<std::size_t>(kQRole[b])] == DeclarativeUI::kNoParamId)
        return;
    // Q follows the distance from the press, not from the previous drag, so rounding doesn't add
    // up. Moving up 50 pixels with plot height 200 gives a delta of -0.25, which takes a Q of 0.5
    // to 0.75.
    const float travel = static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y));
    const float delta = std::clamp(travel / static_cast<float>(std::max(1, mResponse.PlotHeight())), -1.0f, 1.0f);
    SetParamIdValue(mParamIds[static_cast<std::size_t>(kQRole[b])], true, std::clamp(mQAtPress - delta, 0.0f, 1.0f));
}

// Finds the nearest enabled band first and only then decides whether it is close enough. The base
// handler runs even if no band was hit.
void DeprecatedParamEQ::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    mSelectedBand = -1;
    const juce::Point<int> at = e.getPosition();
    int candidate = -1;
    int nearest = kNearEnough;
    for (int band = 0; band < 4; ++band) {
        if (mResponse.mBandOn[static_cast<std::size_t>(band)] == 0)
            continue;
        const juce::Point<int> c = MarkerCentre(band);
        const int squared = (c.x - at.x) * (c.x - at.x) + (c.y - at.y) * (c.y - at.y);
        // The strict comparison lets the lower band win when two markers are equally near.
        if (squared < nearest) {
            candidate = band;
            nearest = squared;
        }
    }
    bool hit = false;
    if (candidate >= 0) {
        // Distances stay squared, so no root is needed. With a pin image the limit is half its
        // scaled height, squared; without one it is three times the point size, so a size of 12
        // allows 36, or 6 pixels.
        if (mPinImageHeight > 0 && mReferenceHeight > 0) {
            const double r = getHeight() * 0.5 * mPinImageHeight / mReferenceHeight;
            hit = nearest <= static_cast<int>(r * r);
        } else {
            hit = nearest <= 3 * mPointSize;
        }
    }
    if (hit) {
        mSelectedBand = candidate;
        // Edits are opened before ApplyBandDrag writes the first value, so that the change belongs
        // to the gesture.
        for (auto* controller : EditedControllers(candidate))
            controller->BeginEdit();
        // Taken before any drag, as the starting value that vertical travel is added to.
        if (kQRole[static_cast<std::size_t>(candidate)] >= 0)
            mQAtPress = mResponse.mBandQ[static_cast<std::size_t>(candidate) - 1];
        ApplyBandDrag(e, true);
        UpdateViewFromModel(DeclarativeUI::kNoParamId);
    }
    SmartComponent::mouseDown(e);
}

void DeprecatedParamEQ::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (mSelectedBand >= 0) {
        // A drag that began away from a marker has no selected band and changes nothing here.
        ApplyBandDrag(e, false);
        UpdateViewFromModel(DeclarativeUI::kNoParamId);
    }
    SmartComponent::mouseDrag(e);
}

void DeprecatedParamEQ::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (mSelectedBand >= 0) {
        // The selection is cleared only after this loop, which still needs the band to find its
        // controllers.
        for (auto* controller : EditedControllers(mSelectedBand))
            controller->EndEdit();
        mSelectedBand = -1;
    }
    SmartComponent::mouseUp(e);
}

} // namespace Ondrel::JuceOndrelLib
