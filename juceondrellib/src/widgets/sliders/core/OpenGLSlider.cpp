/*
 * Builds a rotary knob from an XML node and draws it as a list of coloured ring sectors. PlanFrame
 * does the geometry from plain arguments alone, CurrentFrame feeds it the shown value and the
 * MIDI-learn state, and RenderOpenGLWithinParentContext turns the resulting list into GL calls. A
 * frame without sectors stands for a knob that has no controller yet, and nothing is drawn for it.
 */
#include "OpenGLSlider.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>
#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
// Start plus travel is 7 pi / 3, a full turn and pi / 3. The sixth of the circle left over, pi / 3
// to 2 pi / 3, is where PlanFrame puts the gap, so these constants must change together.
constexpr float kTravel = 5.2359877f;     // 5 pi / 3
constexpr float kStart = 2.0943952f;      // 2 pi / 3
constexpr float kCentre = 1.5f * kPi;     // the middle of the travel
constexpr float kPointerWidth = 0.12566371f; // pi / 25

// The knob's proportions, all as fractions of its width.
constexpr float kCentreY = 0.53515625f;
constexpr float kTrackInner = 0.1953125f;
constexpr float kTrackOuter = 0.3671875f;
constexpr float kBandInner = 0.29296875f;
constexpr float kBandMiddle = 0.3203125f;
constexpr float kPointerInner = 0.25390625f;
constexpr float kDotRadius = 0.03125f;
constexpr float kDotY = 0.91796875f;
constexpr float kLeftDotX = 0.24609375f;
constexpr float kRightDotX = 0.75390625f;
constexpr float kCentreDotY = 0.0390625f;

juce::Colour Tinted(juce::Colour colour, juce::Colour overlay)
{
    // The overlay's alpha only decides whether there is a tint. Above zero it is made opaque
    // first, so a faint overlay colours the knob as strongly as a solid one.
    if (overlay.getAlpha() == 0)
        return colour;
    return colour.interpolatedWith(overlay.withAlpha(static_cast<juce::uint8>(0xFF)), 0.5f);
}

} // namespace

OpenGLSlider::OpenGLSlider(const std::string& name, const ISliderAttribute& base, const SSliderAttribute& attribute,
                           const SOpenGLSliderAttribute& own, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<ParamId>& ids)
    : Slider(name, base, attribute, generator, ids), SOpenGLSliderAttribute(own)
{
    mUsesOpenGL = true;
}

