#pragma once

#include "dialogs/IMessagePopup.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class TextBox;

// The GUI's shared message popup (found under the name "MessagePopup"): a
// top-level panel with a title and icon, a message, up to three buttons, a
// check box and an optional details box; every click reported to it goes to
// its buttons' logic. Callers set the type first, then the texts and
// buttons, then open it. It is modal for the keyboard: it keeps every key
// while it shows, its first button takes the focus, Escape presses its last
// button (the one that declines). Message thread only.
class MessagePopup : public ATopLevelComponent, public IMessagePopup {
public:
    static const std::string kTypeName; // "MessagePopup"

    explicit MessagePopup(const std::string& name, int options = kDarkeningParent | kCenterOnOpening | kCaptureAllKeys);
    ~MessagePopup() override;

    // The creator of "message-popup".
    static std::unique_ptr<MessagePopup> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    DeclarativeUI::SmartComponent& GetComponent() override { return *this; }
    const DeclarativeUI::SmartComponent& GetComponent() const override { return *this; }
    void SetPopupType(int type) override;
    void BuildFromChildren() override;
    const std::string& GetPopupTypeName() const override { return kTypeName; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // The focus given to the popup goes on to its first showing button.
    void focusGained(FocusChangeType cause) override;

    // The optional details child (name + "_Message_Details"), kept when it is a text box.
    TextBox* GetDetails() const { return mDetails; }

private:
    // The first (forward) or last showing button; null when none shows.
    ButtonBase* ShowingButton(bool first) const;

    TextBox* mDetails = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
