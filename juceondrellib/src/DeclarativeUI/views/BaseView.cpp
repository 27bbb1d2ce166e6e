/*
 * Hosts the view built by a UIBuilder, rebuilds it on request and paints an error box when loading
 * failed. A rebuild request first asks about an open editor, then refreshes the listed file
 * copies, announces the rebuild and starts a timer whose callback does the work. The view and its
 * builder point at each other, and the destructor undoes the builder's side. The delay means that
 * the view must still be in place when the timer fires, so the destructor stops it first.
 */
#include "BaseView.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "files/BoundedFile.h"
#include "files/FileReplacement.h"
#include "files/UserDataFolder.h"
#include "log/CLog.h"
#include "Debug/DebugWindow.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "ViewComp.h"
#include "TutoEditor/TutoEditorController.h"
#include "Json/StoredPath.h"
#include "files/Resources.h"
#include "xml/XmlForward.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace fs = std::filesystem;

namespace {

// The developer mode whose GUI rebuild takes the listed copies along.
constexpr const char* kCopyListMode = "debug";

// The folders a copy may go to: the bundle the resources lie in (the resources folder itself when it
// lies in none) and the user's data folder.
std::vector<std::string> CopyTargetFolders()
{
    // For a resources folder "/p/A.vst3/Contents/Resources" the loop climbs two levels and picks
    // "/p/A.vst3", the nearest enclosing bundle. It stops at the root, because the parent of a
    // root path is that root again and the loop would not end. An empty resources folder adds no
    // bundle entry, leaving the user's data folder as the sole target.
    Ondrel::Resources& resources = *Ondrel::Resources::GetInstance();
    const fs::path folder(resources.GetResourcesFolder());
    fs::path bundle = folder;
    for (fs::path at = folder; !at.empty() && at != at.root_path(); at = at.parent_path())
        if (at.extension() == ".vst3") {
            bundle = at;
            break;
        }
    std::vector<std::string> folders;
    if (!folder.empty())
        folders.push_back(bundle.string());
    folders.push_back(UserDataFolder::PerUserFolder(resources.GetProductName()));
    return folders;
}

bool MayBeCopiedTo(const std::string& destination, const std::vector<std::string>& folders)
{
    // A relative destination would depend on the working directory of the host process, so it is
    // refused, and so is an empty one.
    return fs::path(destination).is_absolute()
           && std::any_of(folders.begin(), folders.end(),
                          [&](const std::string& folder) { return IsPathBelow(destination, folder); });
}

} // namespace

BaseView::BaseView(UIBuilder* builder, ViewComp* view, bool guiLoaded)
    : SmartComponent("JUCE_BASE_VIEW"), mViewComp(view), mGuiLoaded(guiLoaded)
{
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kNotice, "CTOR BaseView");
    if (builder != nullptr) {
        mBuilder = builder;
        // The builder's back pointer is set here and cleared in the destructor; a null builder is
        // allowed and leaves the view without one.
        builder->mView = this;
    }
    ReadXmlFilesList();
}

BaseView::~BaseView()
{
    // A pending timer would call back into this view through mOwner.
    mRebuildHelper.stopTimer();
    // Only while the view is still here (the editor may have deleted it first).
    if (mViewComp != nullptr && getIndexOfChildComponent(mViewComp) >= 0)
        mViewComp->DestroyOpenGLContext();
    // Another view may have registered with the same builder since, and its pointer must stay.
    if (mBuilder != nullptr && mBuilder->mView == this)
        mBuilder->mView = nullptr;
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kNotice, "DTOR BaseView");
}

void BaseView::ReadXmlFilesList()
{
    // A development aid: a release run never reads the list.
    if (!UIBuilder::ModeFileExists(kCopyListMode))
        return;
    const fs::path path = fs::path(Ondrel::Resources::GetInstance()->GetResourcesFolder()) / "tmp" / "xml_files.txt";
    std::error_code error;
    if (!fs::exists(path, error) || error)
        return;
    // A failure is logged and goes no further, so the constructor, which calls this, still
    // completes. Entries read before it stay in the map.
    try {
        // 1 shifted by 20 is 1,048,576 bytes, or 1 MiB.
        constexpr std::uintmax_t kMaxListBytes = std::uintmax_t{1} << 20;
        std::string text;
        if (const Ondrel::BoundedFile::Status status = Ondrel::BoundedFile::Read(path.string(), kMaxListBytes, text);
            status != Ondrel::BoundedFile::Status::kRead)
            throw std::runtime_error(Ondrel::BoundedFile::Refusal(path.string(), status, kMaxListBytes));
        std::istringstream file(text);
        std::string line;
        while (std::getline(file, line)) {
            // A line reads "source;destination", split at the first ";". "a.xml;/b/a.xml" files
            // "/b/a.xml" under "a.xml", and further lines with the same source add destinations.
            // Lines without a ";" are skipped.
            const std::size_t separator = line.find(';');
            if (separator == std::string::npos)
                continue;
            mXmlFiles[line.substr(0, separator)].insert(line.substr(separator + 1));
        }
    } catch (const std::exception& exception) {
        CSingleton<CLog>::GetInstance()->LogArgs("Error while reading xml_files.txt", CLog::kError,
                                                 exception.what());
    }
}

