// The repairs of the fixable kinds on a result's record: a table of kind,
// record field before and after, the answer, and the path updates.
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetValidationReport.h"
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/validation/PresetFixes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Entry = Ondrel::PresetValidationReport::Entry;

// Selects which string of the record a row writes before the repair and compares after it.
enum class Field { Name, Comment, Bank };

// One row of the table. The instrument id comes last with a default of 5, so only a row that
// depends on another instrument, such as the one for 26, has to name it.
struct FixCase {
    const char* label;
    int kind;
    Field field;
    const char* before;
    const char* after;
    bool answer;
    int instrumentId = 5;
};

// A false answer does not mean an untouched field. "the big (bass" becomes "the Big (Bass" and
// still answers false, and "Pad (  Soft)" loses one of its two blanks and answers false. The
// reverse holds too: "a the" stays as it is and answers true.
const std::vector<FixCase> kCases{
    {"title case", 5, Field::Name, "warm pad for the night", "Warm Pad for the Night", true},
    {"title case parenthesis", 5, Field::Name, "the big (bass", "the Big (Bass", false},
    {"title case small words only", 5, Field::Name, "a the", "a the", true},
    {"title case collapses blanks", 5, Field::Name, "  soft   keys ", "Soft Keys", true},
    {"open parenthesis one pass", 2, Field::Name, "Pad (  Soft)", "Pad ( Soft)", false},
    {"close parenthesis", 3, Field::Name, "Pad (Soft )", "Pad (Soft)", true},
    {"underscore in name", 4, Field::Name, "Soft_Keys", "Soft Keys", true},
    {"comment starting with a digit", 0, Field::Comment, "808 drums", "808 drums", true},
    {"comment capitalised", 0, Field::Comment, "dark drums", "Dark drums", true},
    {"comment starting with dots", 0, Field::Comment, "... night", "... night", false},
    {"comment dots of instrument 26", 0, Field::Comment, ".IN night", ".IN night", true, 26},
    {"comment full stop", 1, Field::Comment, "Dark pad  ", "Dark pad.", true},
    {"empty comment full stop", 1, Field::Comment, "", ".", true},
    {"bank underscores", 6, Field::Bank, "_Night_Pack_", "Night Pack", true},
};

class PresetFixesTest : public ::testing::TestWithParam<FixCase> {};

TEST_P(PresetFixesTest, RepairsTheField)
{
    const FixCase& c = GetParam();
    Ondrel::StubPresetManager manager;
    Entry result;
    result.kind = c.kind;
    result.record.id.instrumentId = c.instrumentId;
    // Name and bank get plain values first, so the path has both parts even when the row under
    // test replaces only one field.
    result.record.id.name = "Name";
    result.record.id.bank = "Bank";
    // A reference into the record, so the comparison after the repair reads the value that Apply
    // left there.
    std::string& field = c.field == Field::Name      ? result.record.id.name
                         : c.field == Field::Comment ? result.record.id.comment
                                                     : result.record.id.bank;
    field = c.before;
    // Built after the field is set, so the path agrees with the unrepaired record.
    result.file = "/root/Orvex/User/" + result.record.id.bank + "/" + result.record.id.name;
    result.fileCopy = result.file;
    const std::string oldPath = result.fileCopy;
    EXPECT_EQ(PresetFixes::Apply(manager, result), c.answer);
    EXPECT_EQ(field, c.after);
    // Rebuilt from the repaired record: for "_Night_Pack_" the expected path is
    // /root/Orvex/User/Night Pack/Name. A comment repair leaves the path as it was.
    EXPECT_EQ(result.file, "/root/Orvex/User/" + result.record.id.bank + "/" + result.record.id.name);
    // The old path never changes.
    EXPECT_EQ(result.fileCopy, oldPath);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// labels must still differ after the replacement.
INSTANTIATE_TEST_SUITE_P(Kinds, PresetFixesTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.label;
    for (char& each : name)
        if (!std::isalnum(static_cast<unsigned char>(each)))
            each = '_';
    return name;
});

// One entry passes through all the steps, so each kind starts from the record the previous one
// left.
TEST(PresetFixesOther, FactoryMoveFavouriteHostPartsAndNames)
{
    Ondrel::StubPresetManager manager;
    Entry result;
    result.record.id.name = "Name";
    result.record.id.bank = "Bank";
    result.file = "/root/Orvex/User/Bank/Name";
    result.fileCopy = result.file;
    result.kind = 8;
    EXPECT_TRUE(PresetFixes::Apply(manager, result));
    EXPECT_TRUE(result.record.id.isFactory);
    EXPECT_EQ(result.file, "/root/Orvex/Factory/Bank/Name");
    EXPECT_EQ(result.fileCopy, "/root/Orvex/User/Bank/Name");

    result.kind = 9;
    result.record.id.favorite = true;
    EXPECT_TRUE(PresetFixes::Apply(manager, result));
    EXPECT_FALSE(result.record.id.favorite);

    result.kind = 14;
    result.record.parameters["Part1_OnOff"] = 0.2f;
    EXPECT_TRUE(PresetFixes::Apply(manager, result));
    EXPECT_EQ(result.record.parameters["Part1_OnOff"], 0.2f) << "not the host";
    // Only the id changes between the two calls: the same 0.2 is kept before and becomes 1.0 for
    // instrument 60.
    result.record.id.instrumentId = 60;
    EXPECT_TRUE(PresetFixes::Apply(manager, result));
    EXPECT_EQ(result.record.parameters["Part1_OnOff"], 1.0f);
    // Uses count because operator[] would itself insert the missing key.
    EXPECT_FALSE(result.record.parameters.count("Part2_OnOff"));

    result.kind = 16;
    result.record.parameters["HardwareMappingChanged"] = 1;
    EXPECT_TRUE(PresetFixes::Apply(manager, result));
    // The repair erases the key; setting it to 0 would not pass.
    EXPECT_FALSE(result.record.parameters.count("HardwareMappingChanged"));

    // The default manager repairs no mapping: the macro fix fails.
    result.kind = 12;
    EXPECT_FALSE(PresetFixes::Apply(manager, result));

    result.kind = 3;
    result.record.id.bank.clear();
    EXPECT_FALSE(PresetFixes::Apply(manager, result)) << "no bank: nothing to fix";
}

} // namespace
