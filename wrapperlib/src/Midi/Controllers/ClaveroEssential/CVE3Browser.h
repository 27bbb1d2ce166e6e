#pragma once

#include "Midi/DisplayMessage.h"

#include <array>
#include <memory>
#include <utility>

namespace Ondrel::WrapperLib {

class BaseController;
class OutputHWManager;

// The essential keyboard's four context buttons and its browse encoder while the plug-in drives
// it: one current state decides what they do and what the buttons show. The hardware manager
// owns it, installs the first state and offers the keyboard's events to the current state.
class CVE3Browser {
public:
    enum StateId : int {
        kBrowsingPresets = 0,
        kBrowsingFilters = 1,
        kControllingPart = 2,
        kAddingOrReplacingPart = 3,
        kEditingParts = 4,
        kEditingPart1 = 5,
        kEditingPart2 = 6,
        kRemovePart2 = 7,
    };

    class State {
    public:
        explicit State(CVE3Browser& holder) : mHolder(holder) {}
        virtual ~State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        virtual int GetId() const = 0;
        // After this state became current, with the one current before (null for the first).
        virtual void OnEnter(const State* previous) {}
        // On the state that stopped being current, with the new current one.
        virtual void OnExit(const State& next) {}
        // False: the manager runs its own handling.
        virtual bool OnValidateButton(bool pressed) { return false; }
        virtual bool OnBrowseKnob(int steps, float fraction) { return false; }
        virtual void OnContextButton(int index, bool pressed) = 0;
        // All four records (full refresh).
        virtual void ShowButtons() = 0;
        // The records brought up to date after the manager redrew a page.
        virtual void RefreshButtons() { ShowButtons(); }
        // Whether the part lamp shows the part-editing indication.
        virtual bool IsEditingParts() const { return false; }

    protected:
        CVE3Browser& Holder() const { return mHolder; }
        // A press of a context button 0-3; releases and other indexes are nothing.
        static bool IsContextPress(int index, bool pressed) { return pressed && index >= 0 && index <= 3; }

    private:
        CVE3Browser& mHolder;
    };

    // `controller` may be null: then the steps that need it are skipped.
    CVE3Browser(OutputHWManager& manager, BaseController* controller);
    ~CVE3Browser();
    CVE3Browser(const CVE3Browser&) = delete;
    CVE3Browser& operator=(const CVE3Browser&) = delete;

    // Installs the state (always true): once started, the old state's exit and the new one's enter
    // hooks run; then the new state fills the buttons, and the holder is started.
    bool SetState(std::unique_ptr<State> state);
    // The transition rule: nothing when started and the target's identifier is already current.
    template <typename Target, typename... Args>
    void GoTo(Args&&... args)
    {
        auto target = std::make_unique<Target>(*this, std::forward<Args>(args)...);
        if (mStarted && mCurrent && mCurrent->GetId() == target->GetId())
            return;
        SetState(std::move(target));
    }

    // Null until the first state is installed.
    State* GetCurrentState() const { return mCurrent.get(); }
    const State* GetPreviousState() const { return mPrevious.get(); }
    // -1 until the first state is installed.
    int GetCurrentStateId() const { return mCurrent ? mCurrent->GetId() : -1; }
    bool IsStarted() const { return mStarted; }

    // The three browsing states' buttons; update pushes the lamps of buttons 0 and 1 only on a change.
    void ShowBrowseButtons(bool update);
    // The part-editing state's buttons; update leaves buttons 0 and 1 and pushes 2 and 3 only on a change.
    void ShowPartEditButtons(int part, int mode, bool update);
    // Writes the record; once started its lamp is pushed (in update mode only when it changed).
    void WriteButton(int index, ScreenButton record, bool pushOnlyOnChange);

    const std::array<ScreenButton, 4>& GetButtons() const { return mButtons; }
    std::array<ScreenButton, 4>& GetButtons() { return mButtons; }
    OutputHWManager& GetManager() const { return mManager; }
    BaseController* GetController() const { return mController; }
    // The preset manager's controlled part: 0 none, 1 or 2.
    int GetControlledPart() const;

private:
    OutputHWManager& mManager;
    BaseController* mController;
    bool mStarted = false;
    std::unique_ptr<State> mCurrent;
    std::unique_ptr<State> mPrevious;
    std::array<ScreenButton, 4> mButtons;
};

} // namespace Ondrel::WrapperLib