void BaseView::RefreshXmlFileCopies()
{
    // The mode is tested again on each call, so copying stops once the mode file is gone, even
    // though the list was read at construction.
    if (mXmlFiles.empty() || !UIBuilder::ModeFileExists(kCopyListMode))
        return;
    const std::vector<std::string> folders = CopyTargetFolders();
    for (const auto& [source, destinations] : mXmlFiles)
        for (const std::string& destination : destinations) {
            // Written whole or not at all, a link at the destination replaced rather than followed;
            // a missing source leaves the destination as it was.
            std::string reason;
            std::string text;
            // The destination is checked before the source is read, so a refused one costs no file
            // access. Each failure sets a reason and falls through to the log line, after which
            // the loop goes on with the next destination.
            if (!MayBeCopiedTo(destination, folders)) {
                reason = ": the destination lies outside the bundle and the data folder";
            } else if (const Ondrel::BoundedFile::Status status =
                           Ondrel::BoundedFile::Read(source, xml_tools::kMaxXmlFileBytes, text);
                       status != Ondrel::BoundedFile::Status::kRead) {
                reason = ": " + Ondrel::BoundedFile::Describe(status, xml_tools::kMaxXmlFileBytes);
            } else if (ReplaceFileContents(destination, text, &reason)) {
                // Success skips the log line below.
                continue;
            } else {
                reason = ": " + reason;
            }
            CSingleton<CLog>::GetInstance()->LogArgs("Error while copying xml file ", CLog::kError, source,
                                                     " to ", destination, reason);
        }
}

// Without a builder or an editor there is nothing to save, so the rebuild starts at once.
void BaseView::RequestRebuild()
{
    const TutoEditor::TutoEditorController* editor = mBuilder != nullptr ? mBuilder->GetEditorListener() : nullptr;
    if (editor != nullptr && editor->mTutoOpen) {
        AskBeforeRebuild();
        return;
    }
    StartRebuild();
}

void BaseView::AskBeforeRebuild()
{
    // One question at a time: further requests wait for its answer.
    if (mAskingBeforeRebuild)
        return;
    mAskingBeforeRebuild = true;
    // These are the results JUCE gives for the first and second button of a yes-no-cancel box;
    // Cancel gives 0.
    constexpr int kSave = 1;
    constexpr int kDiscard = 2;
    // The box is answered later, by which time the view may be deleted. The safe pointer then
    // turns null, where a captured this would dangle.
    juce::Component::SafePointer<BaseView> view(this);
    juce::AlertWindow::showYesNoCancelBox(
        juce::MessageBoxIconType::QuestionIcon, kRebuildQuestionTitle, kRebuildQuestion, "Save", "Discard", "Cancel",
        nullptr, juce::ModalCallbackFunction::create([view](int answer) {
            if (view == nullptr)
                return;
            // Cleared before the Cancel test; otherwise one cancelled question would block the
            // later ones.
            view->mAskingBeforeRebuild = false;
            if (answer != kSave && answer != kDiscard)
                return;
            // The editor may have gone meanwhile: asked for again.
            TutoEditor::TutoEditorController* editor =
                view->mBuilder != nullptr ? view->mBuilder->GetEditorListener() : nullptr;
            // Saving comes before the rebuild starts. If the editor has gone, Save acts like
            // Discard and the rebuild still goes ahead.
            if (answer == kSave && editor != nullptr)
                editor->SaveTuto();
            view->StartRebuild();
        }));
}

