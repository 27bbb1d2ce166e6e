// The save-as popup over a small preset database: its mandatory children,
// what it shows for a preset (bank, type, title, characteristics, name
// length), the identity it builds (trimmed texts, derived type), the checks
// and overwrite questions with their Ok and Cancel, and how it closes.
#include "LogLines.h"
#include "MessagePopupTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "SavePopupTestSupport.h"
#include "TextBoxTestSupport.h"

#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "PresetBrowser/toolbar/SavePopupListener.h"
#include "dialogs/MessagePopup.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::IMessagePopup;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::PresetSavePopup;
using Ondrel::JuceOndrelLib::TextBox;
using Strings = std::vector<std::string>;

// Stands in for the receiver of the popup's results. The popup hands over the identity to be
// saved, so the tests read here what would be stored and how often the dialog closed.
class RecordingListener : public Ondrel::JuceOndrelLib::SavePopupListener {
public:
    // Keeps a copy, so later changes to the popup's editors do not alter what was recorded.
    void OnPresetSaved(const PresetDataId& saved) override { savedIds.push_back(saved); }
    void PopupClosed() override { ++closed; }
    std::vector<PresetDataId> savedIds;
    // Counts up and is never reset here; a test that checks it sets it to zero after opening the
    // popup.
    int closed = 0;
};

// The database helper is a base class and therefore complete before the members are built, which
// the bench needs because it takes the address of mManager.
class PresetSavePopupTest : public ::testing::Test, protected PresetMenuDatabase {
protected:
    PresetSavePopupTest() : mLog({"preset"})
    {
        mManager.SetPresetRoot(mFolder.Path());
        // Three presets cover the cases below: an exact name to overwrite or to miss by case, a
        // factory preset, and a user bank named like the factory one except for its case.
        Add("Lead One", "Mine", false, "Lead");
        Add("Keys", "Factory", true, "Keys");
        Add("Piano", "factory", false, "Keys");
    }
    PresetSavePopup& Build(const std::string& leaveOut = "", const std::string& attributes = "")
    {
        // The message popup is built together with the save popup because refusals and questions
        // are read from it. A failed build throws the bench's own error, since there would be no
        // popup to return.
        if (!mBench.Build(SavePopupXml(leaveOut, attributes) + kMessagePopupXml))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<PresetSavePopup>("PresetSavePopup");
    }
    // A complete identity, so that a test changes just the field it is about. The subtype is
    // filled in; the test for the "Default" type has to clear it.
    static PresetDataId Identity(const std::string& name, const std::string& bank, bool factory = false)
    {
        PresetDataId id;
        id.name = name;
        id.bank = bank;
        id.isFactory = factory;
        id.instrumentId = 5;
        id.soundDesigner = "Designer";
        id.subtype = "Sub";
        id.type = "Lead";
        return id;
    }
    // Prepared for the identity and opened.
    PresetSavePopup& Opened(const PresetDataId& id, int part = 0, const std::string& leaveOut = "",
                            const std::string& attributes = "")
    {
        PresetSavePopup& popup = Build(leaveOut, attributes);
        // Preparing comes before opening: it gives the popup the identity to show and the listener
        // to report to.
        popup.PrepareForPart(id, &mListener, part);
        popup.Open();
        return popup;
    }
    // A line of the category whose message begins with the text.
    bool HasLine(const std::string& category, const std::string& start) const
    {
        // The comparison is on the start of the message, so whatever the log appends after it does
        // not matter.
        for (const LogLines::Line& line : mLog.Lines())
            if (line.category == category && line.message.rfind(start, 0) == 0)
                return true;
        return false;
    }
    // Looked up at each call, so it works only after the bench has been built with the message
    // popup in it.
    MessagePopup& Message() { return mBench.Get<MessagePopup>("MessagePopup"); }
    std::string MessageTitle() { return Message().GetTitleComponent()->GetText(); }
    std::string MessageText() { return Message().GetMessageComponent()->GetText(); }
    static void Type(TextBox& box, const std::string& text) { box.SetText(text); }
    void ClickButton(const IMessagePopup::PopupButton& button)
    {
        // A button without a callback is recorded as a failure instead of being called. The ASSERT
        // leaves just this helper, so the calling test goes on.
        ASSERT_TRUE(button.onClick);
        button.onClick();
    }

