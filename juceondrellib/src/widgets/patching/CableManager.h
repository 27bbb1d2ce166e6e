#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/patching/Physics.h"
#include "widgets/patching/PointerWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class CableInput;
class CableOutput;
class CableRope;
class IUndoSystem;

namespace DeclarativeUI {
class SShared;
}

// The patch bay ("cablemanager"): binds one discrete parameter per input jack,
// whose item index names the output that feeds the input, and keeps cables
// and parameters in step both ways. Connected inputs show a hanging, swaying
// cable from their output jack, coloured like it; a cable is pulled from an
// input or an output, carried to a jack of the other kind and dropped, or
// pulled out and let go; a right click on a jack offers a menu of
// connections. Every change is an ordinary parameter edit (one undo step per
// gesture), so presets, automation and undo redraw the patch by themselves.
// A 25 ms timer steps the ropes and follows the pointer (the "finger"); it
// pauses while nothing can move (ropes still, no gesture, and the pointer
// either over the window, whose events wake it, or out of every rope's reach)
// and resumes on the next mouse event in the window or cable change.
// Message thread only.
class CableManager : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public juce::Timer {
public:
    static constexpr int kTimerMs = 25;
    // Where the finger goes while the pointer cannot touch a rope: far from every one.
    static constexpr double kNoFinger = -1.0e5;
    // A cable is repainted once its points moved this much (sum of sqrt of city-block moves).
    static constexpr int kRepaintThreshold = 11;
    static constexpr int kRemoveResult = 2;
    static constexpr int kBypassResult = 1;
    static constexpr int kEntryResultBase = 10;

    enum DragState : int { Idle = 0, FromUnconnectedInput = 1, FromConnectedInput = 2, FromOutput = 3 };

    struct SubMenuItem {
        int index = 0;
        bool enabled = true;
    };
    struct SubMenu {
        std::string title;
        std::vector<SubMenuItem> items;
        bool enabled = true;
    };
    // Where the pointer is (desktop coordinates), whether a button is down,
    // and whether it is over the manager's window (its moves then arrive as events).
    struct Pointer {
        juce::Point<float> position;
        bool buttonDown = false;
        bool overWindow = false;
    };
    using PointerSource = std::function<Pointer()>;
    using Clock = std::function<double()>;

    static std::unique_ptr<CableManager> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);
    ~CableManager() override;

    // --- SmartComponent -------------------------------------------------------------
    // Binds the jacks ("<name> In <i>", "<name> Out <r>"), creates the cables and starts the timer.
    void UpdateAfterChildrenLoading() override;
    // The cables take the first input jack's width and are placed anew.
    void LayoutChildren() override;
    void setVisible(bool shouldBeVisible) override;
    void parentHierarchyChanged() override;

    // --- IViewControlled ------------------------------------------------------------
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // --- the jacks' events ------------------------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* jack, bool showing) override;
    // Up and Down on a focused input jack: the next or previous connection its menu offers (an output
    // that shows, "Remove Connection", "Bypass Default Connection"), as one edit.
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* jack, bool up) override;

    void timerCallback() override;
    // The timer paused itself: nothing could move.
    bool IsPaused() const { return mPaused; }
    // Ticks run so far (tests count them).
    int GetTickCount() const { return mTickCount; }

    // Shows, hides and places the cable of one input from its parameter.
    void UpdateCable(int input);

    // --- menus --------------------------------------------------------------------------
    // The context menu of a bound jack (empty for any other component).
    juce::PopupMenu BuildMenu(const DeclarativeUI::SmartComponent* jack) const;
    // Applies a result of that menu (0: dismissed, nothing).
    void ApplyMenuResult(const DeclarativeUI::SmartComponent* jack, int result);

    // --- the pointer and the clock (tests replace them) -----------------------------------
    void SetPointerSource(PointerSource source) { mPointerSource = std::move(source); }
    void SetClock(Clock clock) { mClock = std::move(clock); }
    Pointer GetPointer() const;

    // --- state --------------------------------------------------------------------------
    int GetInputCount() const { return mInputCount; }
    int GetOutputCount() const { return mOutputCount; }
    int GetNoneIndex() const { return mNoneIndex; }
    int GetDragState() const { return mDragState; }
    int GetDragSourceIndex() const { return mDragSourceIndex; }
    const Physics& GetPhysics() const { return mPhysics; }
    const std::vector<DeclarativeUI::ParamId>& GetParamIds() const { return mParamIds; }
    const std::vector<CableInput*>& GetInputs() const { return mInputs; }
    const std::vector<CableOutput*>& GetOutputs() const { return mOutputs; }
    const std::vector<SubMenu>& GetInputSubMenus() const { return mInputSubMenus; }
    const std::vector<SubMenu>& GetOutputSubMenus() const { return mOutputSubMenus; }
    // Null for an input without a cable.
    CableRope* GetCable(int input) const;
    CableRope& GetCurrentCable() const { return *mCurrentCable; }
    bool HasOpenTransaction() const { return mTransactionOpened; }
    // How often a cable's drawing was handed new points (the repaint test passed).
    int GetSetPointsCount() const { return mSetPointsCount; }

    // The current item index of an input (floor(value x count), clamped).
    int GetInputIndex(int input) const;
    // Writes item index to an input's parameter (k / (count - 1), 0 for one item).
    void SetInputIndex(int input, int index);

    void AddInputSubMenu(const std::string& title, const std::string& displayOrder);
    void AddOutputSubMenu(const std::string& title, const std::string& displayOrder);

