#include "widgets/windows/BaseViewOpenGLAdapter.h"

namespace Ondrel::JuceOndrelLib {

void BaseViewOpenGLAdapter::RenderOpenGLWithinParentContext()
{
    if (!mAttached)
        OnOpenGLAttached();
}

void BaseViewOpenGLAdapter::OnOpenGLAttached()
{
    mAttached = true;
    SmartComponent::OnOpenGLAttached();
}

void BaseViewOpenGLAdapter::OnOpenGLDetached()
{
    // Attached again at the next render: the view can be moved to another context.
    mAttached = false;
    SmartComponent::OnOpenGLDetached();
}

} // namespace Ondrel::JuceOndrelLib