    // Declared before the bench, so the capture is there before any component is built and is
    // destroyed after the last one.
    LogLines mLog;
    TextBoxBench mBench{&mManager, 600, 600};
    RecordingListener mListener;
};

TEST_F(PresetSavePopupTest, MissingMandatoryChildFailsTheBuild)
{
    // Each of these eight children is left out in turn, with a new bench every time so that no
    // earlier build can supply the missing one.
    for (const std::string& suffix :
         Strings{" Save Preset Name Editor", " Save Author Name Editor", " Save Pack Selector", " Save Type Selector",
                 " Save Comment Name Editor", " Save Buttons Cancel", " Save Buttons Ok", " Toolbar_Save Title"}) {
        TextBoxBench bench(&mManager, 600, 600);
        EXPECT_FALSE(bench.Build(SavePopupXml(suffix) + kMessagePopupXml)) << suffix;
        // The error is the same for every child and does not name it, hence the suffix in the
        // failure text.
        EXPECT_EQ(bench.Error(), "Missing mandatory components in PresetSavePopup") << suffix;
    }
    // These two may be missing; the popup must build without them.
    for (const std::string& suffix : Strings{" Save Artist Name Editor", " Save Viewer Characteristics Genres"}) {
        TextBoxBench bench(&mManager, 600, 600);
        EXPECT_TRUE(bench.Build(SavePopupXml(suffix) + kMessagePopupXml)) << suffix << ": " << bench.Error();
    }
}

TEST_F(PresetSavePopupTest, ShowsTheBankTheUserMayChoose)
{
    struct Case {
        std::string bank;
        bool soundDesign;
        std::string shown;
    };
    // A bank the user owns is kept, while an unknown one falls back to "User". "Factory" does so
    // too unless sound-design mode is on. The lower-case "factory" is an existing user bank and is
    // shown as it is.
    for (const Case& c : std::vector<Case>{{"Mine", false, "Mine"},
                                           {"Unknown", false, "User"},
                                           {"Factory", false, "User"},
                                           {"Factory", true, "Factory"},
                                           {"factory", false, "factory"}}) {
        // Set before building, so that both building and preparing the popup happen in the mode of
        // the case.
        mManager.SetSoundDesignMode(c.soundDesign);
        TextBoxBench bench(&mManager, 600, 600);
        ASSERT_TRUE(bench.Build(SavePopupXml() + kMessagePopupXml)) << bench.Error();
        auto& popup = bench.Get<PresetSavePopup>("PresetSavePopup");
        popup.PrepareForPart(Identity("A", c.bank), &mListener, 0);
        EXPECT_EQ(popup.GetPackSelector()->GetTextBox()->GetText(), c.shown) << c.bank << " " << c.soundDesign;
    }
    // "factory" in another case is refused outside sound-design mode.
    mManager.SetSoundDesignMode(false);
    // The selector shows this bank unchanged, as in the last case above, so the reserved name is
    // not caught until saving.
    PresetSavePopup& popup = Opened(Identity("New", "factory"));
    popup.ValidateAndSave();
    EXPECT_EQ(MessageTitle(), "Reserved bank name");
    EXPECT_EQ(MessageText(), "factory is a reserved bank name");
    EXPECT_TRUE(mListener.savedIds.empty());
    EXPECT_TRUE(popup.isVisible()) << "a refusal leaves the dialog open";
}

