#pragma once
// Read access to the software renderer's current state (target image, clip,
// transform, colour, resampling quality) for the few drawing paths that write
// pixels straight into the target. It pulls in JUCE's graphics module:
// include it from .cpp files only.
#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

using SoftwareRendererState = juce::RenderingHelpers::SoftwareRendererSavedState;

// The current state of g's renderer; nullptr when g does not draw into a software image.
SoftwareRendererState* SoftwareStateOf(juce::Graphics& g);

} // namespace Ondrel::JuceOndrelLib