std::unique_ptr<DeclarativeUI::SmartComponent> OpenGLSlider::Create(rapidxml::xml_node<char>* node,
                                                                    const std::string& name,
                                                                    IMidiAssignmentManager* midiManager,
                                                                    DeclarativeUI::SShared& shared)
{
    const SNodeReading read = ReadNode(node, name, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    SOpenGLSliderAttribute own;
    if (const auto* disc = XMLUtils::GetAttribute("disc_color", node, style))
        own.mDiscColour = AColour::GetColourFromAttribute(disc, shared);
    if (const auto* bipolar = XMLUtils::GetAttribute("bipolar", node, style)) {
        const double result =
            ArithmeticExpression(std::string_view(bipolar->value(), bipolar->value_size())).Evaluate(shared.mNumericConstants);
        // An expression that evaluates to NaN leaves the knob unipolar. Another nonzero result, a
        // negative one too, makes it bipolar.
        own.mBipolar = !std::isnan(result) && result != 0.0;
    }
    // The constructor gets the main parameter only, which ReadNode has put first; the full set
    // goes to BindParameters. No image is loaded, since the knob is drawn from geometry.
    auto slider = std::make_unique<OpenGLSlider>(name, read.base, read.attribute, own, shared.mGenerator,
                                                 std::vector<ParamId>{read.parameters.paramIds.front()});
    slider->BindParameters(node, name, midiManager, shared, read.parameters);
    return slider;
}

float OpenGLSlider::AngleOf(float v)
{
    // For v = 0.5 this gives 2.618 + 2.094 = 4.712, which is kCentre.
    return v * kTravel + kStart;
}

OpenGLSlider::Frame OpenGLSlider::PlanFrame(float width, float v, bool bipolar, juce::Colour disc,
                                            juce::Colour overlay)
{
    const float w = width;
    const juce::Colour track = Tinted(juce::Colour(kTrackColour), overlay);
    const juce::Colour gap = Tinted(juce::Colour(kGapColour), overlay);
    const juce::Colour d = Tinted(disc, overlay);
    const juce::Colour arc = d.interpolatedWith(track, 0.7f);
    const juce::Point<float> c(0.5f * w, kCentreY * w);
    const auto dot = [&](float x, float y) {
        return RingSector{15, d, d, {x * w, y * w}, kDotRadius * w, 0.0f, 0.0f, kTwoPi};
    };

    Frame frame;
    // Later sectors cover earlier ones, so the track comes first and the pointer last. At most
    // eight are added here and the array holds nine; Add does not check the bound, so a larger
    // drawing needs a larger array.
    frame.Add({40, track, track, c, kTrackInner * w, kTrackOuter * w, 0.0f, kTwoPi});
    frame.Add({40, gap, gap, c, kTrackInner * w, kTrackOuter * w, kPi / 3.0f, kStart});
    frame.Add(dot(kLeftDotX, kDotY));
    frame.Add(dot(kRightDotX, kDotY));
    const float alpha = AngleOf(v);
    float from = kStart;
    float to = alpha;
    // The arc's ends must be in rising order. A bipolar knob at 0.25 fills from 3.403 up to the
    // centre at 4.712, and at 0.75 from 4.712 up to 6.021.
    if (bipolar) {
        from = v < 0.5f ? alpha : kCentre;
        to = v < 0.5f ? kCentre : alpha;
    }
    // A unipolar knob at 0 has from equal to to, and then gets no arc.
    if (from < to) {
        frame.Add({40, track, arc, c, kBandInner * w, kBandMiddle * w, from, to});
        frame.Add({40, d, d, c, kBandMiddle * w, kTrackOuter * w, from, to});
    }
    if (bipolar)
        frame.Add(dot(0.5f, kCentreDotY));
    // A wedge that stays inside the travel: after the angle at the start, before it at the end.
    const float shift = v * kPointerWidth;
    // At v = 0.5 the shift is half the pointer's width, which centres the wedge on the angle.
    frame.Add({2, d, d, c, kPointerInner * w, kTrackOuter * w, alpha - shift, alpha + kPointerWidth - shift});
    return frame;
}

const DeclarativeUI::IViewControlled::Entry* OpenGLSlider::MainEntry() const
{
    // The result points into the entry list, so it is meant for use right away, as in
    // CurrentFrame, and not for keeping.
    const ParamId id = GetMainParamId();
    for (const Entry& entry : GetEntries())
        if (entry.paramId == id && entry.controller != nullptr)
            return &entry;
    return nullptr;
}

std::optional<float> OpenGLSlider::ShownValue()
{
    // GetDisplayedPosition answers 0 when there are no entries, which looks like a real value at
    // the start of the range. The empty optional keeps the two cases apart.
    if (MainEntry() == nullptr)
        return std::nullopt;
    return GetDisplayedPosition();
}

OpenGLSlider::Frame OpenGLSlider::CurrentFrame()
{
    const Entry* main = MainEntry();
    const std::optional<float> v = ShownValue();
    if (main == nullptr || !v)
        return {};
    const MidiAssignable& learn = main->midiAssignable;
    // Only the width goes in, because the vertical positions are fractions of the width too. The
    // height matters just for the projection and the outline.
    Frame frame = PlanFrame(static_cast<float>(getWidth()), *v, mBipolar, mDiscColour, learn.GetOverlayColour());
    // The learn target's outline: targeted, a learn or mapping mode on, and the knob taking the mouse.
    frame.outline = learn.IsLearnTargetSelected() && (learn.IsMidiLearnOn() || learn.IsAssignmentActive()) &&
                    !IsMouseBlocked();
    return frame;
}

void OpenGLSlider::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    const Frame frame = CurrentFrame();
    // Leaving before glPushMatrix keeps the matrix stack balanced.
    if (frame.count == 0)
        return;
    const auto w = static_cast<double>(getWidth());
    const auto h = static_cast<double>(getHeight());
    // glOrtho multiplies the current matrix, so the parent's modelview matrix is pushed first and
    // restored by the pop at the end.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // y runs down, as in the component: the gap and the range dots sit at the bottom.
    glOrtho(0.0, w, h, 0.0, -10.0, 10.0);
    for (int i = 0; i < frame.count; ++i) {
        const RingSector& s = frame.sectors[static_cast<std::size_t>(i)];
        OpenGLGraphicalUtility::DrawRingSegment(s.segments, s.colourA, s.colourB, s.centre, s.radiusA, s.radiusB,
                                                s.start, s.end);
    }
    // Drawn after the sectors, so the outline lies on top of them.
    if (frame.outline) {
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glLineWidth(4.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(0.0f, static_cast<float>(h));
        glVertex2f(static_cast<float>(w), static_cast<float>(h));
        glVertex2f(static_cast<float>(w), 0.0f);
        glEnd();
    }
    glPopMatrix();
}

void OpenGLSlider::UpdateViewFromModel(ParamId id)
{
    Slider::UpdateViewFromModel(id);
    // The base returns early for other parameters and skips the repaint when the strip frame stays
    // the same. This call runs in those cases as well.
    RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
