/*
 * Pins a component to its parent's bottom-right corner by listening for the parent's resizes;
 * loading registers it, loading under another SmartComponent parent moves the registration, and
 * destruction ends it.
 */
#include "widgets/windows/CornerGrip.h"

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

CornerGrip::CornerGrip(const std::string& name) : SmartComponent(name)
{
    ISmartComponentListener::name = name + "_Listener";
}

CornerGrip::~CornerGrip()
{
    if (mListenedParent != nullptr)
        mListenedParent->RemoveListener(this);
}

SmartComponent* CornerGrip::SmartParent() const
{
    return dynamic_cast<SmartComponent*>(getParentComponent());
}

void CornerGrip::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    SmartComponent* parent = SmartParent();
    if (parent == nullptr || parent == mListenedParent)
        return;
    if (mListenedParent != nullptr)
        mListenedParent->RemoveListener(this);
    parent->AddListener(this);
    mListenedParent = parent;
}

void CornerGrip::onSmartComponentResized(SmartComponent* /*component*/)
{
    // A 16 by 16 grip in a 300 by 200 parent goes to 284, 184 and keeps its size.
    if (const juce::Component* parent = getParentComponent())
        setBounds(parent->getWidth() - getWidth(), parent->getHeight() - getHeight(), getWidth(), getHeight());
}

} // namespace Ondrel::JuceOndrelLib
