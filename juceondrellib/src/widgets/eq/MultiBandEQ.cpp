/*
 * Draws the combined response of several bands over a logarithmic frequency grid and lets the user
 * edit each band through a draggable point. Bands and points are parallel lists sharing one index.
 * LayoutChildren fixes a frequency per pixel column and hands the list to the bands; their
 * magnitudes are multiplied in UpdateSumCurve and stored as pixel heights for PaintContent. Mouse
 * callbacks from a point change its band, the band writes its parameters and calls OnBandChanged,
 * and that refreshes the curve and the point, so edits and parameter updates share one route to
 * the screen.
 */
#include "widgets/eq/MultiBandEQ.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kGainMin = -15.0f;
constexpr float kGainMax = 15.0f;
// Marks "no fill colour of its own": PaintContent then takes the curve colour. The text "FFFFFF"
// passed to SetAlphaColour parses to this same value.
constexpr juce::uint32 kUseCurveColour = 0x00FFFFFF;

// A whole hexadecimal ARGB text; none for anything else.
std::optional<juce::Colour> ParseArgb(const std::string& text)
{
    // The digit test keeps out signs, spaces and a "0x" prefix, which std::stoul would accept, and
    // eight digits at most always fit 32 bits. Shorter text leaves the high digits zero: "FF0000"
    // is red with alpha 0.
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    return juce::Colour(static_cast<juce::uint32>(std::stoul(text, nullptr, 16)));
}

// The ends are handled before the cast because the amount has no useful upper limit when read, and
// a float beyond 255 must not be cast to a byte. 0.25 gives 63.75, rounded to 64.
juce::uint8 AlphaOf(float amount)
{
    if (amount <= 0.0f)
        return 0;
    if (amount >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(std::nearbyint(amount * 255.0f));
}

} // namespace

MultiBandEQ::MultiBandEQ(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : SmartComponent(name), IViewControlledWithParamList(parameters, this)
{
    // The axis must span the same limits that UpdateSumCurve and PlacePoint use, or a dragged
    // point would not stay under the mouse.
    mGainAxis.SetRange(kGainMin, kGainMax);
    RegisterSlot("SetPointsColor", DeclarativeUI::e_void_string,
                 std::function<void(std::string)>([this](std::string text) { SetPointsColour(text); }));
    RegisterSlot("SetAlphaColor", DeclarativeUI::e_void_string,
                 std::function<void(std::string)>([this](std::string text) { SetAlphaColour(text); }));
}

MultiBandEQ::~MultiBandEQ()
{
    // The bands hold a raw pointer to this editor as their owner, so they go while it still
    // exists.
    mBands.clear();
    mPoints.clear();
}

std::unique_ptr<MultiBandEQ> MultiBandEQ::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    DeclarativeUI::ParamAttributesWithExpectedNames parameters;
    parameters.expectedNames = {"EditedBand", "Scale"};
    parameters.paramNames = attributes.paramNames;
    parameters.paramIds = attributes.paramIds;
    parameters.generator = shared.mGenerator;
    auto eq = std::make_unique<MultiBandEQ>(name, parameters);

    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    if (const auto colour = AColour::GetOptionalColourAttribute("grid-color", node, style, shared))
        eq->mGridColour = *colour;
    // Each attribute falls back to the member's present value, so the defaults stay in the class.
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    eq->mLineThickness = XMLUtils::GetFloatAttribute("line-thickness", node, style, shared.mNumericConstants,
                                                     eq->mLineThickness, kNoLimit);
    eq->mPrettyAlphaAmount = XMLUtils::GetFloatAttribute("pretty-alpha-amount", node, style, shared.mNumericConstants,
                                                         eq->mPrettyAlphaAmount, kNoLimit);
    if (const auto colour = AColour::GetOptionalColourAttribute("alpha-color", node, style, shared))
        eq->mAlphaColour = *colour;
    DraggablePoint::ReadAttributes(*eq, node, shared);

    int index = 0;
    // Nothing in the loop makes a band report a change, which matters because PlacePoint expects a
    // point for each band it is asked about. Points are added as hidden children; PlacePoint shows
    // those of active bands.
    for (auto* child = node->first_node("band"); child != nullptr; child = child->next_sibling("band"), ++index) {
        eq->mBands.push_back(Band::Create(child, eq.get(), index, shared));
        auto point = std::make_unique<DraggablePoint>(name + std::to_string(index), eq.get(), index,
                                                      juce::Point<int>(0, 0), 26);
        eq->addChildComponent(point.get());
        eq->mPoints.push_back(std::move(point));
    }
    // OnPointPressed and UpdateSelection treat the item index of EditedBand as a band index, so
    // the counts must agree. Without that parameter the test is skipped.
    if (const auto* edited = eq->RoleController(kEditedBand);
        edited != nullptr && edited->GetItemCount() != static_cast<int>(eq->mBands.size()))
        throw CException("multibandeq " + name + ": the number of bands (" + std::to_string(eq->mBands.size()) +
                             ") must match the number of values in the EditedBand param (" +
                             std::to_string(edited->GetItemCount()) + ").",
                         "MultiBandEQ", __LINE__);
    // The bands start from their parameters' current values.
    for (const auto& band : eq->mBands)
        for (const auto& entry : band->GetEntries())
            band->UpdateViewFromModel(entry.paramId);
    return eq;
}

