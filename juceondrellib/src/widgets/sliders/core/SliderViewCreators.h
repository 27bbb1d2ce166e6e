#pragma once

// The creators of each view's compositions, without the compositions: the
// factory reaches them through this header, each view's translation unit
// instantiates its own.
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {
class ISlider;
class IMidiAssignmentManager;
class SoftBar;
class SoftKnob;
class SoftImageKnob;
class SlidingKnob;
class ImageSlider;
class TextSlider;
class ImageTextSlider;
class CurveSlopeSlider;
namespace DeclarativeUI {
class SShared;
}
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib::Sliders::Detail {

template <class View>
std::unique_ptr<ISlider> CreateViewSlider(const std::string& type, rapidxml::xml_node<char>* node,
                                          const std::string& name, IMidiAssignmentManager* midiManager,
                                          DeclarativeUI::SShared& shared);

using ViewCreator = std::unique_ptr<ISlider> (*)(const std::string&, rapidxml::xml_node<char>*, const std::string&,
                                                 IMidiAssignmentManager*, DeclarativeUI::SShared&);

} // namespace Ondrel::JuceOndrelLib::Sliders::Detail
