#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <array>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

class Button;
class Highlightable;
class HighlightOverlay;

// Wraps one control (its "comp") and makes it a sound-design tip: its
// highlight lives in a data parameter of the preset (two floats, (-1, -1) for
// none); three shared parameters show the tips, edit them and show them for
// a moment. In edit mode a small toggle button sets or clears the highlight;
// a highlighted comp draws its region (knob), gets a border, or nothing; an
// optional label is coloured, toggled or opened. Message thread only.
class HighlightContainer : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlledWithParamList,
                           public DeclarativeUI::ISmartComponentListener {
public:
    enum Role : int { kOn = 0, kEdit = 1, kHover = 2, kRegion = 3 };
    enum class Method { Knob, Border, None };
    enum class LabelMethod { TextColour, Toggle, OpenClose };
    static constexpr const char* kEditGlyph = "\xee\xa5\xbd"; // U+E97D

    HighlightContainer(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters);
    ~HighlightContainer() override;

    static std::unique_ptr<HighlightContainer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);
    void ReadAttributes(rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                        DeclarativeUI::SShared& shared);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    void UpdateBackground();
    void UpdateEditButtonVisibility();
    void UpdateHighlightVisuals();
    void SetHovered(bool hovered);
    void SetEditButtonBounds(int x, int y, int w, int h);

    bool IsRegionSet();
    bool IsEditing();
    bool IsShown();
    bool IsHighlighted() { return IsShown() && IsRegionSet(); }
    bool IsHovered() const { return mHovered; }
    Button& GetEditButton() { return *mEditButton; }
    DeclarativeUI::SmartComponent* GetComp() const { return mComp; }
    DeclarativeUI::SmartComponent* GetLabel() const { return mLabel; }
    // The overlay is going: forget it.
    void ForgetOverlay(HighlightOverlay* overlay);

    std::string mCompName;
    std::string mLabelName;
    juce::Colour mHighlightColour{0xFFFFFF00u};
    juce::Colour mHighlightedBackground{0x90000000u};
    Method mMethod = Method::Knob;
    LabelMethod mLabelMethod = LabelMethod::TextColour;
    bool mHoverOnly = false;

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    float Value(Role role);
    void WriteRegion(float low, float high);
    void ApplyEditButtonColours();
    void ListenToChildren(DeclarativeUI::SmartComponent& parent, bool listen);
    bool IsOwnEvent(const juce::MouseEvent& e) const { return e.eventComponent == this; }

    std::array<int, 4> mEditBounds{-1, -1, -1, -1};
    DeclarativeUI::SmartComponent* mComp = nullptr;
    DeclarativeUI::SmartComponent* mLabel = nullptr;
    Highlightable* mHighlightable = nullptr;
    HighlightOverlay* mOverlay = nullptr;
    juce::Colour mSavedBorderColour{0x00FFFFFFu};
    juce::Colour mSavedLabelColour{0x00FFFFFFu};
    bool mHovered = false;
    bool mGlobalListener = false;
    bool mLastHighlightState = false;
    Button* mEditButton = nullptr; // a smart child once the children are loaded
    std::unique_ptr<Button> mEditButtonBeforeLoading;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mHasHighlight;
};

} // namespace Ondrel::JuceOndrelLib
