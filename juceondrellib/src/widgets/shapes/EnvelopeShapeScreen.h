#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// What the grain and trance-gate shape screens share: an OpenGL display of
// one envelope shape bound to the roles "env-type" (a stepped parameter that
// picks a formula through the order table), "env-param" (the shape value as
// shown) and "env-param-cont" (the continuous twin that vertical drags edit).
// The shape is sampled at every pixel column, its area filled with a fading
// gradient and its outline stroked. Message thread, except the rendering.
class EnvelopeShapeScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList {
public:
    enum Role : int { kType = 0, kParam = 1, kParamCont = 2 };
    static constexpr float kPixelsPerUnit = 600.0f;

    // The "shape-order" list (constants substituted, split at ","), empty when
    // absent; empty or longer than maximum throws "<prefix><maximum> shape
    // indexes separated by ',' in the shape-order attribute".
    static std::vector<int32_t> ReadShapeOrder(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                               std::size_t maximum, const std::string& messagePrefix);
    static DeclarativeUI::ParamAttributesWithExpectedNames ReadRoles(rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override { mDirty = true; }
    void PaintContent(juce::Graphics&) override {}
    void RenderOpenGLWithinParentContext() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The shape's outline, one point per pixel column (x, v x amplitude + bottom margin; y upwards).
    std::vector<juce::Point<float>> SampleShape() const;
    // v (0 .. 1) of a formula at t (0 .. 1) and pixel column x; 0 for an index without formula.
    virtual float ShapeValue(int32_t shape, float t, float x) const = 0;

    int32_t GetShape() const { return mShape; }
    float GetShapeValue() const { return mShapeValue; }
    float GetBottomMargin() const { return mBottomMargin; }
    float GetAmplitude() const { return mAmplitude; }
    float GetStrokeMargin() const { return mStrokeMargin; }
    float GetDrawableWidth() const { return mDrawableWidth; }
    bool IsDirty() const { return mDirty; }
    const std::vector<int32_t>& GetOrder() const { return mOrder; }

protected:
    // coverAlpha: the gradient's alpha at the top of the shape.
    EnvelopeShapeScreen(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                        std::vector<int32_t> order, float coverAlpha);
    // The zero line and the full scale for the current shape and height.
    virtual void UpdateMargins() = 0;

    float mBottomMargin = 0.0f;
    float mAmplitude = 0.0f;

private:
    DeclarativeUI::IParameterController* RoleController(Role role) const;
    void RebuildVertices();

    float mShapeValue = 0.0f;
    int32_t mShape = 0;
    std::vector<int32_t> mOrder;
    float mStrokeMargin = 0.0f;
    float mDrawableWidth = 0.0f;
    std::vector<float> mStrokeVertices;
    std::vector<float> mFillVertices;
    bool mDirty = false;
    juce::Point<int> mDragAnchor;
    float mCoverAlpha;
};

} // namespace Ondrel::JuceOndrelLib
