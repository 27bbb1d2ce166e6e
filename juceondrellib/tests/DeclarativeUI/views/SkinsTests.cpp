// Skins: the skin files of "gui_xml/skins/", the stored choice read from
// slot 0, "__SKIN__", SetSkin and the constants node's default skin.
#include "BuildPassTestSupport.h"

#include "DeclarativeUI/views/BaseView.h"
#include "LogLines.h"
#include "Preset/manager/StubPresetManager.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using namespace OrvexTest;

// Build errors are reported against main.xml even when the cause lies in a skin file, so the whole
// table below can share this prefix.
const std::string kPrefix = "[XML] Error on parse file gui_xml/main.xml : ";

// Slot texts kept per (key, slot); every store is recorded.
class SlotTextPresets : public Ondrel::StubPresetManager {
public:
    // When nothing is stored the result is false and text is left untouched. Slots are kept apart,
    // so a text in slot 0 is not found under slot 2.
    bool GetSlotText(const std::string& key, std::string& text, int slot) const override
    {
        const auto found = mTexts.find({key, slot});
        if (found == mTexts.end())
            return false;
        text = found->second;
        return true;
    }
    void SetSlotText(const std::string& key, const std::string& text, bool notify, int slot) override
    {
        // A store also becomes readable through GetSlotText(). Tests seed mTexts directly instead,
        // which keeps their seeds out of mStores, so that list holds only what the builder wrote.
        mTexts[{key, slot}] = text;
        mStores.emplace_back(key, text, notify, slot);
    }
    std::map<std::pair<std::string, int>, std::string> mTexts;
    std::vector<std::tuple<std::string, std::string, bool, int>> mStores;
};

// An empty skinElement gives a valid skin file without a skin element. The version matters because
// a skin counts only if it matches that of the main file, which WriteMain() also sets to 1 by
// default.
std::string SkinFile(const std::string& skinElement, int version = 1)
{
    return GuiFile(skinElement, version);
}

// dark (display name Dark, subskin dark-wide), dark-wide, light and two files that are no skins.
void WriteThreeSkins(const ResourceFolderFixture& resources)
{
    // The subskin is named by its file name without the extension, which is what takes
    // dark-wide.xml out of the list of skins.
    resources.Write("gui_xml/skins/dark.xml",
                    SkinFile("<skin display-name='Dark'><subskin filename='dark-wide'/></skin>"));
    resources.Write("gui_xml/skins/dark-wide.xml", SkinFile("<skin display-name='Dark wide'/>"));
    resources.Write("gui_xml/skins/light.xml", SkinFile(""));
    resources.Write("gui_xml/skins/readme.txt", "not a skin");
    // The extension is compared with its case, so .XML is not picked up; the first test counts on
    // two skins from these five files.
    resources.Write("gui_xml/skins/Light.XML", SkinFile(""));
}

std::string WriteMain(const ResourceFolderFixture& resources, const std::string& constants = {}, int version = 1)
{
    // The result of Write() is returned because the tests hand it to Build() as the path.
    return resources.Write("gui_xml/main.xml",
                           GuiFile("<constants>" + constants + "</constants><components x='0' y='0'/>", version));
}

std::string BuildError(PassBuilder& builder, const std::string& path)
{
    // Success gives an empty string rather than a flag, so a failed comparison prints the build
    // error itself.
    return builder.Build(path) ? "" : builder.ErrorMessage();
}

std::string SkinConstant(PassBuilder& builder)
{
    const auto found = builder.Shared().mStringConstants.find("__SKIN__");
    // The marker tells a constant that was never set from one that is set to an empty text.
    return found == builder.Shared().mStringConstants.end() ? "<none>" : found->second;
}

