/*
 * Shows the controller's error and warning reports as two framed, scrolling sections above an
 * export button. When a task ends, both containers are emptied and refilled with one group per
 * kind, and resized() then decides which sections are visible and where they go. Each group gets a
 * callback into resized(), so a change in its height can move its neighbours. The export goes from
 * the button through an asynchronous file dialog to WriteResultsToCsv(), which reads the
 * controller's reports, not the components.
 */
#include "TabPresetValidator.h"

#include <utility>

#include "Preset/manager/PresetValidationReport.h"
#include "files/ReplacedFileStream.h"
#include "GroupPresetToValidate.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "ValidationCsv.h"
#include "Utils/FileDialogRunner.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr int kButtonHeight = 40;
constexpr int kGroupMargin = 30;
constexpr int kFrameInset = 15;

// Width of the primary display's user area, or -1 when JUCE reports no display; resized() then
// stacks the sections.
int MainDisplayWidth()
{
    const juce::Displays::Display* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return main == nullptr ? -1 : main->userArea.getWidth();
}

} // namespace

TabPresetValidator::TabPresetValidator(SoundDesignerModeController& controller, float width, float height)
    : mController(controller), mBackground(juce::Colour::fromString("FF27272d"))
{
    for (juce::GroupComponent* frame : {&mWarningsFrame, &mErrorsFrame}) {
        frame->setColour(juce::GroupComponent::outlineColourId, juce::Colour(0xff808080));
        frame->setColour(juce::GroupComponent::textColourId, juce::Colours::white);
        frame->setTextLabelPosition(juce::Justification::centred);
        addAndMakeVisible(*frame);
    }
    mExportButton.addListener(this);
    addAndMakeVisible(mExportButton);
    // Calls resized() at once if the size changes. Both containers are still empty then, so only
    // the export button is placed.
    setSize(static_cast<int>(width), static_cast<int>(height));
    for (auto [view, container] : {std::pair{&mErrorsView, &mErrors}, std::pair{&mWarningsView, &mWarnings}}) {
        // The false leaves ownership with this class: the containers are members, and a viewport
        // that deleted them would free memory it does not own.
        view->setViewedComponent(container, false);
        view->setLookAndFeel(&mLookAndFeel);
        view->setScrollBarThickness(10);
        addAndMakeVisible(*view);
    }
    mController.RegisterObserver(this);
}

TabPresetValidator::~TabPresetValidator()
{
    // JUCE components must let go of a look-and-feel before it is destroyed.
    mErrorsView.setLookAndFeel(nullptr);
    mWarningsView.setLookAndFeel(nullptr);
    // The groups were given this tab and a callback that captures it, so they are deleted while
    // all its members still exist.
    mErrors.Clear();
    mWarnings.Clear();
}

void TabPresetValidator::OnTaskFinished(const int& currentTab)
{
    // Any other tab index leaves the groups that were built before in place.
    if (currentTab != 0)
        return;
    mErrors.Clear();
    mWarnings.Clear();
    if (!mController.WarningResults().IsEmpty())
        FillContainerComponent(mWarnings, mController.WarningResults());
    if (!mController.ErrorResults().IsEmpty())
        FillContainerComponent(mErrors, mController.ErrorResults());
    if (!mController.WarningResults().IsEmpty() || !mController.ErrorResults().IsEmpty())
        resized();
}

// Adds the groups in the order of the report's entries, each directly below the one before.
// LayOutSection() later reads back their heights and sets position and width anew.
void TabPresetValidator::FillContainerComponent(PresetValidatorContainer& container,
                                                const PresetValidationReport& results)
{
    int y = 0;
    const float width = static_cast<float>(getWidth()) - kGroupMargin;
    for (const auto& [kind, entries] : results.Entries()) {
        auto group = std::make_unique<GroupPresetToValidate>(kind, entries, mController, *this, width,
                                                             static_cast<float>(getHeight()) / 2.0f);
        group->setBounds(0, y, static_cast<int>(width), group->getHeight());
        // Laying out again uses the groups' current heights, so a group that has grown or shrunk
        // shifts those below it.
        group->mRelayout = [this] { resized(); };
        // Must come before the move, since group is null afterwards.
        y += group->getHeight();
        container.Add(std::move(group));
    }
    container.setBounds(container.getX(), container.getY(), getWidth(), y);
}

