/*
 * Decides at each paint whether the panel fills itself or leaves the darkening to OpenGL.
 */
#include "widgets/windows/TransparentPanel.h"

#include "DeclarativeUI/views/OndrelContext.h"

namespace Ondrel::JuceOndrelLib {

bool TransparentPanel::IsDarkenedByOpenGL() const
{
    const DeclarativeUI::OndrelContext* context = GetContext();
    // A fully transparent overlay colour darkens nothing, so the normal fill is painted then.
    return context != nullptr && context->GetOpenGLContext() != nullptr && context->GetOwnerView() != nullptr &&
           mOpenGLOverlayColour.getAlpha() != 0;
}

void TransparentPanel::PaintContent(juce::Graphics& g)
{
    if (!IsDarkenedByOpenGL())
        SmartComponent::PaintContent(g);
}

} // namespace Ondrel::JuceOndrelLib
