/*
 * Turns the toolbar's buttons and popup menu into file operations on tutorials: create, duplicate,
 * load, delete, export, import through an external parser and migrate. The controller holds the
 * open tutorial and the engine behind it holds the list, while this code keeps only the names last
 * shown in the menu and whether a new name is for a duplicate. SetMode switches between the
 * normal, naming and delete views, and the naming and delete buttons lead back to the normal one.
 * Where the open tutorial's file is copied it is saved first, because copies are read from disk.
 * Several commands run through Guarded, which logs an exception instead of letting it reach the
 * GUI.
 */
#include "TutoEditor/TutoEditorToolbar.h"

#include "files/BoundedFile.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "files/FileReplacement.h"
#include "files/Resources.h"
#include "TutoEditor/ContentWindow.h"
#include "TutoEditor/TutoEditorController.h"
#include "TutoEditor/TutorialArchive.h"
#include "Tutorials/TutorialAction.h"
#include "Tutorials/TutorialFileReader.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/OndrelDialog.h"
#include "xml/xml_tools.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib::TutoEditor {

namespace fs = std::filesystem;

namespace {

// Looks at the folder itself, not at its subfolders. A null extension counts every regular file,
// otherwise the extension must match with its dot, as in ".xml". A folder that cannot be opened
// counts as 0.
std::size_t CountRegularFiles(const fs::path& folder, const char* extension)
{
    std::size_t count = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && (extension == nullptr || entry.path().extension() == extension))
            ++count;
    return count;
}

std::string WithoutTrailingSeparators(std::string path)
{
    // The size test keeps the root: "/a/b//" becomes "/a/b", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A tutorial copied as a new file: read within the tutorial bound, written whole, and a link at
// the target replaced rather than written through.
void CopyTutorial(const std::string& source, const std::string& target)
{
    std::string text;
    // Set in advance for a failed read, since ReplaceFileContents is then not reached and gives no
    // reason of its own. A failure is logged and not thrown, so exporting all tutorials goes on
    // with the next one.
    std::string reason = "it could not be read";
    if (BoundedFile::Read(source, Tutorials::TutorialFileReader::kMaxFileBytes, text) == BoundedFile::Status::kRead &&
        ReplaceFileContents(target, text, &reason))
        return;
    OLOG("gui", CLog::kError, "[TutoEditor] Couldn't copy ", source, " to ", target, ": ", reason);
}

} // namespace

TutoEditorToolbar::TutoEditorToolbar(TutoEditorController* controller, ContentWindow* owner)
    : mController(controller), mOwner(owner)
{
    mMenuButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF00008B));
    mMigrationButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008B8B));
    mSaveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton})
        button->setLookAndFeel(&mLookAndFeel);
    mTitleLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(mMenuButton);
    addChildComponent(mMigrationButton);
    // Shown in debug mode only. SetMode does not handle this button, so the actions that should
    // hide it do so themselves.
    mMigrationButton.setVisible(mController != nullptr && mController->mDebugMode);
    addAndMakeVisible(mTitleLabel);
    for (juce::Component* hidden : std::initializer_list<juce::Component*>{
             &mSaveButton, &mNamingLabel, &mNameEditor, &mNamingSaveButton, &mCancelButton, &mNameTakenLabel,
             &mYesButton, &mNoButton, &mDeleteLabel})
        addChildComponent(hidden);
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton, &mNamingSaveButton,
                                     &mCancelButton, &mYesButton, &mNoButton})
        button->addListener(this);
}

TutoEditorToolbar::~TutoEditorToolbar()
{
    // The dialog goes first, as its Parse button calls back into this toolbar.
    mParseDialog.reset();
    // JUCE requires that no component still uses a look-and-feel when it is destroyed, so the
    // buttons let go of it here.
    for (juce::TextButton* button : {&mMenuButton, &mMigrationButton, &mSaveButton})
        button->setLookAndFeel(nullptr);
}

void TutoEditorToolbar::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

// The normal, naming and delete controls share the same space, because SetMode shows one group at
// a time. At a width of 1000 a fifth is 200: the title runs from 200 to 800, the naming buttons
// start at 400 and 600, and Yes and No at 200 and 400.
void TutoEditorToolbar::resized()
{
    const int width = getWidth();
    const int b = width / 5;
    const int h = getHeight();
    mMenuButton.setBounds(0, 0, b, h);
    mMigrationButton.setBounds(b + 5, 0, b, h);
    mTitleLabel.setBounds(b, 0, width - 2 * b, h);
    mSaveButton.setBounds(width - b, 0, b, h);
    mNamingLabel.setBounds(10, 0, 200, h);
    mNameEditor.setBounds(200, 0, 200, h);
    mNamingSaveButton.setBounds(400, 0, b, h);
    mCancelButton.setBounds(b + 400, 0, b, h);
    mNameTakenLabel.setBounds(10, 0, 200, h);
    mDeleteLabel.setBounds(10, 0, 200, h);
    mYesButton.setBounds(200, 0, b, h);
    mNoButton.setBounds(b + 200, 0, b, h);
}

