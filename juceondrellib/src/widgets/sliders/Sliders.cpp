#include "widgets/sliders/Sliders.h"

#include "CException.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "XMLUtils.h"
#include "widgets/sliders/FeatureSets.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/SliderComposer.h"
#include "widgets/sliders/WithNoFeature.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace Ondrel::JuceOndrelLib::Sliders {

namespace {

using DeclarativeUI::SShared;

constexpr std::array<std::string_view, 7> kViewNames{"softknob",  "slidingknob",     "softimageknob",
                                                     "textslider", "imageslider",    "imagetextslider",
                                                     "curveslopeslider"};

// The catalogue's type strings, in the factory's order.
constexpr std::array<std::string_view, 45> kTypeNames{
    "fader", "double", "modulation", "feedback", "faderfeedback", "ghost", "ghostfader", "magnetic",
    "doublemagnetic", "magneticfader", "magneticmodulation", "magneticmodfader", "hiddenandvarying",
    "magnetichiddenandvarying", "mapped_sensitivity", "doubleandmod", "modfader", "doublemodfader", "constrained",
    "customreset", "customresetfader", "switch", "discretized", "discretizedmappedsensitivity", "highlight",
    "modulationhighlight", "modulationhighlightdiscretized", "magneticmodulationhighlightdiscretized",
    "magneticmodulationhighlight", "mouseupnotifier", "magneticswitch", "magneticfaderswitch",
    "modulationdiscretized", "mousedownparam", "randomfader", "magneticrandomfader", "radomfaderandtooltip",
    "parametersum", "magneticdiscretized", "magneticfeedback", "magnetichiddenandvaryingfeedback",
    "constrainedfader", "magneticconstrainedfader", "autofade", "autofold"};

std::string Substituted(const rapidxml::xml_attribute<char>* attribute, const SShared& shared)
{
    return attribute != nullptr ? shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()))
                                : std::string();
}

// The mix-in's own XML attributes (a mix-in without any has no SetAttributes).
template <class M, class Slider>
void SetAttributesOf(Slider& slider, rapidxml::xml_node<char>* node, const std::string& name, SShared& shared,
                     const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    if constexpr (requires(M& m) { m.SetAttributes(node, name, shared, parameters); })
        static_cast<M&>(slider).SetAttributes(node, name, shared, parameters);
}

// One composition of View and FeatureSet bound to the node's parameters. The
// slider is owned from its construction, so a later step that throws frees it.
template <class View, class FeatureSet, class... With>
std::unique_ptr<ISlider> CreateSliderComposition(rapidxml::xml_node<char>* node, const std::string& name,
                                                 IMidiConfigDimensions* /*midiManager*/, SShared& shared)
{
    DeclarativeUI::ParametersAttributes::SParameterAttribute parameters =
        DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    if (parameters.paramIds.empty() || parameters.paramIds.front() != parameters.paramId) {
        parameters.paramIds.insert(parameters.paramIds.begin(), parameters.paramId);
        parameters.paramNames.insert(parameters.paramNames.begin(), std::string());
    }
    ISliderAttribute attribute;
    ISlider::ReadSliderAttributes(node, shared, attribute);
    auto slider = std::make_unique<SliderComposer<View, FeatureSet, With...>>(name, attribute, shared.mGenerator,
                                                                            parameters.paramIds);
    slider->InitParameterControllers(node, name, shared, parameters, false);
    // TEMPORARY: MIDI learn binds each entry without its assignment manager
    // and the tooltip manager does not exist yet; both come with their subsystems.
    for (const auto& entry : slider->GetEntries()) {
        if (entry.controller == nullptr)
            continue;
        MidiAssignable& assignable = slider->GetMidiAssignable(entry.paramId);
        assignable.Init(slider.get(), slider.get());
        assignable.AttachParamController(entry.controller.get());
    }
    slider->SetSpecificAttributes(node, shared);
    (SetAttributesOf<With>(*slider, node, name, shared, parameters), ...);
    slider->UpdateViewFromModel(parameters.paramIds.front());
    return slider;
}

} // namespace

bool IsSliderViewName(const std::string& name)
{
    return std::find(kViewNames.begin(), kViewNames.end(), name) != kViewNames.end();
}

bool IsKnownType(const std::string& type)
{
    return type.empty() || type == "slider" || std::find(kTypeNames.begin(), kTypeNames.end(), type) != kTypeNames.end();
}

bool IsBuilt(const SliderNames& names)
{
    return names.view == "slider" && (names.type.empty() || names.type == "slider");
}

SliderNames ResolveSliderNames(rapidxml::xml_node<char>* node, SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    SliderNames names;
    names.type = Substituted(XMLUtils::GetAttribute("type", node, style), shared);
    names.view.assign(node->name(), node->name_size());
    if (names.view == "slider") {
        if (const auto* view = XMLUtils::GetAttribute("view", node, style))
            names.view = Substituted(view, shared);
    }
    return names;
}

std::unique_ptr<ISlider> CreateComposedSlider(const SliderNames& /*names*/, rapidxml::xml_node<char>* /*node*/,
                                              const std::string& /*name*/, IMidiConfigDimensions* /*midiManager*/,
                                              SShared& /*shared*/)
{
    // TEMPORARY: no typed feature set is built yet.
    return nullptr;
}

std::unique_ptr<ISlider> CreateNoFeatureSlider(const SliderNames& names, rapidxml::xml_node<char>* node,
                                               const std::string& name, IMidiConfigDimensions* midiManager,
                                               SShared& shared)
{
    if (!names.type.empty())
        return nullptr;
    // TEMPORARY: the other views come with their own issues.
    if (names.view == "slider")
        return CreateSliderComposition<ISlider, NoFeature, WithNoFeature>(node, name, midiManager, shared);
    return nullptr;
}

std::unique_ptr<ISlider> CreateSliderFromXml(rapidxml::xml_node<char>* node, const std::string& name,
                                             IMidiConfigDimensions* midiManager, SShared& shared)
{
    SliderNames names = ResolveSliderNames(node, shared);
    const std::string recorded = names.type.empty() ? names.view : names.type + "_" + names.view;
    std::unique_ptr<ISlider> slider;
    if (!names.type.empty() && names.type != "slider") {
        slider = CreateComposedSlider(names, node, name, midiManager, shared);
        if (slider == nullptr)
            throw Ondrel::CException("ISlider: slider unknown. view:'" + names.view + "', type='" + names.type + "'",
                                     __FILE__, __LINE__);
    } else {
        names.type.clear();
        slider = CreateNoFeatureSlider(names, node, name, midiManager, shared);
        if (slider == nullptr)
            throw Ondrel::CException("ISlider: view unknown:'" + names.view + "'", __FILE__, __LINE__);
    }
    if (shared.mRecordUsedComponents) {
        shared.mUsedComponents.insert("ISlider");
        shared.mUsedComponents.insert(recorded);
    }
    return slider;
}

} // namespace Ondrel::JuceOndrelLib::Sliders
