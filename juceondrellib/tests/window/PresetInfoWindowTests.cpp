// The information panel with keys pressed through the X server into a window on
// a virtual display: Escape in one of its editors hands the focus to the result
// list and saves nothing; a box being typed into keeps its text and keys through
// the panel's refreshes of the same preset.
#include "opengl/XvfbSupport.h"
#include "widgets/presetbrowser/PresetInfoViewerFixture.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"
#include "opengl/XPointer.h"

#include "widgets/presetbrowser/PresetsResultList.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "DeclarativeUI/signals/Signals.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

using namespace OrvexTest;

class PresetInfoWindow : public PresetInfoViewerFixture {
protected:
    void Show()
    {
        ASSERT_TRUE(Build()) << mBench->Error();
        mWindow = std::make_unique<ShownWindow>(1000, 700);
        mWindow->addAndMakeVisible(mBench->Root());
        ASSERT_TRUE(PumpMessagesUntil([this] { return panel->isShowing(); }, 5000));
    }
    void TearDown() override
    {
        if (mWindow != nullptr && mBench != nullptr)
            mWindow->removeChildComponent(&mBench->Root());
    }

    std::unique_ptr<ShownWindow> mWindow;
};

TEST_F(PresetInfoWindow, EscapeInAnEditorFocusesTheResultListAndSavesNothing)
{
    const std::string alpha = Write("Alpha");
    Show();
    MakeCurrent(alpha);
    ASSERT_TRUE(comment->isEnabled());
    comment->StartEditing();
    juce::TextEditor& editor = comment->GetEditor();
    ASSERT_TRUE(PumpMessagesUntil([&editor] { return editor.hasKeyboardFocus(false); }, 5000));
    XKeyboard keys;
    ASSERT_TRUE(keys.IsOpen()) << "no X display";
    ASSERT_TRUE(keys.Type(" and more", [&editor] { return editor.getText().endsWith(" and more"); }))
        << "the typing did not arrive";

    // The list takes no focus itself: its scrolling view does.
    const juce::Component* view = page->mResultList->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(keys.Press("Escape", [view] { return view->hasKeyboardFocus(true); })) << "Escape left the focus";
    EXPECT_FALSE(panel->hasKeyboardFocus(true));
    EXPECT_EQ(FileIdentity(alpha).comment, "comment of Alpha");
    EXPECT_EQ(panel->GetCurrentInfo().comment, "comment of Alpha");
}

// The panel shows the current preset again whenever the list reselects it (another instance's write
// re-lists it, a row selection changes): a box clicked and typed into keeps what was typed.
TEST_F(PresetInfoWindow, ABoxBeingTypedIntoKeepsItsTextThroughARefreshOfTheSamePreset)
{
    const std::string alpha = Write("Alpha");
    Show();
    MakeCurrent(alpha);
    XPointer pointer;
    XKeyboard keys;
    ASSERT_TRUE(pointer.IsOpen() && keys.IsOpen()) << "no X display";
    struct Box {
        const char* name;
        TextBox* box;
    };
    for (const Box& row : {Box{"bank", pack->GetTextBox()}, Box{"comment", comment}, Box{"name", name}}) {
        SCOPED_TRACE(row.name);
        juce::TextEditor& editor = row.box->GetEditor();
        ASSERT_TRUE(pointer.Click(*row.box));
        ASSERT_TRUE(PumpMessagesUntil([&editor] { return editor.hasKeyboardFocus(false); }, 10000));
        ASSERT_TRUE(keys.Press("End", [] { return true; }));
        const juce::String before = editor.getText();
        ASSERT_TRUE(keys.Type("Jo", [&editor, &before] { return editor.getText() == before + "Jo"; }));
        panel->UpdateInfo();
        EXPECT_EQ(editor.getText(), before + "Jo") << "the refresh put back the stored text";
        EXPECT_TRUE(keys.Type("urney", [&editor, &before] { return editor.getText() == before + "Journey"; }))
            << "the box holds \"" << editor.getText() << "\"";
        ASSERT_TRUE(keys.Press("Escape", [row] { return !row.box->IsEditing(); }));
    }
}