TEST(Skins, ListSkipsSubskinsAndOtherFilesAndAStoredSubskinSelectsItsSkin)
{
    ResourceFolderFixture resources;
    WriteThreeSkins(resources);
    SlotTextPresets presets;
    // The stored text names a subskin. It is resolved to the skin that owns it, so "dark" and not
    // "dark-wide" is expected as the current skin.
    presets.mTexts[{"__SKIN__", 0}] = "dark-wide";
    PassBuilder builder(0, 400, 300, nullptr, &presets);
    // The log capture has to exist before the build, since the skin folder is reported while
    // building.
    LogLines log({"gui"});
    ASSERT_EQ(BuildError(builder, WriteMain(resources)), "");
    const std::vector<DUI::Skin>& skins = builder.Shared().mSkins;
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0].mName, "dark");
    EXPECT_EQ(skins[0].mDisplayName, "Dark");
    EXPECT_EQ(skins[0].mSubskinFile, "dark-wide");
    EXPECT_EQ(skins[1].mName, "light");
    // This file has no display-name, so its name serves as the display name too.
    EXPECT_EQ(skins[1].mDisplayName, "light");
    EXPECT_EQ(skins[1].mSubskinFile, "");
    EXPECT_EQ(builder.Shared().mCurrentSkin, "dark");
    EXPECT_EQ(SkinConstant(builder), "dark");
    EXPECT_NE(log.Dump().find("Found skin folder: " + resources.Path() + "gui_xml/skins/"), std::string::npos)
        << log.Dump();
}

TEST(Skins, ErrorsAndFallbacksTable)
{
    struct Case {
        std::string name;
        std::map<std::string, std::string> files; // under gui_xml/skins/
        int slot;
        // Null leaves the presets without an entry, which is not the same as storing an empty
        // text.
        const char* stored; // slot 0's text, null: none
        std::string constants;
        std::string error;
        std::string current;
    };
    const std::string invalid = "[UIBuilder] Default value for __SKIN__ macro is not a valid skin (";
    const std::string v2 = SkinFile("", 2);
    const std::string v1 = SkinFile("");
    // A version 2 file is no skin for the version 1 main file, so a stored "dark" is then an error
    // in the main GUI, while storing nothing leaves the choice empty without one. In a slot GUI an
    // unknown text is no error: a single skin is taken instead, but with two the choice stays
    // empty. The constant counts only when no text is stored.
    const std::vector<Case> cases{
        {"subskin without filename", {{"a.xml", SkinFile("<skin><subskin/></skin>")}}, 0, nullptr, "",
         "Missing attribut filename which is mandatory for subskin", ""},
        {"other version, stored text", {{"dark.xml", v2}}, 0, "dark", "", invalid + "dark)", ""},
        {"other version, nothing stored", {{"dark.xml", v2}}, 0, nullptr, "", "", ""},
        {"slot GUI, unknown text, one skin", {{"only.xml", v1}}, 1, "gone", "", "", "only"},
        {"slot GUI, unknown text, two skins", {{"a.xml", v1}, {"b.xml", v1}}, 1, "gone", "", "", ""},
        {"constant naming no skin", {{"a.xml", v1}}, 0, nullptr,
         "<string name='__SKIN__' value='nothing'/>", invalid + "nothing)", ""},
        {"constant naming a skin", {{"a.xml", v1}, {"b.xml", v1}}, 0, nullptr,
         "<string name='__SKIN__' value='b'/>", "", "b"},
        {"stored text wins over the constant", {{"a.xml", v1}, {"b.xml", v1}}, 0, "a",
         "<string name='__SKIN__' value='b'/>", "", "a"},
    };
    for (const Case& c : cases) {
        ResourceFolderFixture resources;
        for (const auto& [name, text] : c.files)
            resources.Write("gui_xml/skins/" + name, text);
        SlotTextPresets presets;
        // The seed goes to slot 0 even for the cases that build with slot 1, because a slot GUI
        // takes its choice from there as well.
        if (c.stored != nullptr)
            presets.mTexts[{"__SKIN__", 0}] = c.stored;
        PassBuilder builder(c.slot, 400, 300, nullptr, &presets);
        EXPECT_EQ(BuildError(builder, WriteMain(resources, c.constants)), c.error.empty() ? "" : kPrefix + c.error)
            << c.name;
        // This is checked after failed builds too: an invalid choice must leave no current skin
        // behind.
        EXPECT_EQ(builder.Shared().mCurrentSkin, c.current) << c.name;
    }
}