DeclarativeUI::IParameterController* MultiBandEQ::RoleController(Role role) const
{
    // A role doubles as an index into the entries, so the two orders must agree. Callers must be
    // ready for null.
    const auto& entries = GetEntries();
    const auto index = static_cast<std::size_t>(role);
    return index < entries.size() ? entries[index].controller.get() : nullptr;
}

void MultiBandEQ::LayoutChildren()
{
    const int w = getWidth();
    // One entry per pixel column; a width of zero leaves both lists empty, which OnPointDragged
    // and PaintContent test for.
    mFrequencies.assign(static_cast<std::size_t>(std::max(w, 0)), 0.0f);
    mSumCurve.assign(mFrequencies.size(), 0.0f);
    mMinorGridColumns.clear();
    mMajorGridColumns.clear();
    // Comes before PlacePoint, which centres each point using its width.
    const int side = static_cast<int>(static_cast<float>(kHandleSizeAtScaleOne) * GetScale());
    for (auto& point : mPoints)
        point->setSize(side, side);

    float decade = 10.0f;
    int decades = 1;
    float previous = kMinFrequency;
    for (int i = 0; i < w; ++i) {
        // Equal steps in the logarithm give each octave the same width. A single column would
        // divide by zero, so it takes the lowest frequency.
        const float a = w > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(w - 1), 0.0f, 1.0f) : 0.0f;
        const float f = std::clamp(std::pow(10.0f, kLogMinFrequency + a * kLogSpan), kMinFrequency, kMaxFrequency);
        mFrequencies[static_cast<std::size_t>(i)] = f;
        // A line falls where the leading digit changes: with decade at 10, going from 19.9 to 20.1
        // moves the floor from 1 to 2. At 100 the quotient reaches 10, so the column is also a
        // major one and decade becomes 100, making 200 the next line.
        if (std::floor(f / decade) != std::floor(previous / decade)) {
            mMinorGridColumns.push_back(static_cast<std::size_t>(i));
            if (f / decade >= 10.0f) {
                mMajorGridColumns.push_back(static_cast<std::size_t>(i));
                decade = std::pow(10.0f, static_cast<float>(++decades));
            }
        }
        previous = f;
    }
    for (const auto& band : mBands) {
        band->mResponseFrequencies = mFrequencies;
        // Passing false keeps the bands quiet, so the sum and the points are refreshed once below
        // and not once per band.
        band->ComputeResponse(false);
    }
    UpdateSumCurve();
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        PlacePoint(static_cast<int>(i));
}