// Places the frame, view, container and groups of one section. In a tab of 1000 x 800, a section
// whose counterpart is empty gets 1000 x 760. Side by side each gets 500 x 760, the warnings at x
// = 500. Stacked, each gets 1000 x 380, the warnings at y = 380, so they end at 760, where the
// button begins.
void TabPresetValidator::LayOutSection(bool errors, bool sideBySide)
{
    const int w = getWidth();
    const int h = getHeight();
    const bool otherEmpty = errors ? mWarnings.IsEmpty() : mErrors.IsEmpty();
    int width = w;
    int height = h - kButtonHeight;
    int x = 0;
    int y = 0;
    if (!otherEmpty && sideBySide) {
        width = w / 2;
        x = errors ? 0 : w / 2;
    } else if (!otherEmpty) {
        height = h / 2 - 20;
        y = errors ? 0 : h / 2 - 20;
    }
    PresetValidatorContainer& container = errors ? mErrors : mWarnings;
    int groupsY = 0;
    // The groups are stacked by their current heights, and the sum becomes the container's height,
    // from which the viewport works out its scroll range.
    for (const auto& group : container.Groups()) {
        group->setBounds(0, groupsY, width - kGroupMargin, group->getHeight());
        groupsY += group->getHeight();
    }
    (errors ? mErrorsFrame : mWarningsFrame).setBounds(x, y, width, height);
    (errors ? mErrorsView : mWarningsView)
        .setBounds(x + kFrameInset, y + kFrameInset, width - kFrameInset, height - 2 * kFrameInset);
    container.setBounds(kFrameInset, kFrameInset, width - kGroupMargin, groupsY);
}

void TabPresetValidator::resized()
{
    const int mainWidth = MainDisplayWidth();
    // On a display 1920 wide, a tab from 960 up goes side by side. The first test is needed
    // because -1 / 2 is 0, which any width would reach.
    const bool sideBySide = mainWidth >= 0 && getWidth() >= mainWidth / 2;
    for (const bool errors : {true, false}) {
        const bool shown = !(errors ? mErrors : mWarnings).IsEmpty();
        (errors ? mErrorsFrame : mWarningsFrame).setVisible(shown);
        (errors ? mErrorsView : mWarningsView).setVisible(shown);
        (errors ? mErrors : mWarnings).setVisible(shown);
        if (shown)
            LayOutSection(errors, sideBySide);
    }
    mExportButton.setBounds(0, getHeight() - kButtonHeight, getWidth(), kButtonHeight);
}

void TabPresetValidator::paint(juce::Graphics& g) { g.fillAll(mBackground); }

void TabPresetValidator::buttonClicked(juce::Button* button)
{
    if (button == &mExportButton)
        ExportResultsToCsv();
}

// Leaves at most the given group with a row selection, across both sections.
void TabPresetValidator::DeselectOtherGroups(const GroupPresetToValidate& group)
{
    for (PresetValidatorContainer* container : {&mErrors, &mWarnings})
        for (const auto& each : container->Groups())
            if (each.get() != &group && each->GetList().getNumSelectedRows() > 0)
                each->GetList().deselectAllRows();
}

bool TabPresetValidator::WriteResultsToCsv(const juce::File& file) const
{
    ReplacedFileStream out(file.getFullPathName().toStdString());
    // Both reports have the same type, so the compiler would not notice a swap: the errors go
    // first. A const method does not make the referenced controller const, hence std::as_const.
    ValidationCsv::Write(out, mController.ResultsPack(), ValidationCsv::LocalDateText(),
                         std::as_const(mController).ErrorResults(), std::as_const(mController).WarningResults());
    return out.Commit();
}

void TabPresetValidator::ExportResultsToCsv()
{
    // The results change while a validation runs.
    if (mController.IsTaskActive()) {
        mController.SetStatus(SoundDesignerModeController::kTaskRunningText, Warning);
        mController.ShowProgress();
        return;
    }
    FileDialogRunner::Request request;
    request.title = "Export validation results";
    request.patterns = "*.csv";
    request.flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                    juce::FileBrowserComponent::warnAboutOverwriting;
    // The dialog answers after this method has returned, when the tab may be gone; the SafePointer
    // turns null once the component is deleted.
    juce::Component::SafePointer<TabPresetValidator> self(this);
    FileDialogRunner::Show(request, [self](const juce::Array<juce::File>& files) {
        if (self != nullptr && !files.isEmpty())
            self->WriteResultsToCsv(files.getFirst());
    });
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
