// The compositions of the view ImageSlider with every feature set (one translation
// unit per view, so that they compile in parallel).
#include "widgets/sliders/views/ImageSlider.h"

#include "SliderCreation.h"
#include "widgets/sliders/features/SliderFeatures.h"

namespace Ondrel::JuceOndrelLib::Sliders::Detail {

template std::unique_ptr<ISlider> CreateViewSlider<ImageSlider>(const std::string&, rapidxml::xml_node<char>*,
                                                        const std::string&, IMidiAssignmentManager*, SShared&);

} // namespace Ondrel::JuceOndrelLib::Sliders::Detail
