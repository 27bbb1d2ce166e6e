#pragma once

#include "TutoEditor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class OndrelDialog;
}

namespace Ondrel::JuceOndrelLib::TutoEditor {

class ContentWindow;
class TutoEditorController;

// The strip above the step list: the "Menu" of whole-tutorial actions (new,
// duplicate, load, parse, delete, export, run), "Save" and "Migration", and
// two small dialogs shown in the strip itself (naming, delete confirmation).
// Keeps no tutorial data. Message thread only.
class TutoEditorToolbar : public juce::Component, public juce::Button::Listener {
public:
    enum MenuId { kNew = 1, kDuplicate = 2, kDelete = 3, kExport = 4, kExportAll = 5, kRunTuto = 6, kParse = 7,
                  kFirstLoad = 8 };
    static constexpr const char* kTemplate =
        "<rootnode>\n\t<screen cond=\"next\" title=\"Empty Title\">\n\t</screen>\n</rootnode>";

    TutoEditorToolbar(TutoEditorController* controller, ContentWindow* owner);
    ~TutoEditorToolbar() override;

    void resized() override;
    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;
    // 0 normal strip, 1 naming dialog, anything else delete confirmation.
    void SetMode(int mode);

    // The menu as built now (the load names are remembered for MenuChosen).
    juce::PopupMenu BuildMenu();
    void MenuChosen(int id);
    void SaveName();
    void CancelName();
    void ConfirmDelete();
    void Export(bool all);
    void ExportInto(const std::string& folder, bool all);
    void OpenParseDialog();
    bool ParseTutos(OndrelDialog* dialog);
    void Migrate();

    // The parser's folder: program data + "/Ondrel/parse_tuto/".
    static std::string ParserFolder();

    juce::TextButton& GetMenuButton() { return mMenuButton; }
    juce::TextButton& GetMigrationButton() { return mMigrationButton; }
    juce::Label& GetTitleLabel() { return mTitleLabel; }
    juce::TextButton& GetSaveButton() { return mSaveButton; }
    juce::Label& GetNamingLabel() { return mNamingLabel; }
    juce::TextEditor& GetNameEditor() { return mNameEditor; }
    juce::TextButton& GetNamingSaveButton() { return mNamingSaveButton; }
    juce::TextButton& GetCancelButton() { return mCancelButton; }
    juce::Label& GetNameTakenLabel() { return mNameTakenLabel; }
    juce::TextButton& GetYesButton() { return mYesButton; }
    juce::TextButton& GetNoButton() { return mNoButton; }
    juce::Label& GetDeleteLabel() { return mDeleteLabel; }
    OndrelDialog* GetParseDialog() const { return mParseDialog.get(); }

private:
    // Runs a file-system action of a button or menu: an error is logged, not thrown into JUCE.
    void Guarded(const char* where, const std::function<void()>& action);
    std::string TutorialsFolder() const;
    void LoadChosen(std::size_t index);
    void MigrateOne(const std::string& name);
    void ImportFromParser(const std::string& tutoId, const std::string& parser, const std::string& output);

    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController;
    ContentWindow* mOwner;
    juce::TextButton mMenuButton{"Menu"};
    juce::TextButton mMigrationButton{"Migration"};
    juce::Label mTitleLabel;
    juce::TextButton mSaveButton{"Save"};
    juce::Label mNamingLabel{{}, "Define the tutorial title:"};
    juce::TextEditor mNameEditor;
    juce::TextButton mNamingSaveButton{"Save"};
    juce::TextButton mCancelButton{"Cancel"};
    juce::Label mNameTakenLabel{{}, "Name already exists, save under another name."};
    juce::TextButton mYesButton{"Yes"};
    juce::TextButton mNoButton{"No"};
    juce::Label mDeleteLabel{{}, "Delete the current tutorial ?"};
    std::unique_ptr<OndrelDialog> mParseDialog;
    juce::Colour mBackground{0xFF27272D};
    bool mDuplicate = false;
    std::vector<std::string> mMenuNames;
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