// Mode 0 is the normal view, 1 asks for a name, and any other value asks to confirm a deletion.
// The owner's editing area is visible in mode 0 only, so the tutorial is not edited while a
// question is open. The name-taken label is left to the callers.
void TutoEditorToolbar::SetMode(int mode)
{
    for (juce::Component* normal : std::initializer_list<juce::Component*>{&mMenuButton, &mTitleLabel, &mSaveButton})
        normal->setVisible(mode == 0);
    for (juce::Component* naming :
         std::initializer_list<juce::Component*>{&mNamingLabel, &mNameEditor, &mNamingSaveButton, &mCancelButton})
        naming->setVisible(mode == 1);
    for (juce::Component* deleting : std::initializer_list<juce::Component*>{&mDeleteLabel, &mYesButton, &mNoButton})
        deleting->setVisible(mode != 0 && mode != 1);
    if (mOwner != nullptr)
        mOwner->SetEditingAreaVisible(mode == 0);
}

// The action runs before this returns, so lambdas may capture the caller's locals by reference.
// Only exceptions derived from std::exception are caught, and the caller cannot tell that one
// occurred.
void TutoEditorToolbar::Guarded(const char* where, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        OLOG("gui", CLog::kError, "[", where, "] ", error.what());
    }
}

void TutoEditorToolbar::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    if (button == &mMenuButton) {
        const juce::PopupMenu menu = BuildMenu();
        // The menu's answer may come after the toolbar is gone; the safe pointer is then null and
        // the choice is dropped.
        juce::Component::SafePointer<TutoEditorToolbar> self(this);
        PopupMenuRunner::Show(menu,
                              juce::PopupMenu::Options().withTargetComponent(&mMenuButton).withMinimumWidth(
                                  mMenuButton.getWidth()),
                              [self](int id) {
                                  if (self != nullptr)
                                      self->MenuChosen(id);
                              });
    } else if (button == &mSaveButton) {
        Guarded("Save", [this] { mController->SaveTuto(); });
    } else if (button == &mMigrationButton) {
        Migrate();
    } else if (button == &mNamingSaveButton) {
        Guarded("SaveName", [this] { SaveName(); });
    } else if (button == &mCancelButton) {
        CancelName();
    } else if (button == &mYesButton) {
        ConfirmDelete();
    } else if (button == &mNoButton) {
        SetMode(0);
    }
}

// The names are kept in mMenuNames because the menu returns a number only. Entry i gets the id
// kFirstLoad + i, and MenuChosen subtracts kFirstLoad to find the same name, so the list must not
// change between the two.
juce::PopupMenu TutoEditorToolbar::BuildMenu()
{
    mMenuNames.clear();
    if (mController != nullptr && mController->mTutoAction != nullptr)
        mMenuNames = mController->mTutoAction->GetTutoNames();
    juce::PopupMenu load;
    for (std::size_t i = 0; i < mMenuNames.size(); ++i)
        load.addItem(kFirstLoad + static_cast<int>(i), mMenuNames[i]);
    juce::PopupMenu menu;
    menu.addItem(kNew, "New");
    menu.addItem(kDuplicate, "Duplicate");
    menu.addSubMenu("Load", load);
    menu.addSeparator();
    menu.addItem(kParse, "Parse Google Docs");
    menu.addSeparator();
    menu.addItem(kDelete, "Delete");
    menu.addItem(kExport, "Export");
    menu.addItem(kExportAll, "Export All");
    menu.addSeparator();
    menu.addItem(kRunTuto, "Run Tuto");
    return menu;
}

