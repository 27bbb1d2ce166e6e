#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ISlider;

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// "click_and_drag_selector": one stroke sets many buttons or sliders. A press
// on a listed child starts the stroke; JUCE then sends every drag and the
// release to that child, so the selector finds under the pointer, in the
// parent, what the stroke passes over. Buttons take the state the pressed
// button showed; sliders are pressed where the pointer is, so that a row of
// step sliders can be drawn like a curve. Message thread only.
class ClickAndDragSelector : public DeclarativeUI::ISmartComponentListener {
public:
    // Throws Ondrel::CException for a missing or unknown parent or child, or a
    // child that does not report its click on the press.
    static ClickAndDragSelector* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                        DeclarativeUI::SShared& shared);

    ClickAndDragSelector(const std::string& name, DeclarativeUI::SmartComponent* parent);
    ~ClickAndDragSelector() override;
    // Listens to child; its unbounded (hidden-cursor) dragging is switched off.
    void AddChild(DeclarativeUI::SmartComponent* child);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetChildren() const { return mChildren; }
    // The value the press chose; -1 outside a stroke.
    float GetSelectionValue() const { return mSelectionValue; }
    bool IsStrokeSwitched() const { return mStrokeSwitched; }

private:
    // A slider the stroke drives, with the flags it had before, put back at the release.
    struct Visited {
        juce::Component::SafePointer<ISlider> slider;
        bool dragTakenOver = false;
        bool jumpOnlyAwayFromThumb = true;
    };
    // The last target and the others of one slider family.
    struct Targets {
        juce::Component::SafePointer<ISlider> last;
        std::vector<Visited> visited;
    };

    // The target of a drag from source, or null.
    ISlider* FindTarget(ISlider& source, bool olderFamily, juce::Component* hit, const juce::MouseEvent& e) const;
    void DriveSliders(ISlider& source, bool olderFamily, juce::Component* hit, const juce::MouseEvent& e);
    void Remember(ISlider& slider, bool olderFamily);
    // Presses slider where the pointer is, without taking the press for a new stroke.
    void Press(ISlider& slider, const juce::MouseEvent& e);
    void ForgetStroke();

    DeclarativeUI::SmartComponent* mParent;
    std::vector<DeclarativeUI::SmartComponent*> mChildren;
    bool mStrokeSwitched = false;
    float mSelectionValue = -1.0f;
    bool mReleasing = false;
    bool mPressing = false;
    // The pressed slider's flags before the stroke.
    Visited mSource;
    Targets mSliders;  // the image-strip family (Slider)
    Targets mISliders; // the composed family (ISlider)
};

} // namespace Ondrel::JuceOndrelLib
