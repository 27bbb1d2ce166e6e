#pragma once

#include "DeclarativeUI/views/BaseView.h"
#include "GUI/ComputerKeyboard.h"
#include "GUI/StandaloneHostNotifier.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

class BaseController;
class IParamManager;

// The VST3 editor view handed to the host, and at the same time the GUI's
// base view: the JUCE component that goes into the host's X window and holds
// the GUI host component (JucedViewComp). It carries size changes both ways,
// reports the window's visibility to the controller, drives JUCE from the
// host's run loop while attached, answers the editor's keyboard shortcuts and
// notifies the standalone application. Message thread only.
class JucedBaseView : public Steinberg::Vst::EditorView,
                      public JuceOndrelLib::DeclarativeUI::BaseView,
                      public JuceOndrelLib::StandaloneHostNotifier,
                      public juce::Timer {
public:
    static constexpr int kTimerPeriodMs = 100;

    JucedBaseView(BaseController* controller, Steinberg::ViewRect* rect,
                  JuceOndrelLib::DeclarativeUI::UIBuilder* builder, JuceOndrelLib::DeclarativeUI::ViewComp* root,
                  bool guiBuilt);
    ~JucedBaseView() override;

    //---IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;
    // The last reference is dropped under JUCE's message lock: the view is a component.
    Steinberg::uint32 PLUGIN_API release() override;

    //---the base view component
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    void focusLost(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    void timerCallback() override;
    void LayoutChildren() override;
    bool IsShownOnScreen() override { return mGuiVisible.load(); }
    // The rebuild timer's request: the GUI built again through the controller.
    // The rebuild asked from the view's timer: a failure is logged and shown over the GUI, never
    // thrown into JUCE's dispatch (that would end the host).
    void RebuildGui() override;

    // Rebuilds the GUI; the controller's build result, 0 without a controller or preset manager.
    int RunRebuild();
    void OpenAboutBox();
    void SetListener(JuceOndrelLib::IStandaloneNotificationListener* listener) override;
    // Keeps the host window as large as the content.
    void SyncHostSize(bool force);

    // Switches logging to a file on for this session.
    void ActivateLogFile();
    // The undo and redo shortcut's message: the quoted name (cut to 147 characters and "...") and the verb.
    static std::string UndoRedoMessage(const std::string& name, bool redo);
    // Shown by the GUI's message manager for a while.
    void ShowMessage(const std::string& text, int milliseconds);
    const std::string& GetLastMessage() const { return mLastMessage; }
    const std::string& GetLastLogConfiguration() const { return mLastLogConfiguration; }
    const std::string& GetLastLogFile() const { return mLastLogFile; }

    BaseController* GetController() const { return mController; }
    ComputerKeyboard& GetComputerKeyboard() { return mComputerKeyboard; }
    // Synthetic mouse moves sent by the timer: over the editor, and the one when leaving it.
    int GetSyntheticMoveCount() const { return mSyntheticMoves; }
    int GetLeaveMoveCount() const { return mLeaveMoves; }
    // Ticks of the 100 ms timer so far.
    int GetTimerTickCount() const { return mTimerTicks; }
    bool IsPollingMouse() const { return mPollMouse; }
    bool IsStandaloneListenerSet() const { return mStandaloneListenerSet; }
    bool IsWindowActive() const { return mWindowActive.load(); }
    bool IsAttachedToHostLoop() const { return mHostLoopAttached; }
    const std::string& GetPlatformType() const { return mPlatformType; }

    bool mResizingFromContent = false;
    int32_t mLastBaseHeight = 0;

    OBJ_METHODS(JucedBaseView, EditorView)

    // The host's run loop no longer drives JUCE for this editor (when it did): at removed, with its
    // frame, and at the instance's terminate for a view the host never removed.
    void LeaveHostLoop();

protected:
    // The synthetic mouse moves of hosts that do not send them (a tick of the timer).
    void PollMouse();
    // The editor's keyboard shortcuts (the computer keyboard's notes aside).
    bool HandleShortcut(const juce::KeyPress& key);

private:
    // attached's work on the component, on JUCE's message thread.
    void AttachComponent(void* parent, Steinberg::FIDString type);
    void* NativeHandle() const;
    void UpdateWindowState();
    bool IsBitwigReaperOrWavelab() const;

    IParamManager* mParamManager = nullptr;
    BaseController* mController = nullptr;
    void* mHostView = nullptr;
    std::string mPlatformType;
    std::atomic<bool> mGuiVisible{true};
    std::atomic<bool> mWindowActive{true};
    ComputerKeyboard mComputerKeyboard;
    bool mStandaloneListenerSet = false;
    bool mPollMouse = false;
    juce::Point<float> mLastMousePos;
    juce::Component::SafePointer<juce::Component> mMouseTarget;
    bool mHostLoopAttached = false;
    Steinberg::IPlugFrame* mHostLoopFrame = nullptr; // the frame whose run loop was attached
    int mSyntheticMoves = 0;
    int mLeaveMoves = 0;
    int mTimerTicks = 0;
    std::string mLastMessage;
    std::string mLastLogConfiguration;
    std::string mLastLogFile;
};

} // namespace Ondrel::WrapperLib
