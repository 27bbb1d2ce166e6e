#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "ravinna-wavedrawer": a row of N slider pictures, one parameter each (value
// 1 at the top, 0 at the bottom), across which one mouse stroke draws a wave:
// every press and drag sets the slider nearest to the pointer to the pointer's
// height. A slider lies 1.5 % further right, in proportion to its left edge,
// as it goes down. Command (Ctrl on Linux) keeps a gesture on the slider it
// began on. With N different from the parameter count the row is inert: every
// slider at mid height, mouse and parameters ignored. Message thread only.
class RavinnaWaveDrawer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    // Where the real-time modifiers come from (tests replace it).
    using ModifierSource = std::function<juce::ModifierKeys()>;

    RavinnaWaveDrawer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<DeclarativeUI::ParamId>& ids, int sliderCount, std::string imageName);
    ~RavinnaWaveDrawer() override;

    // Throws Ondrel::CException for a missing "image" or "nb-sliders" and for a negative "nb-sliders".
    static std::unique_ptr<RavinnaWaveDrawer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    // Creates the sliders "<name>Slider1"... from the strip "<image>[n]"; throws for a missing picture.
    void UpdateAfterChildrenLoading() override;
    // Scales the sliders by width / reference width and places them.
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // The slider whose left edge at the pointer's depth is nearest (the lower index on ties).
    int FindNearestSlider(int mx, int my) const;
    // 1 at and above the top, 0 at and below the bottom.
    float ValueAt(int my) const;

    bool IsInert() const { return mInert; }
    int GetLockedSlider() const { return mLockedSlider; }
    int GetReferenceWidth() const { return mReferenceWidth; }
    // Slider i (from 0), null before the sliders exist.
    SmartComponent* GetSlider(int index) const;

    static void SetModifierSource(ModifierSource source);

private:
    void PlaceSlider(uint32_t key);
    // The slider a press or drag edits, by the Command lock.
    int ChooseSlider(const juce::MouseEvent& e);
    void WriteSlider(int index, float value);

    std::vector<uint32_t> mKeys; // parameter ids, or 0..N-1 when inert
    int mSliderCount;
    bool mInitialised = false;
    bool mInert;
    int mReferenceWidth = 0;
    std::string mImageName;
    std::map<uint32_t, SmartComponent*> mSliders;
    std::map<uint32_t, int> mPositions;
    int mLockedSlider = -1;
};

} // namespace Ondrel::JuceOndrelLib
