#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// A component rendered through a cached texture in the GUI's OpenGL context.
// TEMPORARY: a SmartComponent with the two hooks, painting in software and
// caching no texture, until the signal displays build the cached rendering.
class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent {
public:
    explicit OpenGLRenderedSmartComponent(const std::string& name) : SmartComponent(name) {}

    // Called before and after the cached texture is rendered.
    virtual void BeforeRenderingTexture() {}
    virtual void AfterRenderingTexture() {}
};

} // namespace Ondrel::JuceOndrelLib
