/*
 * Draws a quadratic response curve with three draggable handles and keeps its shape in up to four
 * bound parameters. Create builds the widget from an XML node; a press picks the nearest handle,
 * and drags write clamped model coordinates to that handle's parameters. After a write the cached
 * values are read back from the parameter controllers, and painting works from that cache.
 * mGrabbed links the mouse callbacks: Gesture chooses its parameters by it, so it is set before
 * the edit begins and cleared after the edit ends.
 */
#include "widgets/curves/ModulationCurve.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;

namespace {

// The view window in model units: a margin around the unit square for the handles and arrows.
constexpr float kViewLeft = -0.055f;
// The window covers x from -0.055 to 1.045, and y from 1.1 at the top edge down to -0.1, because
// pixel y grows downwards.
constexpr float kViewSpanX = 1.1f;
constexpr float kViewTop = 1.1f;
constexpr float kViewSpanY = 1.2f;

// Positions in mIds: the order of the parameter list decides which value each parameter drives.
enum ValueIndex { kY0 = 0, kX1 = 1, kY1 = 2, kY3 = 3 };

void Arrow(juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float h)
{
    juce::Path arrow;
    arrow.addArrow({from, to}, 0.01f * h, 0.04f * h, 0.08f * h);
    g.fillPath(arrow);
}

} // namespace

ModulationCurve::ModulationCurve(const std::string& name, const std::vector<ParamId>& ids, const Colours& colours,
                                 DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), IViewControlled(generator, ids, this), mIds(ids), mColours(colours)
{
    // Reading needs the IViewControlled base and mIds, both initialised before this body runs.
    ReadValues();
}

ModulationCurve::~ModulationCurve() = default;

std::unique_ptr<ModulationCurve> ModulationCurve::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    Colours colours;
    const auto colour = [&](const char* attributeName, juce::Colour& field) {
        if (const auto* attribute = XMLUtils::GetAttribute(attributeName, node, style))
            field = AColour::GetColourFromAttribute(attribute, shared);
    };
    colour("line-color", colours.line);
    colour("arrow-color", colours.arrow);
    colour("background-color", colours.background);
    std::vector<ParamId> ids = parameters.paramIds;
    // A lone parameter becomes index 0 and so drives y0; the other three values stay unbound.
    if (ids.empty() && parameters.paramId != kNoParamId)
        ids.push_back(parameters.paramId);
    auto curve = std::make_unique<ModulationCurve>(name, ids, colours, shared.mGenerator);
    curve->UpdateViewFromModel(kNoParamId);
    // The parameter tooltip registration joins here once the builder's attach step exists.
    return curve;
}

ParamId ModulationCurve::Id(int index) const
{
    // A list shorter than four is accepted: with two ids, y1 and y3 get kNoParamId, so Read gives
    // 0 for them and Write does nothing.
    return index < static_cast<int>(mIds.size()) ? mIds[static_cast<std::size_t>(index)] : kNoParamId;
}

float ModulationCurve::Read(int index)
{
    const ParamId id = Id(index);
    return id == kNoParamId ? 0.0f : GetParameterController(id).GetValue();
}

void ModulationCurve::Write(int index, float value)
{
    if (const ParamId id = Id(index); id != kNoParamId)
        SetParamIdValue(id, false, value);
}

void ModulationCurve::ReadValues()
{
    mY0 = Read(kY0);
    mX1 = Read(kX1);
    mY1 = Read(kY1);
    mY3 = Read(kY3);
}

void ModulationCurve::UpdateViewFromModel(ParamId)
{
    // All four values are reread whichever parameter changed, so kNoParamId serves as a full
    // refresh.
    ReadValues();
    repaint();
}

juce::Point<float> ModulationCurve::ToModel(juce::Point<float> pixel) const
{
    // The max keeps the division defined while the widget still has no size.
    return {kViewLeft + kViewSpanX * pixel.x / static_cast<float>(std::max(1, getWidth())),
            kViewTop - kViewSpanY * pixel.y / static_cast<float>(std::max(1, getHeight()))};
}

