#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "circular-bands-view": n band levels (parameters "Band0" .. "Band<n-1>", 0 .. 1)
// as one smooth closed curve round the centre, filled with a radial gradient
// and outlined; both grow more opaque as the mean level rises. Drawn in the
// parent's OpenGL pass; redrawn when a band changes or the widget is laid out.
class CircularBandsViewer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList {
public:
    CircularBandsViewer(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& params,
                        juce::Colour curveColour, std::size_t bandCount);

    static std::unique_ptr<CircularBandsViewer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);
    static std::vector<std::string> RoleNames(std::size_t bandCount);

    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // Rebuilds the outline and the level from band values for a size and a line scale.
    void BuildCurve(const std::vector<float>& values, float width, float height, float scale);

    bool IsCurveDirty() const { return mCurveDirty; }
    const std::vector<float>& GetCurveVertices() const { return mCurveVertices; }
    const std::vector<float>& GetBandAngles() const { return mBandAngles; }
    float GetLevel() const { return mLevel; }
    juce::Colour GetCurveColour() const { return mCurveColour; }
    std::size_t GetBandCount() const { return mBandCount; }
    // The in-out cubic easing of a level: the opacity factor of fill and outline.
    static float EasedAlpha(float level);
    // The colour with its alpha byte replaced by the fraction (clamped, rounded).
    static juce::Colour WithAlphaFraction(juce::Colour colour, float alpha);

private:
    float BandValue(std::size_t band);

    // Written on the message thread under the lock; the render pass takes them out.
    std::mutex mBandLock;
    bool mCurveDirty = false;
    std::vector<float> mBandValues;

    // The render pass's own.
    std::vector<float> mRenderValues;
    std::vector<OpenGLGraphicalUtility::CubicSegment> mSegments;
    OpenGLGraphicalUtility::PointList mPoints;
    std::vector<float> mCurveVertices;
    float mLevel = 0.0f;
    const juce::Colour mCurveColour;
    const std::size_t mBandCount;
    std::vector<float> mBandAngles;
};

} // namespace Ondrel::JuceOndrelLib
