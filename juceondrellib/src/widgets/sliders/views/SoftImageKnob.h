#pragma once

#include "widgets/sliders/views/SoftKnob.h"

#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "softimageknob": a soft knob with images for its centre and spans.
// TEMPORARY: the view's name and its own attribute map (the soft knob's
// entries); it reads and draws as the soft knob until its own attributes and
// drawing come with the slider views.
class SoftImageKnob : public SoftKnob {
public:
    using SoftKnob::SoftKnob;

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "softimageknob"; }
};

} // namespace Ondrel::JuceOndrelLib
