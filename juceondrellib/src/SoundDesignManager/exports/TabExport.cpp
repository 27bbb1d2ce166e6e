/*
 * Lays out the export tab and turns each button click into a background task of the controller,
 * directly or after a menu or file dialog. Tasks without arguments read their file and bank from
 * controller members, so a callback fills those members before it calls RunTask. Dialog callbacks
 * can arrive after the tab is gone; each holds a copy of the shared mAlive flag and tests it
 * before using any member. Callbacks that write controller state also refuse while a task runs, so
 * that a running task does not see its inputs change.
 */
#include "TabExport.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

// Both colours are in JUCE's 0xAARRGGBB form; the leading FF makes them opaque.
constexpr juce::uint32 kButtonColour = 0xFF47464D;
constexpr juce::uint32 kButtonTextColour = 0xFFFFFFFF;
constexpr int kOpenFile = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
constexpr int kOpenFolder = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
constexpr int kSaveFile = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                          juce::FileBrowserComponent::warnAboutOverwriting;

// juce::File expects an absolute path. An empty or relative folder is therefore not used at all,
// and the name is placed in the current working directory instead.
juce::File FileInFolder(const std::string& folder, const char* name)
{
    const juce::String path(folder);
    const juce::File base = juce::File::isAbsolutePath(path) ? juce::File(path)
                                                             : juce::File::getCurrentWorkingDirectory();
    return base.getChildFile(name);
}

} // namespace

TabExport::TabExport(SoundDesignerModeController& controller)
    : mController(controller), mBackground(juce::Colour::fromString("FF27272d"))
{
    for (juce::TextButton* button : GetButtons())
        SetUpButton(*button);
    // Has to follow the loop above, since SetUpButton makes every button visible. The two stay
    // children of the tab with their listeners and bounds, but are not shown.
    mYamlButton.setVisible(false);
    mInAppButton.setVisible(false);
    mSelectionLabel.setLookAndFeel(&mLookAndFeel);
    addAndMakeVisible(mSelectionLabel);
    mFolderLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(mFolderLabel);
    // Fills mExportFolder from the preference first, because the label text on the next line reads
    // it.
    mController.ResolveExportFolder();
    mFolderLabel.setText("Export Folder: " + mController.mExportFolder, juce::dontSendNotification);
}

// Clearing the flag tells callbacks of dialogs still open to return at once. They own a share of
// the bool, so they can read it after the tab is destroyed.
TabExport::~TabExport()
{
    *mAlive = false;
    // JUCE expects no component to point at a LookAndFeel that is being destroyed, so every
    // pointer set during construction is taken back here.
    for (juce::TextButton* button : GetButtons())
        button->setLookAndFeel(nullptr);
    mSelectionLabel.setLookAndFeel(nullptr);
}

// The constructor and the destructor both walk this list. A new button has to be added here, or it
// gets no listener, colours or look and is never made visible.
std::vector<juce::TextButton*> TabExport::GetButtons()
{
    return {&mYamlButton,          &mInAppButton,         &mCsvButton,           &mCommentsButton,
            &mArtistsButton,       &mSpellButton,         &mFactoryImportButton, &mDefaultImportButton,
            &mCommentsImportButton, &mAllParametersButton, &mDifferenceButton,    &mFolderButton};
}

// The order matters: the bank menu numbers its items by position in this list and maps the chosen
// number back to the name.
std::vector<std::string> TabExport::FactoryBankNames()
{
    if (InstrumentCatalogue::OwnIsEffect())
        return {"Factory", "Mono", "Stereo", "MonoToStereo"};
    return {"Factory", "Vintage Factory"};
}

void TabExport::SetUpButton(juce::TextButton& button)
{
    addAndMakeVisible(button);
    button.addListener(this);
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(kButtonColour));
    button.setColour(juce::TextButton::textColourOffId, juce::Colour(kButtonTextColour));
    button.setLookAndFeel(&mLookAndFeel);
}

void TabExport::paint(juce::Graphics& g) { g.fillAll(mBackground); }

// Works on a grid of 6 columns and 16 rows with integer division. At 960 x 640, d is 160 and c is
// 40: the export row starts at y 40, the import row at 120 and the parameter row at 200.
void TabExport::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int c = height / 16;
    const int d = width / 6;
    mFolderLabel.setBounds(0, 0, width / 2, height / 32);
    mFolderButton.setBounds(width / 2, 0, width / 2, height / 32);
    juce::TextButton* firstRow[] = {&mYamlButton,    &mInAppButton,   &mCsvButton,
                                    &mCommentsButton, &mArtistsButton, &mSpellButton};
    for (int column = 0; column < 6; ++column)
        firstRow[column]->setBounds(column * d, c, d, c);
    mDefaultImportButton.setBounds(0, 3 * c, d, c);
    mFactoryImportButton.setBounds(d, 3 * c, d, c);
    mCommentsImportButton.setBounds(3 * d, 3 * c, d, c);
    // Sits just above the parameter row: with c = 40 the top is 200 - 30 = 170 and the height 20,
    // so the label ends at 190, before the buttons at 200.
    mSelectionLabel.setBounds(0, 5 * c - (3 * c) / 4, width / 2, height / 32);
    mAllParametersButton.setBounds(0, 5 * c, d, c);
    mDifferenceButton.setBounds(d, 5 * c, d, c);
}

std::string TabExport::ChosenPath(const juce::Array<juce::File>& results)
{
    return results.isEmpty() ? std::string() : results.getFirst().getFullPathName().toStdString();
}

