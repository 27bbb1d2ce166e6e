#pragma once

// Helpers for tests that draw with OpenGL on the render thread of an
// OpenGLWindow and read the result back.
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <string>
#include <vector>

namespace OrvexTest::GLFrame {

// The whole size x size window as the target, cleared to opaque black, with
// both matrices the identity (the views' convention: drawing sets its own
// orthographic projection on the model-view matrix).
inline void Begin(int size)
{
    using namespace juce::gl;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Begin, then blending as the views' pass blends (straight alpha over).
inline void BeginBlended(int size)
{
    using namespace juce::gl;
    Begin(size);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The window's pixels, upright: image row 0 is the frame's top row.
inline juce::Image Read(int size)
{
    using namespace juce::gl;
    juce::Image image(juce::Image::ARGB, size, size, true);
    std::vector<juce::uint8> rows(static_cast<size_t>(size * size * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const juce::uint8* p = &rows[static_cast<size_t>(((size - 1 - y) * size + x) * 4)];
            image.setPixelAt(x, y, juce::Colour(p[0], p[1], p[2], p[3]));
        }
    return image;
}

// Writes the image as "paint-output/<name>" in the working folder, to be looked at.
inline juce::File Save(const juce::Image& image, const std::string& name)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile("paint-output").getChildFile(name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
    return file;
}

inline GLint CurrentProgram()
{
    GLint program = -1;
    juce::gl::glGetIntegerv(juce::gl::GL_CURRENT_PROGRAM, &program);
    return program;
}

// A uniform's value as the program holds it; -1 without a program.
inline float UniformFloat(juce::OpenGLShaderProgram* program, const char* name)
{
    GLfloat value = -1.0f;
    if (program != nullptr)
        juce::gl::glGetUniformfv(program->getProgramID(),
                                 juce::gl::glGetUniformLocation(program->getProgramID(), name), &value);
    return value;
}

inline GLint UniformInt(juce::OpenGLShaderProgram* program, const char* name)
{
    GLint value = -1;
    if (program != nullptr)
        juce::gl::glGetUniformiv(program->getProgramID(),
                                 juce::gl::glGetUniformLocation(program->getProgramID(), name), &value);
    return value;
}

} // namespace OrvexTest::GLFrame
