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
// buttons, then open it. Message thread only.
class MessagePopup : public ATopLevelComponent, public IMessagePopup {
public:
    static const std::string kTypeName; // "MessagePopup"

    explicit MessagePopup(const std::string& name, int options = kDarkeningParent | kCenterOnOpening);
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

    // The optional details child (name + "_Message_Details"), kept when it is a text box.
    TextBox* GetDetails() const { return mDetails; }

private:
    TextBox* mDetails = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