// What the editor hands the panel besides the controller: the toolbar shows the preset that plays
// again, and the page's "NewPresetToDisplay" (a reselection) reaches the panel, as the shipped GUI
// connects them.
class EditorWiring : public Ondrel::IPresetManager::IListener {
public:
    EditorWiring(Ondrel::IPresetManager& manager, PresetBrowser& page, PresetInfoViewer& panel)
        : mManager(manager), mPage(page)
    {
        Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
        if (page.GetSignal("NewPresetToDisplay", info))
            mShown = Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<
                         boost::signals2::signal<void(const std::string&, int)>*>(info.value)
                         ->connect([&panel](const std::string&, int) { panel.UpdateInfo(); });
        mManager.AddListener(this);
    }
    ~EditorWiring() override { mManager.RemoveListener(this); }
    EditorWiring(const EditorWiring&) = delete;
    EditorWiring& operator=(const EditorWiring&) = delete;
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override
    {
        mPage.SelectCurrentPresetInList();
        mPage.EmitNewPresetToDisplay();
    }

private:
    Ondrel::IPresetManager& mManager;
    PresetBrowser& mPage;
    boost::signals2::scoped_connection mShown;
};

// The preset that plays, changed by another instance on the same data folder as its information
// panel edits it: after this instance's next look at the file, the panel shows what the row stores,
// whichever came first (the look, or the list read again and its reselection), page shown or
// closed, the preset in the list or not; a box the user is typing into keeps the typing over the
// change, and Escape there shows the stored value (nothing typed is written).
TEST_F(PresetInfoWindow, ThePanelShowsAnotherInstancesChangeOfThePresetThatPlaysAfterTheNextLook)
{
    namespace fs = std::filesystem;
    using Ondrel::JuceOndrelLib::PresetBrowserController;
    using Ondrel::JuceOndrelLib::SelectedPresetsInfo;
    Show();
    mBrowser->FinishInitialization();
    XPointer pointer;
    XKeyboard keys;
    ASSERT_TRUE(pointer.IsOpen() && keys.IsOpen()) << "no X display";
    const std::string neighbour = Write("Neighbour", "Else");

    struct Field {
        const char* label;
        // The box the user types into; none for the characteristics.
        std::function<TextBox*()> box;
        // Another instance's edit, as its panel makes it.
        std::function<void(PresetBrowserController& other, SelectedPresetsInfo& edit, const std::string& key)> change;
        // What the panel shows of it, and what it shows once the change is there.
        std::function<std::string()> shown;
        std::string stored;
    };
    const auto ticked = [this] {
        std::string names;
        for (const std::string& item : summary->GetSelectedNames())
            names += item + ";";
        return names;
    };
    const Field fields[] = {
        {"bank", [this] { return pack->GetTextBox(); },
         [](PresetBrowserController&, SelectedPresetsInfo& edit, const std::string&) {
             edit.packName = "Other";
             edit.packKey.clear();
         },
         [this] { return pack->GetTextBox()->GetText(); }, "Other"},
        {"name", [this] { return name; },
         [](PresetBrowserController&, SelectedPresetsInfo& edit, const std::string&) { edit.name = "Renamed"; },
         [this] { return name->GetText(); }, "Renamed"},
        {"type", [this] { return type->GetTextBox(); },
         [](PresetBrowserController& other, SelectedPresetsInfo& edit, const std::string&) {
             edit.typeName = "Keys";
             edit.typeKey = std::to_string(other.GetModel().GetOrAddTypeV2("Keys"));
             edit.subtypeName.clear();
             const int plain = other.GetModel().GetOrAddSubtypeV2("", "Keys");
             edit.subtypeKey = std::to_string(plain);
         },
         [this] { return type->GetTextBox()->GetText(); }, "Keys"},
        {"comment", [this] { return comment; },
         [](PresetBrowserController&, SelectedPresetsInfo& edit, const std::string&) { edit.comment = "far words"; },
         [this] { return comment->GetText(); }, "far words"},
        {"sound designer", [this] { return &mBench->Get<TextBox>("Preset Sound Designer Editor"); },
         [](PresetBrowserController&, SelectedPresetsInfo& edit, const std::string&) {
             edit.soundDesigner = "Far Designer";
         },
         [this] { return mBench->Get<TextBox>("Preset Sound Designer Editor").GetText(); }, "Far Designer"},
        {"characteristics", {},
         [](PresetBrowserController& other, SelectedPresetsInfo&, const std::string& key) {
             const std::map<std::string, std::vector<std::string>> set{{"Styles", {"Bright", "Dark"}}};
             other.GetModel().AddPresetCharacteristics(set);
             auto lookup = other.GetModel().LoadCharacteristicKeys();
             other.LinkCharacteristics(set, key, lookup, true);
         },
         ticked, "Bright;Dark;"},
    };
    enum class Order { kLookFirst, kListFirst };
    struct Case {
        const Field& field;
        Order order;
        bool listed;
        bool closed;
        bool typing;
        // The editor's toolbar and reselections reach the panel too, or the controller alone does.
        bool wired;
    };
    std::vector<Case> cases;
    for (const Field& field : fields)
        for (const Order order : {Order::kLookFirst, Order::kListFirst})
            for (const bool listed : {true, false})
                for (const bool closed : {false, true})
                    for (const bool typing : {false, true})
                        for (const bool wired : {true, false})
                            if (!(typing && (closed || !field.box)))
                                cases.push_back({field, order, listed, closed, typing, wired});
    for (const auto& [field, order, listed, closed, typing, wired] : cases) {
        SCOPED_TRACE(std::string(field.label) + (order == Order::kLookFirst ? ", the look first" : ", the list first") +
                     (listed ? ", listed" : ", not listed") + (closed ? ", the page closed" : "") +
                     (typing ? ", typing" : ", the box left") + (wired ? "" : ", the controller alone"));
        std::optional<EditorWiring> wiring;
        if (wired)
            wiring.emplace(mManager, *page, *panel);
        // The preset as it was, playing and shown, the page listing it or another bank.
        for (const char* bank : {"Bank", "Other"}) {
            std::error_code ignored;
            fs::remove_all(UserFolder(bank), ignored);
        }
        ASSERT_EQ(mBrowser->GetModel().GetDatabase().execute("DELETE FROM Preset_Id WHERE name <> 'Neighbour'"), 0);
        const std::string path = Write("Alpha", "Bank", {{"Styles", {"Dark"}}});
        mBench->Root().setVisible(true);
        const std::vector<std::string> filter = listed ? std::vector<std::string>{} : std::vector<std::string>{"Else"};
        mBrowser->GetPacksController().SetSelectedNames(filter);
        mBrowser->UpdateSmartFilledControllers(1);
        // Loaded whole, its sound too: a rename elsewhere is followed only for the sound it holds.
        ASSERT_TRUE(Ondrel::PresetData::ReadPresetFile(path, mManager.GetCurrentPreset(), Ondrel::kReadPlain));
        MakeCurrent(path);
        ASSERT_EQ(name->GetText(), "Alpha");
        ASSERT_EQ(pack->GetTextBox()->GetText(), "Bank");
        TextBox* box = field.box ? field.box() : nullptr;
        juce::String typed;
        if (typing) {
            juce::TextEditor& editor = box->GetEditor();
            ASSERT_TRUE(pointer.Click(*box));
            ASSERT_TRUE(PumpMessagesUntil([&editor] { return editor.hasKeyboardFocus(false); }, 10000));
            ASSERT_TRUE(keys.Press("End", [] { return true; }));
            typed = editor.getText() + "Jo";
            ASSERT_TRUE(keys.Type("Jo", [&editor, &typed] { return editor.getText() == typed; }));
        }
        if (closed)
            mBench->Root().setVisible(false);
        {
            PresetBrowserController other(mFolder.Path() + "/db.db3", {"Orvex V3"});
            other.Initialize(false, false, false);
            const std::string key = other.GetModel().GetPresetKeyFromPath(path);
            ASSERT_FALSE(key.empty());
            SelectedPresetsInfo edit(std::stoi(key), other);
            field.change(other, edit, key);
            ASSERT_TRUE(other.UpdatePresetFileFromInfo(edit, key, !field.box));
            other.RemoveOrphanEntries(false);
        }
        if (order == Order::kListFirst)
            mBrowser->filterPresetList(true, true);
        // The timer's look at the file's change counter.
        mBrowser->UpdateSmartFilledControllers(0);
        if (closed)
            mBench->Root().setVisible(true);
        if (!typing) {
            EXPECT_EQ(field.shown(), field.stored) << "the panel shows what was there before";
            continue;
        }
        juce::TextEditor& editor = box->GetEditor();
        EXPECT_EQ(editor.getText(), typed) << "the change took the typing away";
        ASSERT_TRUE(keys.Press("Escape", [box] { return !box->IsEditing(); }));
        EXPECT_EQ(field.shown(), field.stored) << "Escape brought back what was there before";
    }
}

} // namespace
