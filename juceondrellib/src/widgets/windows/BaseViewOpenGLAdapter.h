#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The root of a part's view inside the main GUI. The main GUI's OpenGL context
// is already running when a part's view arrives, so the view tells its own
// components that OpenGL is there the first time it is rendered within it.
class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent {
public:
    // Rendered by the parent's OpenGL pass, which is where it attaches itself.
    explicit BaseViewOpenGLAdapter(const std::string& name) : SmartComponent(name) { mUsesOpenGL = true; }

    void RenderOpenGLWithinParentContext() override;
    void OnOpenGLAttached() override;
    void OnOpenGLDetached() override;
    bool IsOpenGLAttached() const { return mOpenGLAttached; }

private:
    bool mOpenGLAttached = false;
};

} // namespace Ondrel::JuceOndrelLib
