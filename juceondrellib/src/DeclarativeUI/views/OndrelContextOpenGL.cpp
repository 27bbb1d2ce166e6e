// The OpenGL half of the drawing context: named shader programs and the
// scissor and viewport step. Runs on the OpenGL render thread.
#include "OndrelContext.h"

#include "files/Resources.h"
#include "files/BoundedFile.h"

#include <juce_opengl/juce_opengl.h>

#include <iostream>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr std::string_view kDefaultShader = "common/Default";

// The text of "shaders/<name>/<file>" from the resource folders, lines joined
// by "\n"; empty when no folder holds it (the compile then reports it).
juce::String ReadShaderSource(std::string_view name, const char* file)
{
    const std::string relative = "shaders/" + std::string(name) + "/" + file;
    std::string path;
    if (!Ondrel::Resources::GetInstance()->FindFile(relative, path, false, true))
        return {};
    // A shader is a few kilobytes of text.
    constexpr std::uintmax_t kMaxShaderFileBytes = std::uintmax_t{1} << 20;
    std::string text;
    if (Ondrel::BoundedFile::Read(path, kMaxShaderFileBytes, text) != Ondrel::BoundedFile::Status::kRead)
        return {};
    juce::StringArray lines;
    lines.addLines(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
    return lines.joinIntoString("\n");
}

bool DeclaresVersion(const juce::String& source)
{
    return source.trimStart().startsWith("#version");
}

} // namespace

// Defined here, where the shader program's type is complete.
OndrelContext::OndrelContext() = default;
OndrelContext::~OndrelContext() = default;

void OndrelContext::UseShader(std::string_view name)
{
    if (name == mCurrentShader)
        return;
    if (name == kDefaultShader) {
        juce::gl::glUseProgram(0);
    } else {
        auto found = mPrograms.find(name);
        if (found == mPrograms.end()) {
            const juce::OpenGLContext* current = juce::OpenGLContext::getCurrentContext();
            if (current == nullptr)
                return; // no context on this thread: nothing can be compiled or bound
            auto program = std::make_unique<juce::OpenGLShaderProgram>(*current);
            const juce::String vertex = ReadShaderSource(name, "vertex.glsl");
            const juce::String fragment = ReadShaderSource(name, "fragment.glsl");
            program->addVertexShader(DeclaresVersion(vertex) ? vertex
                                                             : juce::OpenGLHelpers::translateVertexShaderToV3(vertex));
            program->addFragmentShader(
                DeclaresVersion(fragment) ? fragment : juce::OpenGLHelpers::translateFragmentShaderToV3(fragment));
            program->link();
            ++mShaderCompileCount;
            if (program->getLastError().isNotEmpty())
                std::cout << program->getLastError() << std::endl;
            found = mPrograms.emplace(std::string(name), std::move(program)).first;
        }
        juce::gl::glUseProgram(found->second->getProgramID());
    }
    mCurrentShader.assign(name);
}

void OndrelContext::ReleaseShaderPrograms()
{
    // The programs' destructors delete their GL objects (none for id 0).
    mPrograms.clear();
    // A later context compiles and binds its programs afresh.
    mCurrentShader.clear();
}

juce::OpenGLShaderProgram* OndrelContext::GetCurrentShaderProgram() const
{
    if (mCurrentShader.empty() || mCurrentShader == kDefaultShader)
        return nullptr;
    return GetShaderProgram(mCurrentShader);
}

juce::OpenGLShaderProgram* OndrelContext::GetShaderProgram(std::string_view name) const
{
    const auto found = mPrograms.find(name);
    return found == mPrograms.end() ? nullptr : found->second.get();
}

bool OndrelContext::HasShaderProgram(std::string_view name) const
{
    return mPrograms.find(name) != mPrograms.end();
}

void OndrelContext::ApplyClipAndViewport() const
{
    if (mClipStack.empty() || mViewportStack.empty())
        return;
    using namespace juce::gl;
    const juce::Rectangle<int>& clip = mClipStack.back();
    const juce::Rectangle<int>& viewport = mViewportStack.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight());
    glViewport(viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight());
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
