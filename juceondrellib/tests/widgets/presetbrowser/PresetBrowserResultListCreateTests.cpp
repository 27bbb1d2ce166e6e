// The preset result list as GUI files create it: its column layouts, its
// featured-mark offset, the playlists constant and the browser controller it needs.
#include "PresetMenuTestSupport.h"
#include "ResultListTestSupport.h"

#include "widgets/presetbrowser/PresetsResultList.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::PresetBrowserResultList;
using Ondrel::JuceOndrelLib::PresetsResultList;

// The callers start `extra` with a space, because it is glued straight onto the style attributes
// and XML needs white space between two attributes.
std::string ListXml(const std::string& extra)
{
    return "<presetbrowserresultlist title='PRL Body' x='0' y='0' w='400' h='200'" + kListStyle + extra + "/>";
}

// The base supplies mManager and mBrowser. The tests compare against mBrowser to show that a list
// uses the existing controller.
class PresetBrowserResultListCreate : public ::testing::Test, protected PresetMenuDatabase {};

TEST_F(PresetBrowserResultListCreate, ColumnsFollowTheDisplayAttributes)
{
    struct Case {
        const char* attributes;
        std::size_t columns;
    };
    // Without attributes the list has three columns. When both switches are set, as in the third
    // case, the name-only one wins and gives 1 column instead of 2. An explicit 'false' counts
    // like an absent attribute.
    for (const Case& c : {Case{"", 3}, Case{" display-only-two-columns='true'", 2},
                          Case{" display-only-preset-name='1' display-only-two-columns='1'", 1},
                          Case{" display-only-preset-name='false'", 3}}) {
        ButtonBench bench(&mManager);
        ASSERT_TRUE(bench.Build(ListXml(c.attributes))) << c.attributes << ": " << bench.Error();
        auto& list = bench.Get<PresetBrowserResultList>("PRL Body");
        EXPECT_EQ(list.GetColumns().size(), c.columns) << c.attributes;
        EXPECT_EQ(list.Controller().mController, mBrowser);
        EXPECT_EQ(list.Controller().GetModel(), &mBrowser->GetModel());
    }
}

TEST_F(PresetBrowserResultListCreate, OptionsHaveTheirDefaultsAndReadTheOffset)
{
    ButtonBench plain(&mManager);
    ASSERT_TRUE(plain.Build(ListXml(""))) << plain.Error();
    const auto& list = plain.Get<PresetBrowserResultList>("PRL Body");
    EXPECT_EQ(list.GetFeaturedIconOffset(), 40);
    EXPECT_TRUE(list.ArePlaylistsEnabled());
    EXPECT_FALSE(list.AreRecommendationsEnabled());

    // A second bench keeps both lists alive under the same title, so each lookup finds its own.
    // The attribute replaces the default and is not added to it: the result is 25, not 65.
    ButtonBench moved(&mManager);
    ASSERT_TRUE(moved.Build(ListXml(" featured-icon-middle-offset-x='25'"))) << moved.Error();
    EXPECT_EQ(moved.Get<PresetBrowserResultList>("PRL Body").GetFeaturedIconOffset(), 25);
}

TEST_F(PresetBrowserResultListCreate, TheGuiConstantSwitchesThePlaylistsOff)
{
    // The value 2 shows that the constant is not read as "anything but zero": of these three
    // values only 1 leaves the playlists on.
    for (const auto& [value, enabled] : {std::pair{"0", false}, std::pair{"1", true}, std::pair{"2", false}}) {
        ButtonBench bench(&mManager);
        const std::string path = bench.Resources().Write(
            "gui.xml", GuiFile("<constants><double name='IS_USING_PLAYLISTS' value='" + std::string(value) +
                               "'/></constants><components x='0' y='0'>" + ListXml("") + "</components>"));
        ASSERT_TRUE(bench.BuildUI(path, "", "", false, nullptr)) << value << ": " << bench.Error();
        EXPECT_EQ(bench.Get<PresetBrowserResultList>("PRL Body").ArePlaylistsEnabled(), enabled) << value;
    }
}

TEST(PresetBrowserResultListCreateErrors, WithoutBrowserControllerNothingIsBuilt)
{
    Ondrel::StubPresetManager bare;
    // The casts give both list entries one type. A manager without a browser controller and a null
    // manager must end in the same error, so the build has to check the pointer before it asks for
    // the controller.
    for (Ondrel::IPresetManager* manager :
         {static_cast<Ondrel::IPresetManager*>(&bare), static_cast<Ondrel::IPresetManager*>(nullptr)}) {
        ButtonBench bench(manager);
        EXPECT_FALSE(bench.Build(ListXml("")));
        EXPECT_EQ(bench.Error(), "The preset Browser Controller hasn't been created yet");
    }
}

} // namespace
