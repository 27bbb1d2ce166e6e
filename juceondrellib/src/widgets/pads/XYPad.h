#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "xypad": a rectangle over which a pin moves two parameters at once, X to
// the right and Y upwards. The pin is the XML child named "<pad> Pin"; the
// pad places it from the values, shows and hides it by an optional lock
// parameter, and shows the optional overlay "<pad> Pin Hover" inside it
// while the mouse is over the pin. Message thread.
class XYPad : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList {
public:
    enum Role : int { kX = 0, kY = 1, kLock = 2 };
    static constexpr const char* kPinSuffix = " Pin";
    static constexpr const char* kPinHoverSuffix = " Pin Hover";

    XYPad(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters);

    // Refuses a node with fewer than two parameters.
    static std::unique_ptr<XYPad> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    // Finds the pin (required) and its hover overlay (optional).
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The values whose pin centre sits at (x, y), each clamped to 0..1; an
    // axis on which the pin fills the pad gives 0.
    virtual void PositionToValues(int x, int y, float& outX, float& outY) const;
    // Places the pin from the X and Y parameters.
    void UpdatePinPosition();
    // The pin's right edge at its vertical centre, in pad coordinates.
    juce::Point<int> GetPinPopupPosition() const;

    void ForceLock(int on);
    void OpenOrClosePin(int open);

    DeclarativeUI::SmartComponent* GetPin() const { return mPin; }
    DeclarativeUI::SmartComponent* GetPinHover() const { return mPinHover; }
    bool IsPinHovered() const { return mPinHovered; }
    bool IsDraggingPin() const { return mDraggingPin; }
    bool IsForceLocked() const { return mForceLock; }
    bool JumpsToMouse() const { return mJumpToMouse; }

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // An unbound role reads 0 and takes no write.
    float RoleValue(Role role);
    void SetRoleValue(Role role, float value);
    bool IsLocked() { return RoleValue(kLock) != 0.0f; }
    bool IsPinUnder(juce::Point<int> position) const;
    void SetPinHovered(bool hovered);
    // Recomputes the hover state; true when it changed.
    bool UpdateHover(const juce::MouseEvent& e);
    void MoveToMouse(const juce::MouseEvent& e);

    bool mJumpToMouse = true;
    DeclarativeUI::SmartComponent* mPin = nullptr;
    DeclarativeUI::SmartComponent* mPinHover = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mForceLock = true;
    bool mDraggingPin = false;
    bool mPinHovered = false;
};

} // namespace Ondrel::JuceOndrelLib
