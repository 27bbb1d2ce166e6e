#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/controls/HeightRelativeSizes.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The "shadower" wrapper: a soft black rectangular drop shadow under its one
// child. Radius and offsets are design pixels that scale with the wrapper's
// height; around a button the toggle state can show or hide the shadow, and
// a hidden child hides it.
class Shadower : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    // The tag factory's creator of "shadower": "radius" (4), "off-x" (2),
    // "off-y" (2), "alpha" (0.4), "clip-shadow" (false), "toggle-mode" (1:
    // shadow while a button child is off, 0: the toggle is ignored, other:
    // while it is on), on the node or its "predefined-style".
    static std::unique_ptr<Shadower> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);

    // Turns the sizes into fractions of the height (at the first layout with
    // a height when there is none yet) and listens to the one child; any other
    // number of children throws "Shadower component <name> must have only one child.".
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void resized() override;

    void onSmartComponentToggled(DeclarativeUI::SmartComponent* child) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMoved(DeclarativeUI::SmartComponent* child) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* child, bool showing) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* child) override;

    // A copy of a shadower's settings, its sizes back in pixels of the part's
    // height (the copy converts them again when its children are loaded), the
    // shadow not clipped and the toggle mode 1.
    static std::unique_ptr<Shadower> CloneSettings(const Shadower& part, const std::string& name);

    bool IsShadowShown() const { return mShown; }
    // The shadow as painted at the current height.
    juce::DropShadow GetShadow() const;

private:
    explicit Shadower(const std::string& name);
    bool ComputeShown(const DeclarativeUI::SmartComponent& child) const;

    float mRadius = 4.0f;
    float mOffsetX = 2.0f;
    float mOffsetY = 2.0f;
    float mAlpha = 0.4f;
    bool mClipShadow = false;
    int mToggleMode = 1;
    bool mShown = true;
    HeightRelativeSizes mSizes{&mRadius, &mOffsetX, &mOffsetY};
};

} // namespace Ondrel::JuceOndrelLib