void TutoEditorToolbar::MenuChosen(int id)
{
    if (mController == nullptr)
        return;
    switch (id) {
    // JUCE reports 0 when the menu is closed without a choice.
    case 0: return;
    case kNew:
    case kDuplicate:
        mMigrationButton.setVisible(false);
        // Remembered until the name is confirmed, when SaveName decides between copying the open
        // tutorial and writing the template.
        mDuplicate = id == kDuplicate;
        SetMode(1);
        return;
    case kDelete: SetMode(2); return;
    case kExport: Export(false); return;
    case kExportAll: Export(true); return;
    case kRunTuto: Guarded("RunTuto", [this] { mController->RunTuto(); }); return;
    case kParse: OpenParseDialog(); return;
    default: break;
    }
    // Ids that match no command are taken as load entries: kFirstLoad + 2 gives index 2, the third
    // name. The test for a negative index comes before the cast, which would turn it into a huge
    // number.
    const int index = id - kFirstLoad;
    if (index < 0 || static_cast<std::size_t>(index) >= mMenuNames.size()) {
        OLOG("TutoEditor", CLog::kError, "[ButtonClicked] id ", index, " not found");
        return;
    }
    LoadChosen(static_cast<std::size_t>(index));
}

void TutoEditorToolbar::LoadChosen(std::size_t index)
{
    const std::string name = mMenuNames[index];
    // A file that does not parse is reported; the editor shows what the failed load left.
    Guarded("Load", [this, &name] { mController->LoadTutoFromName(name); });
    mTitleLabel.setText(name, juce::dontSendNotification);
    mSaveButton.setVisible(true);
    mMigrationButton.setVisible(false);
}

// An empty result means that there is no controller or engine; callers test for it before they use
// the folder.
std::string TutoEditorToolbar::TutorialsFolder() const
{
    if (mController == nullptr || mController->mTutoAction == nullptr)
        return {};
    return mController->mTutoAction->GetTutorialsFolder();
}

// A wrong character or a name already in use returns early in naming mode with mDuplicate
// unchanged, so the user can correct the name and press the button again.
void TutoEditorToolbar::SaveName()
{
    const juce::String name = mNameEditor.getText();
    if (!name.containsOnly(ValidFileNameCharacters)) {
        mNameEditor.setText("Wrong character in tutorial name !", false);
        return;
    }
    const std::string folder = TutorialsFolder();
    std::error_code error;
    if (!folder.empty() && fs::is_directory(folder, error)) {
        const std::string path = WithoutTrailingSeparators(folder) + "/" + name.toStdString() + ".xml";
        if (fs::exists(path, error)) {
            mNameTakenLabel.setVisible(true);
            return;
        }
        if (mDuplicate && mController->mTutoOpen) {
            // Saved before copying, because CopyTutorial reads the file and would otherwise miss
            // edits that exist only in the editor.
            mController->SaveTuto();
            CopyTutorial(mController->mTutoPath, path);
        } else {
            ReplaceFileContents(path, kTemplate);
        }
        // The tutorial still open is saved before the new one takes its place, and the engine
        // reloads its list once the new file is on disk.
        mController->SaveTuto();
        if (mController->mTutoAction != nullptr && mController->mSharedContext != nullptr)
            mController->mTutoAction->ReloadTutorials(*mController->mSharedContext);
        mController->LoadTutoFromPath(path);
    }
    mTitleLabel.setText(name, juce::dontSendNotification);
    mDuplicate = false;
    SetMode(0);
    mNameTakenLabel.setVisible(false);
}

void TutoEditorToolbar::CancelName()
{
    // Nothing has been written at this point, so cancelling only resets the flag and the view.
    mDuplicate = false;
    SetMode(0);
    mNameTakenLabel.setVisible(false);
}

void TutoEditorToolbar::ConfirmDelete()
{
    // With an error code, remove does not throw, and a file that is already gone is no error. The
    // path is read before ResetTutorial, which goes back to no open tutorial; observers are told
    // after that, so they see the empty state.
    std::error_code error;
    if (!mController->mTutoPath.empty())
        fs::remove(mController->mTutoPath, error);
    mController->ResetTutorial();
    mController->NotifyObservers();
    mTitleLabel.setText({}, juce::dontSendNotification);
    SetMode(0);
}

void TutoEditorToolbar::Export(bool all)
{
    FileDialogRunner::Request request;
    request.title = all ? "Export all tutorials into: " : "Export current tutorial into: ";
    request.patterns = "*";
    request.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    // The file dialog can outlive the toolbar, so its callback checks this pointer first. An empty
    // selection means that the dialog was cancelled.
    juce::Component::SafePointer<TutoEditorToolbar> self(this);
    FileDialogRunner::Show(request, [self, all](const juce::Array<juce::File>& chosen) {
        if (self == nullptr || chosen.isEmpty() || chosen[0].getFullPathName().isEmpty())
            return;
        const std::string folder = chosen[0].getFullPathName().toStdString();
        self->Guarded(all ? "ExportAll" : "Export", [&] { self->ExportInto(folder, all); });
    });
}

