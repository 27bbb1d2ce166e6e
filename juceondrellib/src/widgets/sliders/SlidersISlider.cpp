// The typed compositions of the plain slider view.
#include "widgets/sliders/SliderCreation.h"
#include "widgets/sliders/SliderFeatures.h"

namespace Ondrel::JuceOndrelLib::Sliders::Detail {

// The view is fixed at compile time by the template argument and the candidate feature sets by the
// TypedFeatureSets argument; only the type string is matched at run time.
std::unique_ptr<ISlider> CreateTypedISlider(const std::string& type, rapidxml::xml_node<char>* node,
                                            const std::string& name, IMidiConfigDimensions* midiManager,
                                            SShared& shared)
{
    return CreateTypedOf<ISlider>(TypedFeatureSets{}, type, node, name, midiManager, shared);
}

} // namespace Ondrel::JuceOndrelLib::Sliders::Detail
