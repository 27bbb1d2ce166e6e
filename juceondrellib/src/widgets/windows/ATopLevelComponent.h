#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/ReferencePositionHandler.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "widgets/windows/TransparentPanel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// A panel that opens over the part of the GUI that holds it: it covers its
// parent with a transparent or darkening overlay that catches the clicks
// meant for the rest, shows itself on top, placed centred or at a reference
// position, and takes the keyboard focus; it closes on a click beside it, on
// Escape or on request and gives the focus back. No modal loop. Base of the
// window panel and every popup. Message thread only.
class ATopLevelComponent : public OpenGLRenderedSmartComponent,
                           public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::ReferencePositionHandler {
public:
    // The option bits.
    enum Option : uint8_t {
        kCloseOnClick = 1,
        kCloseOnEscape = 2,
        kDarkeningParent = 8,
        kCenterOnOpening = 16,
        kCaptureAllKeys = 32,
    };
    static constexpr juce::uint32 kDefaultDarkening = 0x80000000u;

    ATopLevelComponent(const std::string& name, int options);
    ~ATopLevelComponent() override;

    // The creator of "toplevel": centred when opened, then the XML's options.
    static std::unique_ptr<ATopLevelComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);
    virtual void SetTopLevelAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);

    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void Open() override;
    void Close() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;

    // Escape: while the panel closes on Escape and shows, the place of its last opening among all
    // openings (later is larger); 0 otherwise.
    uint64_t EscapeOrder() const { return HasOption(kCloseOnEscape) && isShowing() ? mOpenOrder : 0; }

    // Places the panel: at its reference position, else centred when it centres.
    void UpdatePosition();

    bool HasOption(Option option) const { return (mOptions & option) != 0; }
    uint8_t GetOptions() const { return mOptions; }
    juce::Colour GetDarkeningColour() const { return mDarkeningColour; }
    bool IsOverlayDisabled() const { return mDisableTransparentOverlay; }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }
    DeclarativeUI::SmartComponent* GetParentSmartComponent() const { return mParent; }
    const DeclarativeUI::ReferencePosition& GetInitialReferencePosition() const { return mInitialReferencePosition; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void SetOption(Option option, bool on);
    // Moves the panel to the named reference component (a name not among them keeps its place).
    void SetReferencePosition(const std::string& name);

private:
    void ForgetFocusedBeforeOpen();

    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenFinishedSignal;
    TransparentPanel mTransparentPanel;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    DeclarativeUI::SmartComponent* mFocusedBeforeOpen = nullptr;
    uint8_t mOptions;
    juce::Colour mDarkeningColour{kDefaultDarkening};
    bool mDisableTransparentOverlay = false;
    DeclarativeUI::ReferencePosition mInitialReferencePosition;
    uint64_t mOpenOrder = 0;
};

} // namespace Ondrel::JuceOndrelLib
