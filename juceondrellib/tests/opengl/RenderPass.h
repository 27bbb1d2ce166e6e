#pragma once

// A view's OpenGL frame as the GUI's view runs it, for tests that render a
// component tree in an OpenGLWindow: the root's area as scissor and viewport,
// then the recursive render. Runs on the render thread with the context current.
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GLFrame.h"

#include <juce_opengl/juce_opengl.h>

namespace OrvexTest {

// Clears the square target to opaque black and renders root, with the
// message thread's lock when locked is set (the frames that repaints ask for).
inline void RenderView(Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext& context,
                       Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& root, int size, bool locked = true)
{
    using namespace juce::gl;
    const auto render = [&] {
        GLFrame::Begin(size);
        context.Transform() = juce::AffineTransform();
        context.PushClipRegion(root.getLocalBounds().toFloat());
        glEnable(GL_SCISSOR_TEST);
        context.ApplyClipAndViewport();
        root.RenderOpenGLRecursive(0, 0);
        context.PopClipRegion();
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, size, size);
    };
    if (locked) {
        const juce::MessageManagerLock lock;
        render();
    } else {
        render();
    }
}

} // namespace OrvexTest