TEST_F(PresetSavePopupTest, TypeTitleAndNameLength)
{
    PresetDataId id = Identity("A", "Mine");
    // Without a subtype the selector has nothing of its own to show and displays "Default".
    id.subtype.clear();
    PresetSavePopup& popup = Opened(id);
    EXPECT_EQ(popup.GetTypeSelector()->GetTextBox()->GetText(), "Default");
    EXPECT_EQ(popup.GetTitle()->GetText(), "Save As");
    EXPECT_FALSE(popup.GetTypeSelector()->GetTextBox()->IsEditable()) << "the type is chosen from its menu";
    // Left as shown, "Default" is no subtype: the copy keeps its source's type (a template's when it has none).
    for (const std::string& type : {std::string("Lead"), std::string()}) {
        id.type = type;
        // Prepared again so that the popup takes up the type just changed in the identity.
        popup.PrepareForPart(id, &mListener, 0);
        const PresetDataId copy = popup.MakeSaveAsPresetId();
        EXPECT_EQ(copy.type, type.empty() ? "Template" : type);
        EXPECT_EQ(copy.subtype, "");
    }
    // A known subtype gives its type; an unknown one "Custom".
    popup.GetTypeSelector()->GetTextBox()->SetText("Sub Bass");
    // The type is derived from the text of the selector: "Sub Bass" is known and yields "Bass",
    // which the selector then reports as well.
    EXPECT_EQ(popup.MakeSaveAsPresetId().type, "Bass");
    EXPECT_EQ(popup.GetTypeSelector()->GetCurrentType(), "Bass");
    // Drops the type settled for "Sub Bass", so that the next one is derived from the new text
    // alone.
    popup.GetTypeSelector()->ClearChosenType();
    popup.GetTypeSelector()->GetTextBox()->SetText("Nothing Known");
    EXPECT_EQ(popup.MakeSaveAsPresetId().type, "Custom");

    // The name's length by instrument.
    for (const auto& [instrument, length] : std::vector<std::pair<int, size_t>>{{66, 13}, {5, 32}}) {
        id.instrumentId = instrument;
        popup.PrepareForPart(id, &mListener, 0);
        TextBox& name = *popup.GetNameEditor();
        // The text is set empty without a change message, then 40 characters are inserted at the
        // caret. Inserting goes through the editor's input filter, which setText does not, so the
        // limit takes effect: 13 characters remain for instrument 66 and 32 for instrument 5.
        name.GetEditor().setText("", false);
        name.GetEditor().insertTextAtCaret(std::string(40, 'x'));
        EXPECT_EQ(name.GetEditor().getText().length(), static_cast<int>(length)) << instrument;
    }
    // Titles of a part and of a multi of instrument 60.
    id.instrumentId = 60;
    // With mode 1 in both calls, the part number decides the title: 0 gives the fixed wording, 1
    // the one with parentheses.
    id.mode = 1;
    popup.PrepareForPart(id, &mListener, 0);
    EXPECT_EQ(popup.GetTitle()->GetText(), "Save As Polyvane Preset");
    popup.PrepareForPart(id, &mListener, 1);
    // Only the frame of the title is checked; the text between the parentheses is left open.
    EXPECT_EQ(popup.GetTitle()->GetText().rfind("Save As (", 0), 0u);
    EXPECT_EQ(popup.GetTitle()->GetText().back(), ')');
}