juce::Point<float> ModulationCurve::ToPixel(float x, float y) const
{
    // Adding 0.5 before truncating rounds to a whole pixel inside the window: at width 221, x = 0
    // gives 0.055 * 220 / 1.1 + 0.5 = 11.5, hence 11.
    return {std::trunc((x - kViewLeft) * static_cast<float>(getWidth() - 1) / kViewSpanX + 0.5f),
            std::trunc((kViewTop - y) * static_cast<float>(getHeight() - 1) / kViewSpanY + 0.5f)};
}

void ModulationCurve::Gesture(bool begin)
{
    // With nothing grabbed the list stays empty, so the release after a missed press ends no edit.
    std::vector<int> indices;
    if (mGrabbed == kControl)
        indices = {kX1, kY1};
    else if (mGrabbed == kStart)
        indices = {kY0};
    else if (mGrabbed == kEnd)
        indices = {kY3};
    for (const int index : indices)
        if (const ParamId id = Id(index); id != kNoParamId) {
            DeclarativeUI::IParameterController& controller = GetParameterController(id);
            begin ? controller.BeginEdit() : controller.EndEdit();
        }
}

void ModulationCurve::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    const juce::Point<float> m = ToModel(e.position);
    const auto squared = [&m](float x, float y) { return (m.x - x) * (m.x - x) + (m.y - y) * (m.y - y); };
    int best = kStart;
    float bestDistance = squared(0.0f, mY0);
    // Strict comparisons let the earlier handle win a tie, in the order start, control, end.
    if (const float d2 = squared(mX1, mY1); d2 < bestDistance) {
        best = kControl;
        bestDistance = d2;
    }
    if (const float d3 = squared(1.0f, mY3); d3 < bestDistance) {
        best = kEnd;
        bestDistance = d3;
    }
    // Both sides are squared, so the reach is about 0.14 model units.
    if (bestDistance <= kReach) {
        mGrabbed = best;
        Gesture(true);
        mGrabbedAtPress = {best == kStart ? 0.0f : best == kEnd ? 1.0f : m.x, m.y};
        mDown = m;
        // The handle jumps to the mouse, inside the unit square as a drag keeps it.
        const float x = std::clamp(m.x, 0.0f, 1.0f);
        const float y = std::clamp(m.y, 0.0f, 1.0f);
        if (best == kControl)
            Write(kX1, x);
        Write(best == kStart ? kY0 : best == kEnd ? kY3 : kY1, y);
        ReadValues();
        repaint();
    }
    SmartComponent::mouseDown(e);
}

void ModulationCurve::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (mGrabbed != kNone) {
        const juce::Point<float> m = ToModel(e.position);
        if (mGrabbed == kControl)
            Write(kX1, std::clamp(m.x, 0.0f, 1.0f));
        Write(mGrabbed == kStart ? kY0 : mGrabbed == kEnd ? kY3 : kY1, std::clamp(m.y, 0.0f, 1.0f));
        // The view follows what the controllers return, not the mouse; an unbound value stays at 0
        // however far its handle is pulled.
        ReadValues();
        repaint();
    }
    SmartComponent::mouseDrag(e);
}

void ModulationCurve::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    mDown = {};
    Gesture(false);
    mGrabbed = kNone;
    SmartComponent::mouseUp(e);
}

void ModulationCurve::PaintContent(juce::Graphics& g)
{
    const float h = static_cast<float>(getHeight());
    g.fillAll(mColours.background);
    g.setColour(mColours.arrow);
    Arrow(g, ToPixel(0.0f, 0.0f), ToPixel(0.0f, 1.0f), h);
    Arrow(g, ToPixel(0.0f, 0.5f), ToPixel(1.0f, 0.5f), h);
    g.setColour(mColours.line);
    const float d = 0.04f * h;
    for (const juce::Point<float> handle : {ToPixel(0.0f, mY0), ToPixel(1.0f, mY3), ToPixel(mX1, mY1)})
        g.fillEllipse(handle.x - d * 0.5f, handle.y - d * 0.5f, d, d);
    juce::Path curve;
    curve.startNewSubPath(ToPixel(0.0f, mY0));
    // The control handle is a Bézier control point, which the curve bends towards without
    // generally touching: with y0 = y3 = 0, x1 = 0.5 and y1 = 1 the curve peaks at 0.5.
    curve.quadraticTo(ToPixel(mX1, mY1), ToPixel(1.0f, mY3));
    g.strokePath(curve, juce::PathStrokeType(0.01f * h));
}

} // namespace Ondrel::JuceOndrelLib
