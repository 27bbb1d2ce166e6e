#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The overlay that a top-level panel lays over its parent while it is open. It
// darkens with its fill colour; where the GUI's view renders with OpenGL the
// darkening is its OpenGL overlay colour instead, drawn over the OpenGL widgets
// as well, so the fill is not painted there too.
class TransparentPanel : public DeclarativeUI::SmartComponent {
public:
    explicit TransparentPanel(const std::string& name) : SmartComponent(name) {}

    void PaintContent(juce::Graphics& g) override;
    // Whether the view's OpenGL pass draws the overlay colour over this panel.
    bool IsDarkenedByOpenGL() const;
};

} // namespace Ondrel::JuceOndrelLib
