// The compositions of the view SoftKnob with every feature set (one translation
// unit per view, so that they compile in parallel).
#include "widgets/sliders/views/SoftKnob.h"

#include "SliderCreation.h"
#include "widgets/sliders/features/SliderFeatures.h"

namespace Ondrel::JuceOndrelLib::Sliders::Detail {

template std::unique_ptr<ISlider> CreateViewSlider<SoftKnob>(const std::string&, rapidxml::xml_node<char>*,
                                                        const std::string&, IMidiAssignmentManager*, SShared&);

} // namespace Ondrel::JuceOndrelLib::Sliders::Detail
