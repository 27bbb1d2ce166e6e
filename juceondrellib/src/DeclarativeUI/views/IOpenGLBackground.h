#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A component of the GUI that draws the view's OpenGL background, named by
// the document's "opengl-bg" attribute. Called on the OpenGL thread each
// frame before the components, with the matrix stack reset and blending on.
class IOpenGLBackground {
public:
    virtual ~IOpenGLBackground() = default;
    virtual void RenderOpenGLBackground() = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
