#include <gtest/gtest.h>

#include <filesystem>

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <unistd.h>

using namespace Ondrel;

TEST(PresetTexts, ValidateName)
{
    const std::pair<const char*, int> cases[] = {
        {"", 1},    {"nul", 4}, {"Con", 4},  {"lpt1", 4}, {"COM0", 0}, {"COM10", 0}, {"con.txt", 0},  {"a.", 3},
        {". a", 3}, {" a.", 2}, {" CON", 2}, {"a", 0},    {" ", 2},    {".", 3},     {"Warm Pad", 0},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(code, ValidateName(name)) << '"' << name << '"';
}

TEST(PresetTexts, NameErrorMessages)
{
    EXPECT_EQ("", GetNameErrorMessage("bank", 0));
    EXPECT_EQ("This bank name cannot be empty.", GetNameErrorMessage("bank", 1));
    EXPECT_EQ("This preset name cannot start or end with a space.", GetNameErrorMessage("preset", 2));
    EXPECT_EQ("This preset name cannot start or end with a dot.", GetNameErrorMessage("preset", 3));
    EXPECT_EQ("This tag name cannot be used because it's reserved by the system.", GetNameErrorMessage("tag", 4));
    EXPECT_EQ("This playlist already exists.", GetNameErrorMessage("playlist", 5));
    EXPECT_EQ("This bank name is not allowed.", GetNameErrorMessage("bank", 7));
    EXPECT_EQ("This bank name is not allowed.", GetNameErrorMessage("bank", -1));
}

TEST(PresetTexts, NormalizePresetPath)
{
    const std::string missing = "/nonexistent-orvex/./x/../file";
    EXPECT_EQ(missing, NormalizePresetPath(missing, true));
    EXPECT_EQ("/nonexistent-orvex/file", NormalizePresetPath(missing, false));
    EXPECT_EQ("/a/c", NormalizePresetPath("/a/./b/../c", false));

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             ("orvex-normalize-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "real");
    std::filesystem::remove(folder / "link");
    std::filesystem::create_directory_symlink(folder / "real", folder / "link");
    EXPECT_EQ((folder / "real").string(), NormalizePresetPath((folder / "link" / ".").string(), true));
    std::filesystem::remove_all(folder);
}

TEST(PresetTexts, TypeColumn)
{
    PresetDataId id;
    id.type = "Bass";
    id.subtype = "Other";
    EXPECT_EQ("Other Bass", GetTypeColumnText(0, id));
    EXPECT_EQ("Bass > Other", GetTypeColumnText(2, id));
    id.subtype.clear();
    EXPECT_EQ("Bass", GetTypeColumnText(0, id));
    EXPECT_EQ("Bass > ", GetTypeColumnText(2, id));
    id.subtype = "Sub Bass";
    EXPECT_EQ("Sub Bass", GetTypeColumnText(0, id));
    {
        InstrumentCatalogueFixture fixture;
        fixture.SetCategory(5, 9);
        id.subtype = "Other";
        EXPECT_EQ("Other", GetTypeColumnText(2, id));
        id.subtype.clear();
        EXPECT_EQ("Bass", GetTypeColumnText(2, id));
        EXPECT_EQ("Delay", GetStandardTypeNames().at(1));
    }
    const std::vector<std::string> names = GetStandardTypeNames();
    ASSERT_EQ(15U, names.size());
    EXPECT_EQ("Bass", names.front());
    EXPECT_EQ("Vocal", names.back());
}

TEST(PresetTexts, IdentityLogString)
{
    PresetDataId id;
    id.name = "Warm Pad";
    id.soundDesigner = "Studio";
    id.bank = "MyBank";
    id.instrumentId = 5;
    id.variation = -1;
    id.type = "Pad";
    id.characteristics = {{"Mood", {"Dark", "Soft"}}};
    EXPECT_EQ("p : Warm Pad sd : Studio pk : MyBank i : Orvex -1 t : Pad st :  m "
              ": Single c : [ [Mood, Dark, Soft] ] (User)",
              id.ToLogString());

    id.characteristics = {{"Styles", {"Warm"}}, {"Genres", {}}};
    id.mode = 1;
    id.isFactory = true;
    id.instrumentId = 300;
    id.variation = 2;
    EXPECT_EQ("p : Warm Pad sd : Studio pk : MyBank i :  2 t : Pad st :  m : "
              "Multi c : [ [Genres, ]  [Styles, Warm] ] (Factory)",
              id.ToLogString());

    PresetDataId bare;
    bare.name = "X";
    const std::string text = bare.ToLogString();
    EXPECT_EQ(" c : [] (User)", text.substr(text.size() - 14));
}
