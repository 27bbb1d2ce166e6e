#pragma once

#include "DeclarativeUI/component/MouseEnterGroup.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The counts a modulation editor reads from its element: "nb-src" and
// "nb-dest" (required) and "src-limit" (amount positions; nb-src when absent).
struct ModulationEditorAttributes {
    ModulationEditorAttributes(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared);

    uint32_t srcLimit = 0;
    uint32_t nbSrc = 0;
    uint32_t nbDest = 0;
};

// The base of the pop-up modulation editors: hidden somewhere in the panel,
// shown beside the source or destination (its owner) the pointer rests on,
// 50 ms after the owner asks, and hidden 50 ms after the pointer has left
// both the owner and the editor. Timers 0 (open) and 1 (close) are one-shot;
// subclasses use further ids. Message thread only.
class IModulationEditor : public ModulationEditorAttributes,
                          public OpenGLRenderedSmartComponent,
                          public MouseEnterGroup,
                          public juce::MultiTimer {
public:
    static constexpr int kOpenTimer = 0;
    static constexpr int kCloseTimer = 1;
    static constexpr int kDelayMs = 50;

    // What an editor is opened for: a modulation source or destination.
    class OwnerComp {
    public:
        virtual bool IsMouseOverGroup() const = 0;
        // The source index of a source owner, the destination index of a destination owner.
        virtual int GetIndex() const = 0;
        // The owner's bounds in the coordinates of the editor's parent.
        virtual juce::Rectangle<int> GetOwnerArea() const = 0;
        virtual ~OwnerComp() = default;
        virtual juce::Component* GetComponent() = 0;
    };

    IModulationEditor(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared);
    ~IModulationEditor() override;

    bool IsHovered() const override { return mHovered; }
    // Cancels a pending close; another owner closes the editor first and emits "OwnerChanged".
    void RequestOpenFor(OwnerComp& owner);
    void RequestClose();

    void timerCallback(int id) override;
    virtual void MouseEnteredGroup(const juce::MouseEvent& e);
    virtual void MouseExitedGroup(const juce::MouseEvent& e);
    // Rebuilds the content for the current owner and shows it (or hides the editor when there is nothing).
    virtual void RefreshView() = 0;

    void OnGroupEnter(const juce::MouseEvent& e) override { MouseEnteredGroup(e); }
    void OnGroupExit(const juce::MouseEvent& e) override { MouseExitedGroup(e); }

    OwnerComp* mOwner = nullptr;
    juce::Rectangle<int> mOwnerArea;
    int mOwnerIndex = 0;
    bool mHovered = false;

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOwnerChanged;
};

} // namespace Ondrel::JuceOndrelLib