TEST(Skins, ConstantStoresTheDefaultForSlotZeroOnlyInTheMainGui)
{
    ResourceFolderFixture resources;
    resources.Write("gui_xml/skins/a.xml", SkinFile(""));
    resources.Write("gui_xml/skins/b.xml", SkinFile(""));
    const std::string path = WriteMain(resources, "<string name='__SKIN__' value='b'/>");
    SlotTextPresets presets;
    PassBuilder main(0, 400, 300, nullptr, &presets);
    ASSERT_EQ(BuildError(main, path), "");
    EXPECT_EQ(SkinConstant(main), "b");
    // The default from the constant is written back with notification on, under slot 0, exactly
    // once.
    EXPECT_EQ(presets.mStores, (std::vector<std::tuple<std::string, std::string, bool, int>>{
                                   {"__SKIN__", "b", true, 0}}));

    SlotTextPresets slotPresets;
    // The same main.xml built for slot 1 must not write anything, or opening a slot GUI would set
    // the stored choice.
    PassBuilder slot(1, 400, 300, nullptr, &slotPresets);
    ASSERT_EQ(BuildError(slot, path), "");
    EXPECT_TRUE(slotPresets.mStores.empty());
}

// Adds only a constructor without arguments, so that a test can hand the builder a view and ask it
// whether a rebuild is pending.
class CountingView : public DUI::BaseView {
public:
    CountingView() : BaseView(nullptr, nullptr, true) {}
};

TEST(Skins, SetSkinStoresIntoTheBuildersSlotAndRequestsOneRebuild)
{
    ResourceFolderFixture resources;
    WriteThreeSkins(resources);
    SlotTextPresets presets;
    // The two slots hold different skins, so the result shows which one was read.
    presets.mTexts[{"__SKIN__", 0}] = "dark";
    presets.mTexts[{"__SKIN__", 2}] = "light";
    // A slot GUI of index 2 reads slot 0's text.
    PassBuilder builder(2, 400, 300, nullptr, &presets);
    ASSERT_EQ(BuildError(builder, WriteMain(resources)), "");
    EXPECT_EQ(builder.Shared().mCurrentSkin, "dark");

    CountingView view;
    // SetSkin() asks this view for the rebuild. The view is declared after the builder and dies
    // first, which is why the pointer is cleared at the end of the test.
    builder.mView = &view;
    builder.SetSkin("dark", true);       // the current skin
    builder.SetSkin("dark-wide", true);  // a subskin is no skin of its own
    builder.SetSkin("Dark", true);       // a display name neither
    // None of the three calls may store or request anything: SetSkin() acts only on the name of a
    // listed skin other than the current one.
    EXPECT_TRUE(presets.mStores.empty());
    EXPECT_FALSE(view.IsRebuildPending());

    builder.SetSkin("light", true);
    // Reading and writing use different slots: the choice came from slot 0, but the new one is
    // stored under the builder's own index 2.
    EXPECT_EQ(presets.mStores, (std::vector<std::tuple<std::string, std::string, bool, int>>{
                                   {"__SKIN__", "light", true, 2}}));
    // The skin changes only with the rebuild.
    EXPECT_EQ(builder.Shared().mCurrentSkin, "dark");
    EXPECT_TRUE(view.IsRebuildPending());
    // The 200 ms rebuild timer itself is the view's (covered with the view); messages are
    // not pumped here because an earlier test of this executable may have stopped JUCE's loop.
    builder.mView = nullptr;
}

} // namespace
