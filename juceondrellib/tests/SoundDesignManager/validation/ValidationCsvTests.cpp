// The validation CSV (title, header, rows of errors then warnings, empty
// lines, commas removed from comment, title and message, fields with commas
// or quotes quoted) and the kinds' titles, help texts and fixability.
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetValidationReport.h"
#include "SoundDesignManager/validation/ValidationCsv.h"
#include "SoundDesignManager/validation/ValidationKindTitles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Ondrel::PresetData;
using Ondrel::PresetValidationReport;

// The CSV writer is given two reports and a stream, and its text is compared with the expected
// rows; the lookups by kind number are checked on their own. Record supplies a filled preset whose
// comment holds a comma on purpose, so that its removal shows in the row. Bank and date go in as
// plain strings, which keeps the whole output predictable.
PresetData Record(const std::string& name)
{
    PresetData record;
    record.id.name = name;
    record.id.soundDesigner = "Designer";
    record.id.bank = "Night Pack";
    record.id.instrumentId = 5;
    record.id.type = "Pad";
    record.id.comment = "Warm, dark pad.";
    return record;
}

TEST(ValidationCsvTest, OneErrorWithItsEmptyLines)
{
    PresetValidationReport errors("/root");
    PresetValidationReport warnings("/root");
    errors.AddEntry(10, "Invalid Styles, Foo", Record("Deep"));
    std::ostringstream out;
    ValidationCsv::Write(out, "Night Pack", "Tue Dec 29 17:00:00 2026", errors, warnings);
    // The name comes from the catalogue, so the expected row follows whatever instrument 5 is
    // called there.
    const std::string instrument = Ondrel::InstrumentCatalogue::GetName(5);
    // The full text is compared, empty lines included. The record has no characteristics, so the
    // row ends right after the message, without a trailing comma.
    EXPECT_EQ(out.str(), "Validation of bank Night Pack on Tue Dec 29 17:00:00 2026\n\n"
                         "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles\n"
                         "Deep,Designer,Night Pack," + instrument + ",Pad,Warm dark pad.,Invalid Styles,Invalid Styles Foo\n"
                         "\n\n");
}

TEST(ValidationCsvTest, StylesFollowAndCommaFieldsAreQuoted)
{
    PresetValidationReport errors;
    PresetValidationReport warnings;
    // The name has both a comma and quotes: the field is wrapped in quotes and each inner quote is
    // doubled, so Deep, "Low" becomes "Deep, ""Low""".
    PresetData record = Record("Deep, \"Low\"");
    // Two categories are flattened into one run of values in their order, Analog, Dark, Ambient;
    // the category names are not written.
    record.id.characteristics = {{"Characteristics", {"Analog", "Dark"}}, {"Genres", {"Ambient"}}};
    warnings.AddEntry(41, "Deep");
    warnings.AddEntry(44, "word", record);
    std::ostringstream out;
    ValidationCsv::Write(out, "P", "now", errors, warnings);
    const std::string text = out.str();
    EXPECT_NE(text.find("\n\"Deep, \"\"Low\"\"\",Designer,"), std::string::npos) << text;
    EXPECT_NE(text.find(",word, Analog, Dark, Ambient\n"), std::string::npos) << text;
    // Kind 41 has a title of its own and an entry without a record still writes.
    EXPECT_NE(text.find(",,,,,," + std::string(ValidationKindTitles::kUnknownFxSelectorTitle) + ",Deep\n"),
              std::string::npos)
        << text;
}

TEST(ValidationKindTitlesTest, TitlesHelpAndFixability)
{
    EXPECT_EQ(ValidationKindTitles::Title(0), "Comment shoud start with a capital letter ");
    EXPECT_EQ(ValidationKindTitles::Title(10), "Invalid Styles");
    EXPECT_EQ(ValidationKindTitles::Title(47), "Preset contains negative parameter values");
    EXPECT_EQ(ValidationKindTitles::Title(41), "Unknown FX selector value");
    EXPECT_EQ(ValidationKindTitles::Title(29).rfind("The preset name shouldn't contain the word \"", 0), 0u);
    // A number without a title of its own falls back to "Kind" and the number.
    EXPECT_EQ(ValidationKindTitles::Title(99), "Kind 99");
    EXPECT_EQ(ValidationKindTitles::Help(11), "Force the type according to the subtype.");
    // Kind 17 has no help text, and below it is also the one that cannot be fixed.
    EXPECT_EQ(ValidationKindTitles::Help(17), "");
    EXPECT_TRUE(ValidationKindTitles::IsFixable(16));
    EXPECT_FALSE(ValidationKindTitles::IsFixable(17));
}

} // namespace