TEST_F(PresetSavePopupTest, BuildsTheIdentityFromTheEditors)
{
    PresetDataId stored = Identity("Old", "Mine");
    // The artist and the style are given to the stored identity alone. The popup is built without
    // an artist editor, so the artist can reach the result by no other way.
    stored.artist = "Stored Artist";
    stored.characteristics["Styles"] = {"Old Style"};
    PresetSavePopup& popup = Opened(stored, 0, " Save Artist Name Editor");
    // Blanks are put around every entry to tell the trimmed fields from the comment, which must
    // come back exactly as typed.
    Type(*popup.GetNameEditor(), "  New Name ");
    Type(*popup.GetAuthorEditor(), " Me ");
    popup.GetPackSelector()->GetTextBox()->SetText(" Bank ");
    popup.GetTypeSelector()->GetTextBox()->SetText(" Wobble ");
    Type(*popup.GetCommentEditor(), "  a comment  ");
    const PresetDataId id = popup.MakeSaveAsPresetId();
    EXPECT_EQ(id.name, "New Name");
    EXPECT_EQ(id.soundDesigner, "Me");
    EXPECT_EQ(id.bank, "Bank");
    EXPECT_EQ(id.subtype, "Wobble");
    EXPECT_EQ(id.comment, "  a comment  ");
    EXPECT_EQ(id.artist, "Stored Artist") << "without the artist editor the stored artist stays";
    // Genres, which the stored preset lacks and nobody chose, stays out; Styles, which it had, stays.
    EXPECT_EQ(id.characteristics.count("Genres"), 0u);
    EXPECT_EQ(id.characteristics.count("Styles"), 1u);
    EXPECT_EQ(popup.GetPreparedIdentity().playlistPreset, 0);

    // The characteristics viewers get the offered names and the " + " item.
    auto& styles = mBench.Get<Ondrel::JuceOndrelLib::SmartFilledComponent>(
        "PresetSavePopup Save Viewer Characteristics Styles");
    const Strings names = styles.GetAllNames();
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), " + ");
    EXPECT_TRUE(popup.HasEditableCharacteristics());
}

TEST_F(PresetSavePopupTest, NoAddItemWithoutEditableCharacteristics)
{
    PresetSavePopup& popup = Opened(Identity("Old", "Mine"), 0, "", "editable-characteristics='false'");
    EXPECT_FALSE(popup.HasEditableCharacteristics());
    auto& styles = mBench.Get<Ondrel::JuceOndrelLib::SmartFilledComponent>(
        "PresetSavePopup Save Viewer Characteristics Styles");
    // Every name is compared, not just the last, so the item may not turn up anywhere in the list.
    for (const std::string& name : styles.GetAllNames())
        EXPECT_NE(name, " + ");
}

TEST_F(PresetSavePopupTest, CaseOnlyCollisionIsRefused)
{
    // The database holds "Lead One" in this bank, so the entered name differs from it in case
    // alone.
    PresetSavePopup& popup = Opened(Identity("lead one", "Mine"));
    // The file exists (the file system has no row for it).
    const PresetDataId entered = popup.MakeSaveAsPresetId();
    const std::string folder = (std::filesystem::path(mManager.GetPresetsFolder()) /
                                Ondrel::PresetFolders::InstrumentFolder(entered.instrumentId))
                                   .string();
    // The path is built from the identity the popup itself would save, so the file lies exactly
    // where the check looks for it.
    const std::string path = Ondrel::PresetFolders::BuildPresetFilePath(entered, folder, false);
    // Opening an output stream creates no folders, so the parent has to exist. The temporary
    // stream below closes at the end of its statement, which puts the file on disk before the
    // check runs.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
    popup.ValidateAndSave();
    EXPECT_EQ(MessageTitle(), "Overwriting (Case-Sensitive)");
    EXPECT_EQ(MessageText(), "You are trying to update to an existing preset.\nOperation not permitted.");
    EXPECT_TRUE(mListener.savedIds.empty());
}