// Buttons are told apart by address. The first six start their task at once, while the others
// first open a menu or dialog and continue in its callback.
void TabExport::buttonClicked(juce::Button* button)
{
    SoundDesignerModeController& controller = mController;
    // The task captures the controller and the method pointer but not the tab, so it does not need
    // the tab to exist while it runs.
    const auto start = [&controller](void (SoundDesignerModeController::*task)()) {
        controller.RunTask([&controller, task] { (controller.*task)(); }, true);
    };
    if (button == &mYamlButton)
        start(&SoundDesignerModeController::ExportPackToYaml);
    else if (button == &mInAppButton)
        start(&SoundDesignerModeController::ExportPackToInAppFormat);
    else if (button == &mCsvButton)
        start(&SoundDesignerModeController::ExportPresetsToCsv);
    else if (button == &mCommentsButton)
        start(&SoundDesignerModeController::ExportComments);
    else if (button == &mArtistsButton)
        start(&SoundDesignerModeController::ExportArtists);
    else if (button == &mSpellButton)
        start(&SoundDesignerModeController::ExportSpellIssues);
    else if (button == &mDefaultImportButton)
        StartImport(&SoundDesignerModeController::ImportAsDefault, "Choose a exported file...");
    else if (button == &mFactoryImportButton)
        ChooseFactoryBank();
    else if (button == &mCommentsImportButton)
        StartImport(&SoundDesignerModeController::ImportComments, "Choose the comments file...");
    else if (button == &mFolderButton)
        ChooseFolder();
    else if (button == &mAllParametersButton)
        ChooseParameterExport(false);
    else if (button == &mDifferenceButton)
        ChooseParameterExport(true);
}

// Shared by the imports that need just a file. The task method takes no arguments, so the chosen
// path reaches it through mImportFilePath.
void TabExport::StartImport(void (SoundDesignerModeController::*task)(), const std::string& title)
{
    const FileDialogRunner::Request request{title, juce::File::getCurrentWorkingDirectory(), "*", kOpenFile};
    // The flag is copied into the callback and tested first; the short circuit keeps mController,
    // a member of the tab, from being read once the tab is gone.
    FileDialogRunner::Show(request, [this, alive = mAlive, task](const juce::Array<juce::File>& results) {
        const std::string path = ChosenPath(results);
        // A running task keeps the file it started with.
        if (!*alive || path.empty() || mController.RefuseWhileTaskRuns())
            return;
        mController.mImportFilePath = path;
        SoundDesignerModeController& controller = mController;
        controller.RunTask([&controller, task] { (controller.*task)(); }, true);
    });
}

void TabExport::ChooseFactoryBank()
{
    const std::vector<std::string> banks = FactoryBankNames();
    juce::PopupMenu menu;
    // Item ids start at 1 because JUCE reports 0 for a menu dismissed without a choice.
    for (size_t item = 0; item < banks.size(); ++item)
        menu.addItem(static_cast<int>(item) + 1, banks[item], true, false);
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(&mFactoryImportButton),
                          [this, alive = mAlive, banks](int chosen) {
                              if (!*alive || chosen <= 0 || static_cast<size_t>(chosen) > banks.size())
                                  return;
                              // Undoes the offset of the item ids: choosing 2 takes banks[1],
                              // which is "Vintage Factory" for an instrument that is not an
                              // effect.
                              const std::string bank = banks[static_cast<size_t>(chosen) - 1];
                              const FileDialogRunner::Request request{"Choose an exported file...",
                                                                      juce::File::getCurrentWorkingDirectory(), "*",
                                                                      kOpenFile};
                              // The second dialog outlives the menu callback, so the flag and the
                              // bank name are copied again. The flag is also tested again, as the
                              // tab may have closed in between.
                              FileDialogRunner::Show(request, [this, alive, bank](const juce::Array<juce::File>& results) {
                                  const std::string path = ChosenPath(results);
                                  if (!*alive || path.empty() || mController.RefuseWhileTaskRuns())
                                      return;
                                  mController.mImportFilePath = path;
                                  // Set together with the path and only once a file is chosen, so
                                  // a cancelled dialog leaves the file and bank of the previous
                                  // import in place.
                                  mController.mImportBankName = bank;
                                  SoundDesignerModeController& controller = mController;
                                  controller.RunTask([&controller] { controller.ImportAsFactory(); }, true);
                              });
                          });
}

// Starts no task; it only updates the label and hands the folder to the controller. Cancelling
// leaves both unchanged.
void TabExport::ChooseFolder()
{
    const FileDialogRunner::Request request{"Choose a directory...", juce::File::getCurrentWorkingDirectory(), "*",
                                            kOpenFolder};
    FileDialogRunner::Show(request, [this, alive = mAlive](const juce::Array<juce::File>& results) {
        const std::string path = ChosenPath(results);
        // The export folder of a running task stays as it started.
        if (!*alive || path.empty() || mController.RefuseWhileTaskRuns())
            return;
        mFolderLabel.setText("Export path: " + path, juce::dontSendNotification);
        mController.SetExportFolder(path);
    });
}

// Refuses before the dialog opens, because resolving the folder below overwrites mExportFolder,
// which a running task must keep.
void TabExport::ChooseParameterExport(bool difference)
{
    if (mController.RefuseWhileTaskRuns())
        return;
    mController.ResolveExportFolder();
    const FileDialogRunner::Request request{
        "Export params to...", FileInFolder(mController.mExportFolder, difference ? "presets_diff.csv" : "presets.csv"),
        "*.csv", kSaveFile};
    FileDialogRunner::Show(request, [this, alive = mAlive, difference](const juce::Array<juce::File>& results) {
        const std::string path = ChosenPath(results);
        if (!*alive || path.empty())
            return;
        SoundDesignerModeController& controller = mController;
        // The path and the mode travel inside the task as copies, so this export needs no
        // controller member for them, unlike the imports.
        controller.RunTask([&controller, path, difference] { controller.ExportParamsToCsv(path, difference); }, true);
    });
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
