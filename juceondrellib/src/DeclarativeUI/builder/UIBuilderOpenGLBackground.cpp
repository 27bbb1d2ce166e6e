// The view's OpenGL background, named on the components node ("opengl-bg").
#include "UIBuilder.h"

#include "BuilderConstants.h"
#include "DeclarativeUI/views/IOpenGLBackground.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/views/ViewComp.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

void UIBuilder::AttachOpenGLBackground(const std::string& componentName)
{
    // A slot's GUI is built under a component of the main view: its view is
    // the one registered by name, not the root it was given.
    SmartComponent* viewComponent = mShared.mSlotIndex == 0
                                        ? mRootComponent
                                        : FindComponent(std::string(BuilderConstants::kViewComponent));
    auto* view = dynamic_cast<ViewComp*>(viewComponent);
    if (view == nullptr || mRootComponent == nullptr)
        return;
    // A component that cannot draw a background leaves the view without one.
    view->mOpenGLBackground = dynamic_cast<IOpenGLBackground*>(mRootComponent->FindChild(componentName, true));
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