protected:
    // The four menu slots, each (int, int): "SetInputMenuItemEnabled",
    // "SetInputSubMenuEnabled", "SetOutputMenuItemEnabled", "SetOutputSubMenuEnabled".
    bool RegisterSlotImpl(const std::string& name) override;

private:
    CableManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator);

    void ReadAttributes(rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                        const std::vector<DeclarativeUI::ParamId>& ids, DeclarativeUI::SShared& shared);
    void BindInputs();
    void BindOutputs();
    void ReleaseJacks();

    int InputIndexOf(const DeclarativeUI::SmartComponent* component) const;
    int OutputIndexOf(const DeclarativeUI::SmartComponent* component) const;
    // A jack's centre in this component's coordinates.
    juce::Point<int> CentreOf(const juce::Component& jack) const;
    juce::Point<int> PositionOf(const juce::Component& jack) const;
    // Hands the rope's particles to its drawing once they moved enough.
    void RepaintTest(CableRope& rope);
    void SetBordersShown(bool inputs, bool outputs, bool shown);
    void BeginGesture(int input, juce::Point<int> mouse);
    void Drop();
    void EndTransaction();
    IUndoSystem* GetUndoSystem() const;
    double Now() const;
    // Whether the pointer lies over the cables or what they are drawn over, not over something drawn
    // in front of them (a page or a panel opened over the patch): only there does it touch a rope.
    bool PointerReachesCables(juce::Point<float> screen) const;
    // Whether the tick just run leaves nothing to do until an event.
    bool CanPause(const Pointer& pointer, bool showing, bool fingerMoved) const;
    // Restarts a paused timer; the ropes it stepped last go on from now.
    void WakeUp();
    void ShowMenu(DeclarativeUI::SmartComponent* jack);
    juce::PopupMenu BuildOutputMenu(int output) const;
    juce::PopupMenu BuildInputMenu(int input) const;
    std::vector<std::string> GetItemNames() const;
    std::string GetInputName(int input) const;
    int ItemCount(int input) const;

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::vector<DeclarativeUI::ParamId> mParamIds;
    int mInputCount = 0;
    int mOutputCount = 0;
    int mNoneIndex = 0;
    int mDragSourceIndex = 0;
    Physics mPhysics;
    std::vector<std::unique_ptr<CableRope>> mCables;
    std::unique_ptr<CableRope> mCurrentCable;
    std::vector<CableInput*> mInputs;
    std::vector<CableOutput*> mOutputs;
    int mDragState = Idle;
    bool mTransactionOpened = false;
    std::vector<SubMenu> mInputSubMenus;
    std::vector<SubMenu> mOutputSubMenus;
    // The jack the gesture began on, and the cable's span (the drag writes it; nothing reads it).
    DeclarativeUI::SmartComponent* mDragJack = nullptr;
    bool mTearingDown = false;
    int mSetPointsCount = 0;
    PointerSource mPointerSource;
    Clock mClock;
    PointerWatch mPointerWatch{[this] { WakeUp(); }};
    bool mPaused = false;
    double mPausedAtMs = 0.0;
    int mTickCount = 0;
};

} // namespace Ondrel::JuceOndrelLib