void MultiBandEQ::UpdateSumCurve()
{
    // Starts from 1, which is 0 dB, because linear gains multiply where decibels add. With no
    // active band the curve is therefore flat.
    std::fill(mSumCurve.begin(), mSumCurve.end(), 1.0f);
    for (const auto& band : mBands) {
        if (!band->IsActive())
            continue;
        const auto& magnitudes = band->GetMagnitudes();
        // Both sizes are tested because a band has no magnitudes before the first layout.
        for (std::size_t i = 0; i < mSumCurve.size() && i < magnitudes.size(); ++i)
            mSumCurve[i] *= magnitudes[i];
    }
    const auto span = static_cast<float>(getHeight() - 1);
    for (float& v : mSumCurve) {
        // The list changes meaning here, from linear gain to pixel height. The floor of 0.000001
        // (-120 dB) keeps the logarithm finite. A gain of 4 is about 12.04 dB, and at a height of
        // 301 it lands at 2.96 / 30 * 300, about 29.6. Gains above 15 dB come out negative, above
        // the top edge.
        const float db = 20.0f * std::log10(std::max(v, 0.000001f));
        v = (kGainMax - db) / (kGainMax - kGainMin) * span;
    }
}

void MultiBandEQ::PlacePoint(int index)
{
    if (index < 0 || index >= static_cast<int>(mBands.size()))
        return;
    const Band& band = *mBands[static_cast<std::size_t>(index)];
    DraggablePoint& point = *mPoints[static_cast<std::size_t>(index)];
    point.setVisible(band.IsActive());
    // A hidden point keeps its old place; switching the band on again comes back through
    // OnBandChanged and moves it.
    if (!band.IsActive())
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float frequency = std::clamp(band.GetFrequency(), kMinFrequency, kMaxFrequency);
    // The inverse of the column formula in LayoutChildren, so the point sits on the column of its
    // frequency.
    const float x = (w - 1.0f) * std::clamp((std::log10(frequency) - kLogMinFrequency) / kLogSpan, 0.0f, 1.0f);
    const float y = (h - 1.0f) * (kGainMax - band.GetGain()) / (kGainMax - kGainMin);
    // Skipped for an empty editor, where the divisions would be by zero.
    if (w > 0.0f && h > 0.0f)
        point.SetNormalisedPosition({x / w, y / h});
    const float s = static_cast<float>(point.getWidth());
    point.setTopLeftPosition(static_cast<int>(x - s / 2.0f), static_cast<int>(y - s / 2.0f));
}

void MultiBandEQ::OnBandChanged(Band*, int index)
{
    UpdateSumCurve();
    PlacePoint(index);
    repaint();
}

void MultiBandEQ::UpdateSelection()
{
    const auto* edited = RoleController(kEditedBand);
    if (edited == nullptr)
        return;
    // The circle follows the parameter and not the mouse, so a selection made elsewhere shows here
    // too.
    const int selected = edited->GetItemIndex();
    for (std::size_t j = 0; j < mPoints.size(); ++j)
        mPoints[j]->SetCircled(static_cast<int>(j) == selected);
}

void MultiBandEQ::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id == DeclarativeUI::kNoParamId)
        return;
    // Just the editor's own two parameters are handled here; those of a band go to
    // Band::UpdateViewFromModel. The scale is read afresh in PaintContent, so a repaint is enough.
    if (id == mParamIds[kEditedBand])
        UpdateSelection();
    else if (id == mParamIds[kScale])
        repaint();
}

