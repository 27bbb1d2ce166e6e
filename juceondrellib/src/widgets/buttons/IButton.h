#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "xml/XmlForward.h"
#include "widgets/buttons/ButtonBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The toggle button of "ibutton", optionally bound to one parameter: each
// change of state writes the state's value (active or inactive, inverted on
// request, discrete indexes mapped), each change of the parameter sets the
// state by comparing it with the active value. While on it shows the
// "active-" drawables and background images and may switch graphic effects.
// The composed buttons (ButtonComposer) build on it. Message thread only.
class IButton : public ButtonBase, public DeclarativeUI::IViewControlled {
public:
    // Empty ids with a null generator: unbound.
    IButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
            const std::vector<DeclarativeUI::ParamId>& ids);
    ~IButton() override;

    // The creator of "ibutton": the button the factory builds for its "type",
    // its MIDI-learn objects bound to the assignment manager.
    static std::unique_ptr<IButton> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           IMidiAssignmentManager* midiAssignment, DeclarativeUI::SShared& shared);

    // The parameter value a state writes.
    virtual float GetValueForState(bool state);
    // Whether the parameter's value means on.
    virtual bool IsParamActive(DeclarativeUI::ParamId id);

    bool GetToggleState() const override { return mToggleState; }
    // A change writes the state's value (unless it comes from the parameter),
    // then emits the signals, tells the listeners and repaints.
    void SetToggleState(bool on) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // --- SmartComponent ------------------------------------------------------
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;
    void BeforePaint() override;
    void LayoutChildren() override;
    const ADrawable* GetCurrentDrawable() const override;
    using SmartComponent::GetCurrentDrawable;
    std::string GetCurrentImageName() const override;
    const AttributesMap& GetAttributesMap() const override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;

    // --- juce::Component ----------------------------------------------------
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;

    bool IsMonostable() const { return mMonostable; }
    void SetMonostable(bool on) { mMonostable = on; }
    bool IsInverted() const { return mInvert; }
    float GetActiveValue() const { return mActiveValue; }
    float GetInactiveValue() const { return mInactiveValue; }
    ADrawable& GetActiveDrawable() { return mActiveDrawable; }
    ADrawable& GetHoverActiveDrawable() { return mHoverActiveDrawable; }
    ADrawable& GetDisableActiveDrawable() { return mDisableActiveDrawable; }
    const std::vector<uint8_t>& GetInactiveFxOn() const { return mInactiveFxOn; }
    const std::vector<uint8_t>& GetActiveFxOn() const { return mActiveFxOn; }
    // The drawable of the state's text: disabled, hovered or normal, active while on.
    const ADrawable& GetStateDrawable() const { return *GetCurrentDrawable(); }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    static AttributesMap BuildAttributesMap(const AttributesMap& base);
    // "active-value"/"inactive-value", or their discrete indexes mapped.
    void ReadValues(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                    const DeclarativeUI::SShared& shared);
    void ReadImages(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                    const DeclarativeUI::SShared& shared);
    void ReadEffectStates(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                          const DeclarativeUI::SShared& shared);
    bool HasImage(const char* key) const { return !GetImagePathForKey(key).empty(); }
    // The state's value to every selected parameter, inside an edit gesture.
    void WriteStateValue(bool on);

    bool mMonostable = false;
    bool mToggleState = false;
    bool mMouseDownTakenByController = false;
    float mActiveValue = 1.0f;
    float mInactiveValue = 0.0f;
    bool mInvert = false;
    ADrawable mActiveDrawable;
    ADrawable mHoverActiveDrawable;
    ADrawable mDisableActiveDrawable;
    std::vector<uint8_t> mInactiveFxOn;
    std::vector<uint8_t> mActiveFxOn;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mToggledOnSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mToggledOffSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mToggleStateChangedSignal;
    bool mUpdatingFromParam = false;
};

} // namespace Ondrel::JuceOndrelLib