TEST_F(PresetSavePopupTest, AFileTheDatabaseCannotPlaceIsNeverWrittenOver)
{
    // The database cannot answer "does this preset exist?" (a read that fails): a file under the
    // name is refused as unknown, never taken for another's (case) or overwritten; a free name saves.
    struct Case {
        // The name is what the cases differ by: a file is placed for the first and none for the
        // second, so the same failing database leads to a refusal once and to a save once.
        const char* name;
        bool fileThere;
        const char* title; // empty: handed over to be saved
    };
    PresetSavePopup& popup = Build();
    for (const Case& row : {Case{"Lead One", true, "Preset Database Not Answering"}, Case{"Brand New", false, ""}}) {
        SCOPED_TRACE(row.name);
        // One popup and one listener serve both cases, so what an earlier case saved has to be
        // cleared.
        mListener.savedIds.clear();
        popup.PrepareForPart(Identity(row.name, "Mine"), &mListener, 0);
        popup.Open();
        const PresetDataId entered = popup.MakeSaveAsPresetId();
        const std::string folder = (std::filesystem::path(mManager.GetPresetsFolder()) /
                                    Ondrel::PresetFolders::InstrumentFolder(entered.instrumentId))
                                       .string();
        const std::string path = Ondrel::PresetFolders::BuildPresetFilePath(entered, folder, false);
        if (row.fileThere) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path) << "mine";
        }
        // With the table renamed, queries that read Packs fail, which stands for a database that
        // cannot answer. The rename surrounds the save alone: preparing the popup, before and in
        // the next round, needs the table back.
        Execute("ALTER TABLE Packs RENAME TO PacksAway");
        popup.ValidateAndSave();
        Execute("ALTER TABLE PacksAway RENAME TO Packs");
        if (std::string(row.title).empty()) {
            EXPECT_EQ(mListener.savedIds.size(), 1u);
            // A saved preset raises no message, so the checks on the message and on the kept file
            // are passed over.
            continue;
        }
        EXPECT_EQ(MessageTitle(), row.title);
        EXPECT_EQ(MessageText().rfind("The preset database could not say whether this preset exists", 0), 0u)
            << MessageText();
        EXPECT_NE(MessageText().find("\nNothing was written."), std::string::npos) << MessageText();
        EXPECT_TRUE(mListener.savedIds.empty());
        std::ifstream kept(path);
        // Reads the whole file up to the end iterator; the text written above must still be there.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
    }
}

TEST_F(PresetSavePopupTest, OverwriteQuestionWithCancelAndOk)
{
    PresetSavePopup& popup = Opened(Identity("Lead One", "Mine"));
    // Typed after opening, so the text can serve to show that the entries survive the question,
    // both on Cancel and on Ok.
    Type(*popup.GetCommentEditor(), "entered");
    mListener.closed = 0;
    popup.ValidateAndSave();
    // Unlike a refusal, the question takes the place of the dialog: it closes and the listener is
    // told, though nothing has been saved.
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(mListener.closed, 1);
    EXPECT_EQ(MessageText(), "The preset you chose already exists. Are you sure you want to overwrite it ? This "
                             "operation cannot be reverted.");
    EXPECT_TRUE(mListener.savedIds.empty());

    // Cancel: the dialog comes back with the entered texts, and the log says why.
    ClickButton(Message().GetButtons()[1]);
    // Button 1 is Cancel and button 0 is Ok; the tests depend on that order.
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(popup.IsFocusPending());
    EXPECT_EQ(popup.GetCommentEditor()->GetText(), "entered");
    EXPECT_TRUE(HasLine("preset", "save action canceled by the user to not overwrite another preset ")) << mLog.Dump();
    EXPECT_TRUE(mListener.savedIds.empty());

    // Ok: saved once, without the checks.
    popup.ValidateAndSave();
    ClickButton(Message().GetButtons()[0]);
    // One entry shows that the first question, which was cancelled, left no save behind. Asserted
    // because the next line reads it.
    ASSERT_EQ(mListener.savedIds.size(), 1u);
    EXPECT_EQ(mListener.savedIds[0].comment, "entered");
}

