#pragma once

#include <array>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

class ISlider;

// The base of every feature mix-in of a slider composition. A mix-in reaches
// its slider only through GetSlider (the composition answers itself) and
// offers hooks by name (HitTest, Paint, OnParamChanged, SetExternalValue,
// AddParamTooltipInfos, InterceptMouseEvent, InterceptMouseWheel,
// GetDragSensitivity, ApplyDragDelta), which the composition finds at compile
// time. Never destroyed through this base.
class SliderFeature {
public:
    using Point = std::array<int32_t, 2>;
    static constexpr Point kNoPosition{2147483647, 2147483647};

    virtual ISlider& GetSlider() = 0;
    virtual const ISlider& GetSlider() const = 0;
    // Where popups opened from the slider should appear; kNoPosition: no opinion.
    virtual Point GetPopupPosition() const { return kNoPosition; }

protected:
    SliderFeature() = default;
    ~SliderFeature() = default;
    SliderFeature(const SliderFeature&) = default;
    SliderFeature& operator=(const SliderFeature&) = default;
};

} // namespace Ondrel::JuceOndrelLib