// The copies are refreshed first, so they are in place before the rebuild is announced and run. A
// repeated request within the delay runs these steps again but restarts the same timer, so the
// requests end in one rebuild.
void BaseView::StartRebuild()
{
    RefreshXmlFileCopies();
    if (mViewComp != nullptr)
        mViewComp->mGuiWillRebuild();
    mRebuildHelper.mOwner = this;
    mRebuildHelper.Start();
}

void BaseView::RebuildHelper::Start()
{
    // The deadline is kept beside the timer so that the callback can tell an early call from a due
    // one.
    mDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRebuildDelayMs);
    startTimer(kRebuildDelayMs);
}

void BaseView::RebuildHelper::timerCallback()
{
    // Rounded up, so 0.4 ms left counts as 1 and the timer is set again; cutting it to 0 would
    // rebuild before the deadline.
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(mDeadline - std::chrono::steady_clock::now()).count();
    if (remaining > 0) {
        startTimer(static_cast<int>(remaining));
        return;
    }
    // A JUCE timer repeats until stopped, so without this the rebuild would run again after each
    // interval.
    stopTimer();
    if (mOwner == nullptr)
        return;
    // This reference is used again after RebuildGui, and the helper itself is a member of the
    // view, so RebuildGui must not delete this BaseView.
    BaseView& view = *mOwner;
    if (view.mBuilder == nullptr) {
        view.RebuildGui();
        return;
    }
    Debug::DebugWindow* window = view.mBuilder->GetDebugWindow();
    const bool windowWasOpen = window != nullptr;
    // The bounds are copied now because the window is closed before the rebuild and a new one is
    // opened afterwards.
    const juce::Rectangle<int> bounds = windowWasOpen ? window->getBounds() : juce::Rectangle<int>();
    view.mBuilder->CloseDebugWindow();
    view.RebuildGui();
    if (!windowWasOpen)
        return;
    // The rebuild may have made a new builder.
    if (view.mBuilder != nullptr) {
        view.mBuilder->OpenDebugWindow(false);
        if (Debug::DebugWindow* reopened = view.mBuilder->GetDebugWindow())
            reopened->setBounds(bounds);
    }
    // Reached only if the debug window was open before the rebuild, and after its reopening, even
    // when the rebuild left no builder.
    if (view.isShowing())
        DeclarativeUI::KeysRecord::Give(view);
}

bool BaseView::NeedsNativePaint() const
{
    // True until the view has rendered a frame, and also when there is no view at all.
    return mViewComp == nullptr || !mViewComp->IsFrameRendered();
}

void BaseView::RefreshScaledContent()
{
    // The base class refreshes first and in every case; the rest needs a builder. The image
    // resolution is updated before the view content is refreshed.
    SmartComponent::RefreshScaledContent();
    if (mBuilder == nullptr)
        return;
    mBuilder->UpdateImageResolution();
    if (mViewComp != nullptr)
        mViewComp->RefreshScaledContent();
    repaint();
}

void BaseView::ShowLoadError(const std::string& text)
{
    mLoadError = text;
    // This flag is what makes PaintOverlay draw; the text alone would show nothing.
    mGuiLoaded = false;
    repaint();
}

void BaseView::PaintOverlay(juce::Graphics& g)
{
    if (mGuiLoaded)
        return;
    const int w = getWidth();
    const int h = getHeight();
    // Half-transparent black, which dims the content behind the box.
    g.fillAll(juce::Colour(0x80000000));
    // The box takes the middle half of each dimension. At 800 by 600 it starts at (200, 150) and
    // measures 400 by 300, with the title in its top 75 pixels.
    const juce::Rectangle<int> box(w / 4, h / 4, w / 2, h / 2);
    g.setColour(juce::Colours::black);
    g.fillRect(box);
    g.setColour(juce::Colours::white);
    g.drawRect(box.toFloat(), 1.0f);
    g.drawText("Unexpected error on gui loading", juce::Rectangle<int>(w / 4, h / 4, w / 2, h / 8),
               juce::Justification::centred, false);
    // The builder's own error takes precedence over the text given to ShowLoadError, and the fixed
    // text appears when both are empty.
    std::string message = mBuilder != nullptr ? mBuilder->mLastError : std::string();
    if (message.empty())
        message = mLoadError.empty() ? std::string("Unkwown error") : mLoadError;
    // At 800 by 600 the text starts at x 250 with its first baseline at y 225 and wraps at 300
    // pixels, leaving 50 free on either side of the box.
    g.drawMultiLineText(message, w / 4 + w / 16, h / 4 + h / 8, w / 2 - w / 8, juce::Justification::left, 0.0f);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