void MultiBandEQ::OnPointPressed(DraggablePoint*, int index, juce::Point<int>, const juce::MouseEvent& e)
{
    // Sets the start for the Q drag, which works with differences; otherwise its first step would
    // be measured from an earlier drag.
    if ((e.mods.getRawFlags() & (kCtrl | kRightButton)) != 0)
        mLastDragY = e.position.y;
    if (auto* edited = RoleController(kEditedBand)) {
        const int items = edited->GetItemCount();
        // Spreads the items evenly over 0..1: band 2 of 5 gives 2 / 4 = 0.5. A single item would
        // divide by zero and gets 0.
        edited->SetValue(true, items > 1 ? static_cast<float>(index) / static_cast<float>(items - 1) : 0.0f);
        UpdateSelection();
    }
}

void MultiBandEQ::OnPointDragged(DraggablePoint*, int index, juce::Point<int> centre, const juce::MouseEvent& e)
{
    if (index < 0 || index >= static_cast<int>(mBands.size()) || mFrequencies.empty())
        return;
    Band& band = *mBands[static_cast<std::size_t>(index)];
    const int flags = e.mods.getRawFlags();
    if ((flags & kLeftButton) != 0) {
        const int w = getWidth();
        const int h = getHeight();
        // Reading the column's frequency limits a drag to the frequencies on screen, in steps of
        // one pixel.
        const float frequency = mFrequencies[static_cast<std::size_t>(std::clamp(centre.x, 0, w - 1))];
        float m = h > 1 ? static_cast<float>(std::clamp(centre.y, 0, h - 1)) / static_cast<float>(h - 1) : 0.0f;
        // Pixels count downwards and gain upwards, so an unflipped axis is turned over. At a
        // height of 301, y = 75 gives 0.25, then 0.75, which a straight axis makes 7.5 dB.
        if (!mGainAxis.IsFlipped())
            m = 1.0f - m;
        float gain = mGainAxis->Map(std::clamp(m, 0.0f, 1.0f));
        if (!mGainAxis.IsCustom())
            gain = mGainAxis.GetMin() + (mGainAxis.GetMax() - mGainAxis.GetMin()) * gain;
        band.SetFreqAndGain(frequency, gain);
    } else if ((flags & (kCtrl | kRightButton)) != 0) {
        float delta = (e.position.y - mLastDragY) * kQPerPixel;
        // Moved on at each step so that AdjustQ receives the latest movement alone and not the
        // whole drag again.
        mLastDragY = e.position.y;
        // A cut hangs below the 0 dB line, so the sign is turned to make a movement towards that
        // line act alike for boosts and cuts.
        if (band.GetGain() < 0.0f)
            delta = -delta;
        band.AdjustQ(delta);
    }
}

void MultiBandEQ::OnPointDoubleClicked(DraggablePoint*, int index, const juce::MouseEvent&)
{
    if (index >= 0 && index < static_cast<int>(mBands.size())) {
        Band& band = *mBands[static_cast<std::size_t>(index)];
        // Sets the gain to 0 dB, or to the nearest limit if the band's range leaves 0 out. The
        // frequency passes through unchanged but is written again as well.
        band.SetFreqAndGain(band.GetFrequency(), 0.0f);
    }
}

void MultiBandEQ::OnPointWheelMoved(DraggablePoint*, int index, const juce::MouseEvent&,
                                    const juce::MouseWheelDetails& wheel)
{
    if (index < 0 || index >= static_cast<int>(mBands.size()))
        return;
    Band& band = *mBands[static_cast<std::size_t>(index)];
    // A reversed wheel and a cut each flip the sign, so together they cancel out.
    const float delta = wheel.isReversed != (band.GetGain() < 0.0f) ? -wheel.deltaY : wheel.deltaY;
    band.AdjustQ(delta);
}

void MultiBandEQ::SetPointsColour(const std::string& text)
{
    const auto colour = ParseArgb(text);
    if (!colour) {
        OLOG("gui", CLog::kWarning, "multibandeq " + getName().toStdString() + ": '" + text + "' is no ARGB colour");
        return;
    }
    // Stored as well as applied to the existing points, so pointLook stays in step with them. Text
    // that fails to parse has returned above, leaving the old colour.
    pointLook.colour = *colour;
    for (auto& point : mPoints)
        point->SetColour(*colour);
}