TEST_F(PresetSavePopupTest, SoundDesignQuestions)
{
    // Outside this mode the bank would be shown as "User", and the identity would no longer meet
    // the factory preset.
    mManager.SetSoundDesignMode(true);
    // A user preset saved over a factory one of the same name and bank.
    PresetSavePopup& popup = Opened(Identity("Keys", "Factory", false));
    popup.ValidateAndSave();
    // Name and bank are the same in both halves of this test; the factory flag of the saved
    // identity picks the question.
    EXPECT_EQ(MessageText(), PresetSavePopup::kFactoryOverwriteMessage);
    // Pins the length of the text, so a change in its wording has to be made here as well.
    EXPECT_EQ(PresetSavePopup::kFactoryOverwriteMessage.size(), 215u);
    // The factory preset itself: the question names what is overwritten.
    popup.PrepareForPart(Identity("Keys", "Factory", true), &mListener, 0);
    popup.Open();
    popup.ValidateAndSave();
    EXPECT_EQ(MessageText(), "The preset you chose already exists (FACTORY). Are you sure you want to overwrite it "
                             "? This operation cannot be reverted.");
}

TEST_F(PresetSavePopupTest, AcceptedSaveReturnEscapeAndClicks)
{
    PresetSavePopup& popup = Opened(Identity("Brand New", "Mine"));
    mListener.closed = 0;
    // A click on the transparent panel beside the dialog does nothing.
    popup.onSmartComponentClicked(&popup.GetTransparentPanel(), MouseAt(popup));
    EXPECT_TRUE(popup.isVisible());
    // Return in a listened field saves as Ok does.
    popup.onSmartComponentReturnKey(popup.GetAuthorEditor());
    // The name is free, so the save is accepted at once without a question.
    ASSERT_EQ(mListener.savedIds.size(), 1u);
    EXPECT_EQ(mListener.savedIds[0].name, "Brand New");
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(mListener.closed, 1);

    // Escape closes without saving; Cancel as well.
    popup.Open();
    // The result true tells JUCE that the key was used, so it is not offered to the parent
    // components.
    EXPECT_TRUE(popup.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(popup.isVisible());
    // The count runs on from the accepted save: 1 for that, 2 with Escape, 3 with Cancel, while
    // the number of saved identities stays at 1.
    EXPECT_EQ(mListener.closed, 2);
    popup.Open();
    popup.onSmartComponentClicked(popup.GetCancelButton(), MouseAt(*popup.GetCancelButton()));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(mListener.closed, 3);
    EXPECT_EQ(mListener.savedIds.size(), 1u);

    // The name editor edits as the popup opens; its keys are followed until the popup closes.
    popup.Open();
    EXPECT_TRUE(popup.GetNameEditor()->IsEditing());
    EXPECT_TRUE(popup.IsFocusPending());
    popup.Close();
    // Closing has to drop the pending focus, or the popup would go on waiting for it while hidden.
    EXPECT_FALSE(popup.IsFocusPending());
}

TEST_F(PresetSavePopupTest, CommittedEditsAreTrimmed)
{
    PresetSavePopup& popup = Opened(Identity("A", "Mine"));
    Type(*popup.GetNameEditor(), "  padded ");
    // The flag tells how the edit ended: false leaves the text as typed, true trims it.
    popup.onSmartComponentTextEditing(popup.GetNameEditor(), false);
    EXPECT_EQ(popup.GetNameEditor()->GetText(), "  padded ") << "an edit ended by Escape is left alone";
    popup.onSmartComponentTextEditing(popup.GetNameEditor(), true);
    EXPECT_EQ(popup.GetNameEditor()->GetText(), "padded");
    popup.GetPackSelector()->GetTextBox()->SetText(" bank ");
    // The selector itself is passed as the source, although the text to trim sits in the text box
    // inside it.
    popup.onSmartComponentTextEditing(popup.GetPackSelector(), true);
    EXPECT_EQ(popup.GetPackSelector()->GetTextBox()->GetText(), "bank");
    Type(*popup.GetCommentEditor(), " kept ");
    popup.onSmartComponentTextEditing(popup.GetCommentEditor(), true);
    // The comment keeps its blanks after a committed edit too, in line with the identity built
    // from the editors.
    EXPECT_EQ(popup.GetCommentEditor()->GetText(), " kept ");
}

} // namespace
