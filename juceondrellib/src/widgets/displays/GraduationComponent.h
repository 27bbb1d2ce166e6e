#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "mapping/PotardMappingVariant.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "graduation": a scale along one edge of a slider or display. Main ticks at
// multiples of a step with value labels, sub ticks between them, both placed
// through a knob mapping (a parameter's, or one the XML describes) so that a
// non-linear parameter gets a matching scale. Computed at layout, static
// otherwise. Message thread.
class GraduationComponent : public DeclarativeUI::SmartComponent {
public:
    enum Style : int { kBottomToTop = 0, kTopToBottom = 1, kLeftToRight = 2, kRightToLeft = 3 };

    struct MainTick {
        float position;
        float value;
    };

    explicit GraduationComponent(const std::string& name);

    static std::unique_ptr<GraduationComponent> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;

    // Rebuilds both tick lists for the current size and scale.
    void ComputeTicks();

    const std::vector<MainTick>& GetMainTicks() const { return mMainTicks; }
    const std::vector<float>& GetSubTicks() const { return mSubTicks; }
    const MappingTools::PotardMappingVariant& GetMapping() const { return mMapping; }
    Style GetStyle() const { return mStyle; }
    juce::Colour GetTickColour() const { return mColour; }
    // The label of a main tick's value, in the mapping's precision.
    std::string LabelOf(float value) const;

private:
    float ValueAt(float position) const;
    float Normalise(float value) const;
    void PaintVertical(juce::Graphics& g, float position, bool main, const std::string& label, int justification,
                       float scale);

    int mPadding = 0;
    MappingTools::PotardMappingVariant mMapping;
    float mStep = 0.1f;
    float mSubStep = 0.05f;
    bool mHasSubStep = true;
    Style mStyle = kBottomToTop;
    float mFactor = 1.0f;
    int mMinDistance = 5;
    int mSubMinDistance = 5;
    bool mDrawText = true;
    float mLineWidth = 8.0f;
    float mSubLineWidth = 6.0f;
    float mLineDistance = 4.0f;
    juce::Colour mColour;
    bool mHasColour = false;
    std::vector<MainTick> mMainTicks;
    std::vector<float> mSubTicks;
};

} // namespace Ondrel::JuceOndrelLib
