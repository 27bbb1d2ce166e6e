#include "widgets/windows/BaseViewOpenGLAdapter.h"

namespace Ondrel::JuceOndrelLib {

void BaseViewOpenGLAdapter::RenderOpenGLWithinParentContext()
{
    if (!mOpenGLAttached)
        OnOpenGLAttached();
}

void BaseViewOpenGLAdapter::OnOpenGLAttached()
{
    mOpenGLAttached = true;
    SmartComponent::OnOpenGLAttached();
}

void BaseViewOpenGLAdapter::OnOpenGLDetached()
{
    // Attached again at the next render: the view can be moved to another context.
    mOpenGLAttached = false;
    SmartComponent::OnOpenGLDetached();
}

} // namespace Ondrel::JuceOndrelLib
