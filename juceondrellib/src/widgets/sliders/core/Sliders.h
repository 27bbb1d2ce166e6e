#pragma once

#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class ISlider;
class IMidiAssignmentManager;
namespace DeclarativeUI {
class SShared;
}

// The slider factory: one slider node of the GUI XML to one composition of a
// view (the tag, or "view" on the tag "slider") and a feature set ("type").
namespace Sliders {

// The view names other than "slider" and "softbar", which the creator tests itself.
bool IsSliderViewName(const std::string& name);

// The view and type a node names: "predefined-style" consulted, constants substituted.
struct SliderNames {
    std::string view;
    std::string type;
};
SliderNames ResolveSliderNames(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

// Never null: an unknown view throws "ISlider: view unknown:'<view>'", an
// unknown view or type with a type "ISlider: slider unknown. view:'<view>', type='<type>'".
std::unique_ptr<ISlider> CreateSliderFromXml(rapidxml::xml_node<char>* node, const std::string& name,
                                             IMidiAssignmentManager* midiManager, DeclarativeUI::SShared& shared);
// Null when view or (non-empty) type matches nothing built.
std::unique_ptr<ISlider> CreateComposedSlider(const SliderNames& names, rapidxml::xml_node<char>* node,
                                              const std::string& name, IMidiAssignmentManager* midiManager,
                                              DeclarativeUI::SShared& shared);
std::unique_ptr<ISlider> CreateNoFeatureSlider(const SliderNames& names, rapidxml::xml_node<char>* node,
                                               const std::string& name, IMidiAssignmentManager* midiManager,
                                               DeclarativeUI::SShared& shared);

} // namespace Sliders
} // namespace Ondrel::JuceOndrelLib