void TutoEditorToolbar::ExportInto(const std::string& folder, bool all)
{
    // The copies below are made from the files, so pending edits must reach the disk first.
    mController->SaveTuto();
    Tutorials::TutorialAction* engine = mController->mTutoAction;
    if (!all) {
        std::string name;
        if (engine != nullptr) {
            const auto names = engine->GetTutoNames();
            if (mController->mTutoIndex < names.size())
                name = names[mController->mTutoIndex];
        }
        CopyTutorial(mController->mTutoPath, folder + "/" + name + ".xml");
        return;
    }
    // Everything is gathered in a dated folder inside the chosen one, with the presets in a
    // subfolder, and then packed into a zip of the same name beside it. The folder itself is kept.
    const std::string exportFolder = folder + "/" + "export_tutorials_" + TutoEditorController::GetDateString();
    fs::create_directories(exportFolder + "/" + "presets");
    if (engine != nullptr)
        for (const auto& [path, name] : engine->GetTutoList())
            CopyTutorial(path, exportFolder + "/" + name + ".xml");
    std::error_code error;
    // A missing preset folder is skipped. An error while listing or copying does throw, however;
    // it ends the export before the archive is written and is logged by Guarded in Export.
    if (fs::is_directory(mController->mTutoPresetFolder, error))
        for (const fs::directory_entry& entry : fs::directory_iterator(mController->mTutoPresetFolder))
            fs::copy(entry.path(), fs::path(exportFolder) / "presets" / entry.path().filename(),
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    if (!WriteFolderArchive(exportFolder, exportFolder + ".zip"))
        OLOG("gui", CLog::kError, "[ExportAll] Couldn't write ", exportFolder, ".zip");
}

std::string TutoEditorToolbar::ParserFolder()
{
    return Ondrel::Resources::GetInstance()->GetProgramDataFolder() + "/" + "Ondrel" + "/" + "parse_tuto" + "/";
}

void TutoEditorToolbar::OpenParseDialog()
{
    mParseDialog = std::make_unique<OndrelDialog>("TEST", 500, 150, this, true);
    mParseDialog->SetWindowTitle("Parse Tutorials from Google Docs");
    mParseDialog->SetDescription("WARNING ! Parsing tutorials from Google Docs will erase the current ones, hence "
                                 "deleting zones and linked presets. A backup will be created in the tutorial root "
                                 "folder.",
                                 -1);
    mParseDialog->AddTextField("tuto_id", "Tuto ID", "Tuto ID", 75, 150, [](OndrelDialog*) { return true; }, true);
    mParseDialog->AddButton("Parse", [this](OndrelDialog* dialog) { return ParseTutos(dialog); });
    mParseDialog->RunModal();
}

bool TutoEditorToolbar::ParseTutos(OndrelDialog* dialog)
{
    if (dialog == nullptr || mController == nullptr)
        return false;
    // The fields are stored first, so that the value read next is what the user has typed.
    dialog->StoreFieldValues();
    const std::string tutoId = dialog->GetAttributeValue("tuto_id");
    if (tutoId.empty()) {
        dialog->SetDescription("Error parsing the tutorial (internal).", -1);
        return false;
    }
    const std::string parser = ParserFolder();
    const std::string output = Ondrel::Resources::GetInstance()->GetResourcesFolder() + "gui_xml" + "/" +
                               "tutorials" + "/";
    std::error_code error;
    // Checked before ImportFromParser runs, because that moves the current tutorials into a backup
    // before it starts the parser.
    if (!fs::exists(parser, error)) {
        dialog->SetDescription("The parser hasn't been found in : " + parser, -1);
        return false;
    }
    try {
        ImportFromParser(tutoId, parser, output);
    } catch (const std::exception& failure) {
        OLOG("gui", CLog::kError, "[ParseTutos] ", failure.what());
        dialog->SetDescription("Error parsing the tutorial (internal).", -1);
        return false;
    }
    // The result is judged by the files in the output folder, as the parser's exit code is not
    // read.
    if (CountRegularFiles(output, nullptr) == 0) {
        dialog->SetDescription("Error parsing the tutorial, no file were generated. Check the Tuto ID.", -1);
        return false;
    }
    dialog->SetDescription("Tutorials successfully parsed", -1);
    mController->SaveTuto();
    if (mController->mTutoAction != nullptr && mController->mSharedContext != nullptr)
        mController->mTutoAction->ReloadTutorials(*mController->mSharedContext);
    return true;
}

void TutoEditorToolbar::ImportFromParser(const std::string& tutoId, const std::string& parser,
                                         const std::string& output)
{
    const std::string folder = TutorialsFolder();
    if (!folder.empty()) {
        if (!fs::is_directory(folder)) {
            fs::create_directories(folder);
        } else if (CountRegularFiles(folder, ".xml") > 0) {
            const fs::path backup = WithoutTrailingSeparators(folder) + "/" + "tutorials_backup_" +
                                    TutoEditorController::GetDateString() + "/";
            fs::create_directories(backup);
            // The entries are collected first, because removing files during a directory iteration
            // leaves it unspecified whether the iterator still sees them. Directories are left
            // out, which keeps this backup and earlier ones in place, as they lie in the same
            // folder.
            std::vector<fs::path> entries;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (!entry.is_directory())
                    entries.push_back(entry.path());
            for (const fs::path& entry : entries) {
                // Copy comes before remove: if a copy fails it throws, and that file and those
                // after it stay where they were.
                fs::copy(entry, backup / entry.filename(), fs::copy_options::overwrite_existing);
                fs::remove(entry);
            }
        }
    }
    // An argument list, no shell: nothing in the ID can change what is run.
    juce::StringArray arguments{juce::String(parser + "parse_tuto"), "-id", juce::String(tutoId), "-o",
                                juce::String(output), "-token", juce::String(parser + "/" + "token.json")};
    juce::ChildProcess process;
    // The flags of 0 capture no output, so the parser cannot block on a full pipe. The wait has no
    // time limit and holds up the calling thread until the parser ends.
    if (process.start(arguments, 0))
        process.waitForProcessToFinish(-1);
}

void TutoEditorToolbar::Migrate()
{
    if (mController == nullptr || mController->mTutoAction == nullptr)
        return;
    // Each tutorial is guarded on its own, so one that fails is logged and the others are still
    // migrated.
    for (const std::string& name : mController->mTutoAction->GetTutoNames())
        Guarded("Migration", [this, &name] { MigrateOne(name); });
    OLOG("gui", CLog::kInfo, "Migration", "End migration of all tuto");
    mMigrationButton.setVisible(false);
}

// Writes zone parents and offsets into one tutorial's file. The engine and the controller open the
// same tutorial and go through its steps together, while the zones are edited in the raw text, so
// everything outside the zone elements stays as it was. Migrate has checked that there is an
// engine.
void TutoEditorToolbar::MigrateOne(const std::string& name)
{
    Tutorials::TutorialAction& engine = *mController->mTutoAction;
    OLOG("gui", CLog::kInfo, "Migration", "Start migrating tuto: ", name);
    const int32_t id = engine.GetTutoIdFromName(name);
    engine.LoadTuto(id);
    mController->mTutoIndex = static_cast<uint8_t>(id);
    const auto list = engine.GetTutoList();
    if (list.empty())
        return;
    mController->LoadTutoFromPath(list[mController->mTutoIndex < list.size() ? mController->mTutoIndex : 0].first);
    std::string text = xml_tools::ReadFileToBuffer(mController->mTutoPath);
    if (text.empty()) {
        OLOG("gui", CLog::kWarning, "Migration", "Can not read tuto file: ", mController->mTutoPath);
        return;
    }
    mController->ResolveZoneParents();
    // The first step needs no search, since its zones are the first in the text. The loop below
    // therefore starts with the second step.
    mController->WriteZonesIntoText(text, 0);
    std::size_t search = 0;
    const int steps = static_cast<int>(mController->mSteps.size());
    auto step = mController->mSteps.begin();
    for (int i = 1; i < steps; ++i) {
        engine.ShowStep(1);
        ++step;
        mController->SelectStep(step->mIndex);
        // Each closing tag ends one step, so the next step's zones come after it. If there are
        // fewer tags than steps the loop stops, and what has been changed so far is still written.
        const std::size_t end = text.find("</screen>", search);
        if (end == std::string::npos)
            break;
        mController->ResolveZoneParents();
        mController->WriteZonesIntoText(text, end + 9);
        // The tag is 9 characters long, so one found at 500 gives 509. Rewriting a zone can change
        // the text's length, but only behind this position, so it stays valid for the next search.
        search = end + 9;
    }
    engine.CloseTuto();
    // Replaced whole or not at all: a failed write leaves the old file.
    if (!::ReplaceFileContents(mController->mTutoPath, text))
        OLOG("gui", CLog::kError, "Migration", "Couldn't write ", mController->mTutoPath);
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
