// The developer tools' debug window over a built GUI: its controller listens
// to every component that exists when the window opens.
#include "UIBuilder.h"

#include "Debug/DebugWindow.h"
#include "DeclarativeUI/component/SmartComponent.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

void UIBuilder::OpenDebugWindow(bool flag)
{
    if (mDebugWindow)
        return;
    mDebugWindow = std::make_unique<Debug::DebugWindow>(true, mPresetManager, flag);
    mDebugWindow->SetCloseCallback([this] { CloseDebugWindow(); });
    mDebugWindow->setBounds(100, 100, 500, 680);
    mDebugWindow->setUsingNativeTitleBar(true);
    mDebugWindow->setVisible(true);
    // A desktop window only where there is a desktop (tests run without one).
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        mDebugWindow->addToDesktop(mDebugWindow->getDesktopWindowStyleFlags());
    SetDebugListener(&mDebugWindow->GetController());
}

void UIBuilder::ToggleDebugWindow(bool flag)
{
    if (mDebugWindow)
        CloseDebugWindow();
    else
        OpenDebugWindow(flag);
}

void UIBuilder::CloseDebugWindow()
{
    SetDebugListener(nullptr);
    // Out of the member first: the window's destruction may call back here.
    std::unique_ptr<Debug::DebugWindow> window = std::move(mDebugWindow);
    window.reset();
}

void UIBuilder::SetDebugListener(ISmartComponentListener* listener)
{
    if (listener == mDebugListener)
        return;
    if (mDebugListener != nullptr)
        for (const auto& entry : mShared.mComponents)
            if (entry.second != nullptr) {
                entry.second->RemoveListener(mDebugListener);
                entry.second->mWatchedByBuilder = false;
            }
    mDebugListener = listener;
    if (listener == nullptr)
        return;
    if (auto* controller = dynamic_cast<Debug::DebugController*>(listener))
        controller->SetView(mView);
    AttachToolListeners();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
