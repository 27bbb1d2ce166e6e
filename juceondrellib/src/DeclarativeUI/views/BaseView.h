#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <chrono>
#include <set>
#include <string>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class UIBuilder;
class ViewComp;

// The top component of a GUI, handed to the host window; its only child is
// the view component. It links the builder to the view, rebuilds the GUI
// 200 ms after the last request (refreshing the developer copies listed in
// "<resources>/tmp/xml_files.txt" first), paints an error overlay when the
// GUI failed to load, and tells the window whether it still has to paint
// the tree in software. The editor derives its base view from it.
class BaseView : public SmartComponent {
public:
    static constexpr int kRebuildDelayMs = 200;

    BaseView(UIBuilder* builder, ViewComp* view, bool guiLoaded);
    ~BaseView() override;

    // Whether the view is shown on screen; the editor asks its window.
    virtual bool IsShownOnScreen() { return true; }
    // Rebuilds the GUI; the editor does it through its controller.
    virtual void RebuildGui() {}

    // Refreshes the file copies, announces the rebuild and (re)starts the 200 ms timer.
    // With a tutorial open in the tutorial editor (which the rebuild closes, with
    // its unsaved step edits) the user is asked first: "Save" saves the tutorial
    // and rebuilds, "Discard" rebuilds, "Cancel" leaves the GUI as it is.
    void RequestRebuild();
    static constexpr const char* kRebuildQuestionTitle = "Rebuild the GUI";
    static constexpr const char* kRebuildQuestion =
        "The GUI rebuild closes the tutorial editor. Save the open tutorial's edits first?";
    // Copies every listed source over its destinations.
    void RefreshXmlFileCopies();
    void ReadXmlFilesList();
    // True until the view drew its first OpenGL frame.
    bool NeedsNativePaint() const;

    void PaintOverlay(juce::Graphics& g) override;
    void RefreshScaledContent() override;
    // A GUI that could not be built at all: the overlay shows text instead of the builder's error.
    void ShowLoadError(const std::string& text);
    const std::string& GetLoadError() const { return mLoadError; }

    using XmlFileTable = std::unordered_map<std::string, std::set<std::string>>;
    const XmlFileTable& GetXmlFiles() const { return mXmlFiles; }
    bool IsRebuildPending() const { return mRebuildHelper.isTimerRunning(); }

    ViewComp* mViewComp = nullptr;
    UIBuilder* mBuilder = nullptr;
    bool mGuiLoaded;
    std::string mOpenGLVersion;

private:
    // One shot per request: rebuilds its owner, taking the debug window along.
    class RebuildHelper : public juce::Timer {
    public:
        // (Re)starts the delay from now.
        void Start();
        void timerCallback() override;
        BaseView* mOwner = nullptr;

    private:
        // JUCE may fire a restarted timer early by the time its thread had
        // already waited: the callback waits out the rest of the delay.
        std::chrono::steady_clock::time_point mDeadline;
    };

    void StartRebuild();
    // The open tutorial editor's question, then the rebuild as answered.
    void AskBeforeRebuild();

    XmlFileTable mXmlFiles;
    RebuildHelper mRebuildHelper;
    bool mAskingBeforeRebuild = false;
    std::string mLoadError;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
