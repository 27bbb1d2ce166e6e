#pragma once

#include "DeclarativeUI/component/MouseEnterGroup.h"
#include "xml/XmlForward.h"
#include "widgets/buttons/ButtonFeature.h"

#include <memory>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// A button that shows its hover look while the pointer is over it or over
// anything inside it (a child label or icon would otherwise take the hover
// away): the group's enter and exit set and clear the forced hover.
class WithMouseOverGroup : public ButtonFeature {
public:
    class MouseOverListener : public MouseEnterGroup {
    public:
        explicit MouseOverListener(DeclarativeUI::SmartComponent& button);
        void OnGroupEnter(const juce::MouseEvent& lastEvent) override;
        void OnGroupExit(const juce::MouseEvent& lastEvent) override;
        // How many repaints the group asked for (only buttons with a hover look repaint).
        int GetRepaintRequests() const { return mRepaintRequests; }

    private:
        void SetHovered(bool hovered);

        DeclarativeUI::SmartComponent& mButton;
        int mRepaintRequests = 0;
    };

    ~WithMouseOverGroup() override;

    // A new group over the button, replacing the previous one.
    void SetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                       DeclarativeUI::SShared& shared);
    MouseOverListener* GetMouseOverListener() const { return mListener.get(); }

private:
    std::unique_ptr<MouseOverListener> mListener;
};

} // namespace Ondrel::JuceOndrelLib
