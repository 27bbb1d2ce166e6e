/*
 * Draws a threshold line over the curves of a stream tracer and keeps its height in step with a
 * parameter. Create builds the view and then reads its attributes; after that, parameter changes
 * reach UpdateViewFromModel, which turns the threshold into a linear gain and hands other ids to
 * the base class. The render pass reads the stored gain, so an update asks for a frame and draws
 * nothing itself. A slot switches the line on and off at run time.
 */
#include "widgets/scopes/EnvFollowerVisualizer.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingVariant.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {

// The order matters: Create takes entries 0 and 1 as the streams, and UpdateViewFromModel looks
// the threshold up at index 2.
const std::vector<std::string> kRoles{"audio-in", "env-follower-out", "threshold"};

} // namespace

std::unique_ptr<EnvFollowerVisualizer> EnvFollowerVisualizer::Create(rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<DeclarativeUI::ParamId> ids = StreamParamIds(parameters, {kRoles[0], kRoles[1]}, name);
    DeclarativeUI::ParamAttributesWithExpectedNames params{{}, parameters.paramNames, parameters.paramIds,
                                                           shared.mGenerator};
    auto view = std::make_unique<EnvFollowerVisualizer>(name, shared.mGenerator, std::move(params), std::move(ids));
    // Called on the finished object, so attributes absent from the node and its style leave the
    // member defaults: a white line that is shown.
    view->ReadTracerAttributes(node, shared);
    return view;
}

EnvFollowerVisualizer::EnvFollowerVisualizer(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             DeclarativeUI::ParamAttributesWithExpectedNames&& params,
                                             std::vector<DeclarativeUI::ParamId>&& streamParamIds)
    : StreamFeedbackTracer(name, generator, std::move(params), kSecondsShown, 1, 1, std::move(streamParamIds),
                           std::vector<std::string>(kRoles))
{
    RegisterSlot("DisplayEnvFollowerThreshold", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int show) { ShowThreshold(show); }));
}

void EnvFollowerVisualizer::ReadTracerAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    StreamFeedbackTracer::ReadTracerAttributes(node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    if (const auto colour = AColour::GetOptionalColourAttribute("threshold-color", node, style, shared))
        mThresholdColour = colour->getARGB();
    if (const auto* show = XMLUtils::GetAttribute("DisplayEnvFollowerThreshold", node, style))
        mShowThreshold = XMLUtils::ReadBoolAttribute(show, getName().toStdString(), shared);
}

void EnvFollowerVisualizer::ShowThreshold(int show)
{
    // Zero and negative values hide the line.
    mShowThreshold = show > 0;
    ++mFrameRequests;
    TriggerOpenGLRepaint();
}

void EnvFollowerVisualizer::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const DeclarativeUI::ParamId threshold = GetParamIdFromIdx(2);
    // The second test sends kNoParamId to the base class even when the threshold's own id is
    // kNoParamId and the two compare equal.
    if (id != threshold || id == DeclarativeUI::kNoParamId) {
        StreamFeedbackTracer::UpdateViewFromModel(id);
        return;
    }
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    // The mapping flips, clamps, bends and scales the position into dB.
    const float decibels = controller->GetMapping().PositionToValue(controller->GetValue());
    // Decibels to linear amplitude: 0 dB gives 1, -20 dB gives 0.1.
    const float gain = std::pow(10.0f, decibels / 20.0f);
    if (gain != mThresholdGain && mShowThreshold) {
        ++mFrameRequests;
        TriggerOpenGLRepaint();
    }
    // Stored while the line is hidden too, so that showing it later places it at the current
    // threshold.
    mThresholdGain = gain;
}

float EnvFollowerVisualizer::ThresholdY(float height) const
{
    // Taking off the line's own thickness keeps it inside the widget at full gain: with height 100
    // and scale 1, gain 1 gives 98 and the line covers 98 to 100; gain 0.5 gives 49.
    return (height - 2.0f * GetScale()) * mThresholdGain;
}

void EnvFollowerVisualizer::RenderOpenGLWithinParentContext()
{
    // The curves go first so that the line lies on top of them.
    StreamFeedbackTracer::RenderOpenGLWithinParentContext();
    if (!mShowThreshold || GetContext() == nullptr || !IsDisplayed())
        return;
    const juce::Colour colour(mThresholdColour);
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
    const float t = 2.0f * GetScale();
    const float y = ThresholdY(static_cast<float>(getHeight()));
    glRectf(0.0f, y, static_cast<float>(getWidth()), y + t);
}

} // namespace Ondrel::JuceOndrelLib
