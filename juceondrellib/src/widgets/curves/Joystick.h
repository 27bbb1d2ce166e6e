#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "mapping/PotardMappingVariant.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;

// The two-axis control of "joystick": a drag edits two parameters, X (the
// first) and Y (the second), and the widget shows one frame of an image strip
// whose n x n frames form a grid of positions: the column follows X, the row
// Y (upwards). "rotate" turns the grid by 45 degrees into a diamond, where a
// drag to the right raises both. Ctrl or the right button fine-tunes; a double
// click centres both axes (Ctrl: keeps them).
class Joystick : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr const char* kImageKey = "image";
    static constexpr float kPixelsPerUnit = 250.0f;
    static constexpr float kFinePixelsPerUnit = 4000.0f;

    Joystick(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<DeclarativeUI::ParamId>& ids, int imageCount, bool rotate);
    ~Joystick() override;

    // Errors throw Ondrel::CException: fewer than two parameters, a strip whose
    // name gives no count without "image-nb", a mapping range with one end, a
    // strip that cannot be found.
    static std::unique_ptr<Joystick> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                            IMidiAssignmentManager* midiManager, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    const AttributesMap& GetAttributesMap() const override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos) override;
    // Axis 0 (X) or 1 (Y) as displayed through its mapping; other numbers give 0 in X's precision.
    std::string GetValueText(DeclarativeUI::ParamId axis) override;

    // The 1-based frame of the grid for values x and y.
    int ComputeFrame(float x, float y) const;
    // A mouse offset in pixels turned into value units' directions: Y up; in the diamond rotated and scaled.
    juce::Point<float> TransformOffset(juce::Point<float> offset) const;
    // The frame's size for a joystick without one.
    void SetSizeFromFrame();

    int GetFrame() const { return mFrame; }
    void SetMappings(const MappingTools::PotardMappingVariant& x, const MappingTools::PotardMappingVariant& y);

    int mImageNb = 0;
    float mGuiOldValueNormalizedX = 0.0f;
    float mGuiOldValueNormalizedY = 0.0f;
    int mFrame = 1;
    std::vector<DeclarativeUI::ParamId> mParamIds;
    MappingTools::PotardMappingVariant mMappingX;
    MappingTools::PotardMappingVariant mMappingY;
    bool mRotate = false;

private:
    float Value(int axis);
    // The displayed value of axis through its mapping (clamped to the mapping's travel when asked).
    float Displayed(int axis, bool clamp);
    bool IsLearning();
    // The drag's "gui_event" entry for one axis: the values at the press and now, the divider and the offset.
    static void LogDrag(const char* axis, float atPress, float now, float divider, float offset);
};

} // namespace Ondrel::JuceOndrelLib