void MultiBandEQ::SetAlphaColour(const std::string& text)
{
    const auto colour = ParseArgb(text);
    if (!colour) {
        OLOG("gui", CLog::kWarning, "multibandeq " + getName().toStdString() + ": '" + text + "' is no ARGB colour");
        return;
    }
    mAlphaColour = *colour;
    repaint();
}

void MultiBandEQ::PaintContent(juce::Graphics& g)
{
    float scale = 1.0f;
    if (const auto* controller = RoleController(kScale))
        scale = controller->GetValue();
    const int w = getWidth();
    const int h = getHeight();
    const float mid = static_cast<float>(h) / 2.0f;
    g.setColour(Background().GetColour());
    g.fillRect(getLocalBounds());
    g.setColour(mGridColour);
    g.fillRect(0.0f, mid - 1.0f, static_cast<float>(w), 2.0f);
    // A curve laid out for another width would not match the columns, so only the background and
    // centre line are drawn. This also protects the read of the first entry below.
    if (mSumCurve.empty() || static_cast<int>(mSumCurve.size()) != w)
        return;
    // Scales the distance from the centre line and not the height itself: with the centre at 150
    // and a scale of 0.5, a height of 30 becomes 90.
    const auto at = [&](std::size_t j) { return mid + (mSumCurve[j] - mid) * scale; };
    juce::Path curve;
    curve.startNewSubPath(0.0f, at(0));
    const juce::Colour minor =
        mGridColour.withAlpha(static_cast<juce::uint8>(std::nearbyint(mGridColour.getAlpha() / 2.0f)));
    std::size_t major = 0;
    std::size_t minorCursor = 0;
    for (std::size_t j = 1; j < mSumCurve.size(); ++j) {
        // Both column lists ascend, so the cursors only move forward and one pass over the width
        // serves them all.
        while (major < mMajorGridColumns.size() && mMajorGridColumns[major] < j)
            ++major;
        while (minorCursor < mMinorGridColumns.size() && mMinorGridColumns[minorCursor] < j)
            ++minorCursor;
        // A major column is in the minor list too; testing it first draws it once, at full
        // strength.
        if (major < mMajorGridColumns.size() && mMajorGridColumns[major] == j) {
            g.setColour(mGridColour);
            g.fillRect(static_cast<int>(j), 0, 1, h);
        } else if (minorCursor < mMinorGridColumns.size() && mMinorGridColumns[minorCursor] == j) {
            g.setColour(minor);
            g.fillRect(static_cast<int>(j), 0, 1, h);
        }
        curve.lineTo(static_cast<float>(j), at(j));
    }
    const juce::Colour curveColour = Foreground().GetColour();
    // The alpha of the fill colour has no effect on the fill, since withAlpha replaces it below.
    const juce::Colour fillColour = mAlphaColour == juce::Colour(kUseCurveColour) ? curveColour : mAlphaColour;
    // A copy is closed along the centre line for the fill, while the curve stays open so that its
    // stroke gets no line along the centre.
    juce::Path area(curve);
    area.lineTo(static_cast<float>(w), mid);
    area.lineTo(0.0f, mid);
    area.closeSubPath();
    const juce::uint8 alpha = AlphaOf(mPrettyAlphaAmount);
    juce::ColourGradient gradient(fillColour.withAlpha(alpha), 0.0f, 0.0f, fillColour.withAlpha(alpha), 0.0f,
                                  static_cast<float>(h), false);
    // Clear at half height and strongest at the top and bottom edges, so the fill fades out
    // towards the centre line.
    gradient.addColour(0.5, fillColour.withAlpha(static_cast<juce::uint8>(0)));
    g.setGradientFill(gradient);
    g.fillPath(area);
    g.setColour(curveColour);
    g.strokePath(curve,
                 juce::PathStrokeType(mLineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace Ondrel::JuceOndrelLib
