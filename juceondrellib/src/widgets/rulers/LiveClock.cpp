/*
 * Draws a parameter as a clock hand with a fading trail. Each model update pushes the new angle to
 * the front of a short history and asks for a repaint. Painting only reads that history, laying
 * the face and the mark first, then the wedges from oldest to newest, and the needle on top.
 */
#include "widgets/rulers/LiveClock.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "graphics/drawables/ADrawable.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kTwoPi = 6.2831855f;
// A wedge this close to a full turn is drawn as the closed arc alone.
constexpr float kFullTurnLimit = 6.2800436f;
constexpr float kStrokeShare = 0.11f;

juce::PathStrokeType HandStroke(float width)
{
    return {kStrokeShare * width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt};
}

} // namespace

LiveClock::LiveClock(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamId paramId)
    : SmartComponent(name), IViewControlled(generator, {paramId}, this)
{
}

LiveClock::~LiveClock() = default;

std::unique_ptr<LiveClock> LiveClock::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return std::make_unique<LiveClock>(name, shared.mGenerator, parameters.paramId);
}

const AttributesMap& LiveClock::GetAttributesMap() const
{
    static const AttributesMap map("liveclock", SmartComponent::GetAttributesMap());
    return map;
}

void LiveClock::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    // Without an entry or a controller the hand rests at 0.
    const DeclarativeUI::IParameterController* controller = GetEntries().empty() ? nullptr : GetEntries()[0].controller.get();
    const float value = controller == nullptr ? 0.0f : controller->GetValue();
    // Going from 0.9 to 0.1 stores 5.65 and then 0.63. The drop counts as a wrap, so 5.65 becomes
    // -0.63 and the wedge spans the short way through twelve.
    mHistory.push_front(value * kTwoPi);
    if (mHistory.size() > kHistory)
        mHistory.pop_back();
    // Any step back is a wrap: the older positions lie a turn before.
    if (mHistory.size() >= 2 && mHistory[0] < mHistory[1])
        for (std::size_t i = 1; i < mHistory.size(); ++i)
            mHistory[i] -= kTwoPi;
    RepaintWholePaintingArea();
}

juce::Path LiveClock::TrailWedge(float a, float b) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float cx = w / 2.0f;
    const float rx = 0.4f * w;
    // The ellipse keeps a margin of a tenth of the width on each side, also when the component is
    // not square: 100 by 200 gives radii of 40 and 90 round the centre (50, 100).
    const float ry = (h - 0.2f * w) / 2.0f;
    const float cy = ry + 0.1f * w;
    juce::Path wedge;
    wedge.startNewSubPath(cx + rx * std::sin(a), cy - ry * std::cos(a));
    wedge.addCentredArc(cx, cy, rx, ry, 0.0f, a, b, false);
    if (std::abs(a - b) <= kFullTurnLimit)
        wedge.lineTo(cx, cy);
    wedge.closeSubPath();
    return wedge;
}

void LiveClock::PaintContent(juce::Graphics& g)
{
    const ADrawable* drawable = GetCurrentDrawable();
    const juce::Colour face = drawable != nullptr ? drawable->Background().GetColour() : juce::Colour();
    const juce::Colour hand = drawable != nullptr ? drawable->Foreground().GetColour() : juce::Colour();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    g.setColour(face);
    g.fillEllipse(0.0f, 0.0f, w, h);
    // Scales a channel to about five sevenths, so 255 becomes 182; the face's alpha is kept.
    const auto darker = [](juce::uint8 c) { return static_cast<juce::uint8>(static_cast<float>(c) * 0.71428573f); };
    g.setColour(juce::Colour(darker(face.getRed()), darker(face.getGreen()), darker(face.getBlue()), face.getAlpha()));
    juce::Path mark;
    mark.startNewSubPath(cx, 1.0f);
    mark.lineTo(cx, cy);
    g.strokePath(mark, HandStroke(w));
    const std::size_t n = mHistory.size();
    if (n == 0)
        return;
    for (std::size_t i = 1; i < n; ++i) {
        // The share grows towards the newest pair. Four positions make three wedges at 1/4, 2/4
        // and 3/4 of the hand's alpha, so the trail stays fainter than the needle.
        const float share = static_cast<float>(i) * (1.0f / static_cast<float>(n));
        const float alpha = std::min(255.0f, std::nearbyint(static_cast<float>(hand.getAlpha()) * share));
        g.setColour(hand.withAlpha(static_cast<juce::uint8>(alpha)));
        g.fillPath(TrailWedge(mHistory[n - i], mHistory[n - i - 1]));
    }
    const float theta = mHistory[0];
    juce::Path needle;
    needle.startNewSubPath(cx, cy);
    // Same radii as in TrailWedge, so the needle's tip meets the edge of the newest wedge.
    needle.lineTo(cx + 0.4f * w * std::sin(theta), cy - (cy - 0.1f * w) * std::cos(theta));
    g.setColour(hand);
    g.strokePath(needle, HandStroke(w));
}

} // namespace Ondrel::JuceOndrelLib
