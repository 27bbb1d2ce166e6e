#pragma once

// Building one slider composition from its node: included by the factory's
// translation units (one per view, so that the compositions compile in parallel).
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/sliders/features/FeatureSets.h"
#include "ISlider.h"
#include "SliderComposer.h"
#include "SliderViewCreators.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {
class IMidiAssignmentManager;
}

namespace Ondrel::JuceOndrelLib::Sliders::Detail {

using DeclarativeUI::SShared;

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
std::unique_ptr<ISlider> CreateSliderCompositionOf(MixinList<With...>, rapidxml::xml_node<char>* node, const std::string& name,
                                                 IMidiAssignmentManager* midiManager, SShared& shared)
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
    for (const auto& entry : slider->GetEntries())
        if (entry.controller != nullptr)
            slider->GetMidiAssignable(entry.paramId).Init(midiManager, slider.get(), entry.controller.get());
    DeclarativeUI::AttachComponent(slider.get(), slider.get(), shared.mParamTooltipRegistry, parameters);
    slider->SetSpecificAttributes(node, shared);
    (SetAttributesOf<With>(*slider, node, name, shared, parameters), ...);
    slider->UpdateViewFromModel(parameters.paramIds.front());
    return slider;
}


template <class View, class FeatureSet>
std::unique_ptr<ISlider> CreateSliderComposition(rapidxml::xml_node<char>* node, const std::string& name,
                                                 IMidiAssignmentManager* midiManager, SShared& shared)
{
    return CreateSliderCompositionOf<View, FeatureSet>(typename FeatureSet::Mixins{}, node, name, midiManager,
                                                       shared);
}

// The composition of View with the typed feature set named type; null when none is.
template <class View, class... Sets>
std::unique_ptr<ISlider> CreateTypedOf(FeatureSetList<Sets...>, const std::string& type,
                                       rapidxml::xml_node<char>* node, const std::string& name,
                                       IMidiAssignmentManager* midiManager, SShared& shared)
{
    std::unique_ptr<ISlider> slider;
    ((slider == nullptr && type == Sets::kTypeName
          ? (slider = CreateSliderComposition<View, Sets>(node, name, midiManager, shared), 0)
          : 0),
     ...);
    return slider;
}

// The compositions of View: NoFeature for an empty type, else the typed
// feature set of that name (null when none is). Declared in
// SliderViewCreators.h, instantiated once in each view's translation unit.
template <class View>
std::unique_ptr<ISlider> CreateViewSlider(const std::string& type, rapidxml::xml_node<char>* node,
                                          const std::string& name, IMidiAssignmentManager* midiManager,
                                          SShared& shared)
{
    if (type.empty())
        return CreateSliderComposition<View, NoFeature>(node, name, midiManager, shared);
    return CreateTypedOf<View>(TypedFeatureSets{}, type, node, name, midiManager, shared);
}

} // namespace Ondrel::JuceOndrelLib::Sliders::Detail
