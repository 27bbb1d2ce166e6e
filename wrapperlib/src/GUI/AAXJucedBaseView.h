#pragma once

#include "GUI/JucedBaseView.h"

#include <cstdint>
#include <functional>

namespace Ondrel {
// No AAX host is served here: the AAX wrapper's notifier interface is an empty base.
class AAXHostNotifier {
public:
    virtual ~AAXHostNotifier() = default;
};
} // namespace Ondrel

namespace Ondrel::WrapperLib {

// The editor view inside the maker's AAX wrapper: touches of parameter-bound
// widgets are reported to the wrapper's host callback (down 0, up 1, drag 2).
class AAXJucedBaseView : public JucedBaseView, public Ondrel::AAXHostNotifier {
public:
    static constexpr int32_t kTouchDown = 0;
    static constexpr int32_t kTouchUp = 1;
    static constexpr int32_t kTouchDrag = 2;
    // Set by the AAX host integration only: the parameter id and the touch code.
    using HostCallback = std::function<void(int32_t parameterId, int32_t code)>;

    AAXJucedBaseView(BaseController* controller, Steinberg::ViewRect* rect,
                     JuceOndrelLib::DeclarativeUI::UIBuilder* builder, JuceOndrelLib::DeclarativeUI::ViewComp* root,
                     bool guiBuilt);
    ~AAXJucedBaseView() override;

    void SetHostCallback(HostCallback callback) { mHostCallback = std::move(callback); }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

private:
    void Report(const juce::MouseEvent& event, int32_t code);

    HostCallback mHostCallback;
    juce::Component::SafePointer<juce::Component> mListenedRoot;
};

} // namespace Ondrel::WrapperLib
