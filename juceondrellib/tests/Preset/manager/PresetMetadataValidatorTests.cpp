// The preset guideline checks: every metadata rule with its kind, report and
// message over one clean fixture record, the name and file-name rules, the
// spell check of the comment with the system's en_US dictionary, the archive
// header check, and the product rules' report lines.
#include "../../../../basictools/tests/ParamsLogRecorder.h"
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/MacroDestinations.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetMetadataValidator.h"
#include "Preset/manager/PresetSpellChecker.h"
#include "Preset/manager/PresetValidationReport.h"
#include "Preset/manager/PresetValidatorConfiguration.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Ondrel::InstrumentCatalogue;
using Ondrel::PresetData;
using Ondrel::PresetMetadataValidator;
using Ondrel::PresetValidationReport;

// Holds one record that breaks no rule, with the configuration and tables it is checked against. A
// test copies the record, changes one thing and calls Validate, so a finding can be traced to that
// change.
class PresetMetadataValidatorTest : public ::testing::Test {
protected:
    // The validator is built while the configuration is still empty, and the body fills the lists
    // afterwards. The tests rely on the validator seeing these later values. mConfiguration must
    // stay declared above mValidator, since members are initialised in the order of their
    // declaration.
    PresetMetadataValidatorTest() : mValidator(mConfiguration)
    {
        mConfiguration.authors = {"Designer"};
        mConfiguration.tributeArtists = {"Artist"};
        mConfiguration.forbiddenWord = "demo";
        // "Demolition" contains the forbidden word when case is ignored, so it would be reported
        // without this exemption.
        mConfiguration.forbiddenWordExemptNames = {"Demolition"};
        mConfiguration.legacyPacks22 = {"Old Pack"};
        mRecord.id.instrumentId = 5;
        mRecord.id.isFactory = true;
        mRecord.id.name = "Good Name";
        mRecord.id.bank = "My Pack";
        mRecord.id.type = "Bass";
        mRecord.id.subtype = "Sub";
        mRecord.id.soundDesigner = "Designer";
        // The blanks in front and the line break at the end are there to be trimmed. The text also
        // meets the comment rules: long enough, a capital first and a final mark.
        mRecord.id.comment = "  A comment that is long enough.\n";
        mRecord.id.characteristics = {{"Styles", {"Dark"}}};
    }

    // Runs the metadata rules on a copy of the record.
    void Validate(PresetData record)
    {
        // Both reports and the flag start afresh on each call, so a test can validate several
        // records in a row without findings adding up.
        mA = PresetValidationReport("A");
        mB = PresetValidationReport("B");
        mCritical = false;
        mValidator.ValidatePresetMetadata(mA, mB, record, mTypes, mCharacteristics, mAcceptedPacks, mCritical, true);
        // The rules may change the record they are given, as they do when they trim the comment.
        // They work on the by-value parameter, so mRecord stays as the constructor left it and the
        // changed copy is kept here.
        mValidated = record;
    }
    static std::vector<std::string> Messages(const PresetValidationReport& report, int kind)
    {
        std::vector<std::string> messages;
        // A kind without findings has no key in the map, so it gives an empty list. Messages keep
        // the order in which they were reported.
        if (const auto list = report.Entries().find(kind); list != report.Entries().end())
            for (const auto& entry : list->second)
                messages.push_back(entry.message);
        return messages;
    }
    static size_t EntryCount(const PresetValidationReport& report)
    {
        size_t count = 0;
        for (const auto& [kind, entries] : report.Entries())
            count += entries.size();
        return count;
    }
    static std::string PathOf(const PresetData& record) { return PresetMetadataValidator::PresetPath(record); }

    Ondrel::PresetValidatorConfiguration mConfiguration;
    PresetMetadataValidator mValidator;
    // "Template" is a known type with no subtypes, which is what a preset named "Default" needs:
    // that type and an empty subtype.
    const PresetMetadataValidator::NameTable mTypes = {{"Bass", {"Sub", "Acid"}}, {"Template", {}}};
    const PresetMetadataValidator::NameTable mCharacteristics = {{"Styles", {"Dark", "Warm"}}};
    // The pack being validated, and the banks the rules on bank names try.
    const std::vector<std::string> mAcceptedPacks = {"My Pack", "Pop Tribute", "my Pack", "My_Pack",
                                                     "Twenty Five Characters Ab", "Pads of Gold", "pads Gold", "Pads"};
    PresetData mRecord;
    PresetData mValidated;
    PresetValidationReport mA;
    PresetValidationReport mB;
    bool mCritical = false;
};

TEST_F(PresetMetadataValidatorTest, ACleanRecordGivesNoFindingAndItsCommentIsTrimmed)
{
    Validate(mRecord);
    // On a failure the streamed value names the first kind found, which tells which rule objected
    // to the clean record.
    EXPECT_EQ(EntryCount(mA), 0u) << (mA.Entries().empty() ? 0 : mA.Entries().begin()->first);
    EXPECT_EQ(EntryCount(mB), 0u) << (mB.Entries().empty() ? 0 : mB.Entries().begin()->first);
    EXPECT_FALSE(mCritical);
    EXPECT_EQ(mValidated.id.comment, "A comment that is long enough.");
    // Spells out the path once: full instrument name, "/Factory/", bank, "/" and preset name. The
    // other tests take it from PathOf and rest on this check.
    EXPECT_EQ(PathOf(mRecord), InstrumentCatalogue::GetFullName(5, true) + "/Factory/My Pack/Good Name");
}

TEST_F(PresetMetadataValidatorTest, EveryRuleReportsItsKindAndMessage)
{
    using Record = PresetData&;
    // One row per rule: a change to the clean record, then the kind, report and message it has to
    // cause. The critical flag is compared for every row, so a row with false also shows that its
    // finding does not raise it.
    struct Case {
        const char* what;
        std::function<void(Record)> change;
        int kind;
        char report;
        // The message without the path; "" when it is the path alone.
        std::string message;
        // False for the rules whose message ends without a path, such as the forbidden word, which
        // reports just the name "Good DEMO".
        bool withPath;
        bool critical;
    };
    // Stores a macro destination under the given key in the byte form the record uses, so that a
    // case can set up a mapped macro slot.
    const auto map = [](Record r, const std::string& key, uint32_t id) {
        r.textParameters[key] = Ondrel::MacroDestinations::IdBytes(id);
    };
    const std::string shortName = InstrumentCatalogue::GetDisplayName(5);
    const std::vector<Case> cases = {
        {"user preset", [](Record r) { r.id.isFactory = false; }, 8, 'A', "", true, true},
        {"favourite", [](Record r) { r.id.favorite = true; }, 9, 'A', "", true, true},
        {"host single", [](Record r) { r.id.instrumentId = 60; }, 35, 'A', "", true, false},
        {"unknown type", [](Record r) { r.id.type = "Wobble"; }, 22, 'A', "Invalid Type Wobble for file ", true, false},
        {"foreign subtype", [](Record r) { r.id.subtype = "Growl"; }, 11, 'A', "Invalid SubType Growl [Type:Bass] for file ",
         true, false},
        {"empty subtype", [](Record r) { r.id.subtype.clear(); }, 11, 'A', "Invalid SubType  [Type:Bass] for file ", true,
         false},
        {"unknown author", [](Record r) { r.id.soundDesigner = "Nobody"; }, 23, 'A',
         "Invalid Sound Designer Nobody for file ", true, false},
        {"unknown artist", [](Record r) { r.id.artist = "Someone"; }, 24, 'A', "Invalid Tribute Artist Someone for file ",
         true, false},
        {"tribute without artist",
         [](Record r) {
             // This bank is one of the accepted packs, so the case does not run into the critical
             // finding for unknown banks. The record's artist is empty, which a tribute pack may
             // not have.
             r.id.bank = "Pop Tribute";
         },
         24, 'A', "Tribute pack Pop Tribute have empty Tribute Artist for file", true, false},
        {"default not a template", [](Record r) { r.id.name = "Default"; }, 22, 'A', "Expected Type:Template for file ",
         true, false},
        {"default with subtype", [](Record r) { r.id.name = "Default"; }, 11, 'A', "Expected empty Subtype for file ", true,
         false},
        {"default with characteristics", [](Record r) { r.id.name = "Default"; }, 10, 'A',
         "Expected empty characs for file ", true, false},
        {"foreign characteristic", [](Record r) { r.id.characteristics["Styles"].push_back("Odd"); }, 10, 'A',
         "Styles|Odd for file ", true, false},
        {"no characteristic", [](Record r) { r.id.characteristics.clear(); }, 10, 'B', "No characteristic on file ", true,
         false},
        {"bank not accepted", [](Record r) { r.id.bank = "Other Pack"; }, 25, 'A', "Other Pack for file ", true, true},
        {"state entry", [](Record r) { r.textParameters["x__STATE__RESERVED__"] = "1"; }, 15, 'B',
         "Data param __STATE__RESERVED__ found for file ", true, false},
        {"comment of one character", [](Record r) { r.id.comment = " x "; }, 20, 'B', "", true, false},
        {"comment of ten characters", [](Record r) { r.id.comment = "Ten chars."; }, 19, 'B', "", true, false},
        {"comment without a final mark", [](Record r) { r.id.comment = "A comment that is long enough"; }, 1, 'B', "",
         true, false},
        {"comment in lower case", [](Record r) { r.id.comment = "a comment that is long enough."; }, 0, 'B', "", true,
         false},
        {"bank in lower case", [](Record r) { r.id.bank = "my Pack"; }, 18, 'A', "Pack my Pack for file ", true, false},
        {"bank with underscore", [](Record r) { r.id.bank = "My_Pack"; }, 6, 'A', "My_Pack", false, false},
        {"forbidden word", [](Record r) { r.id.name = "Good DEMO"; }, 29, 'A', "Good DEMO", false, false},
        {"bank of 25 characters", [](Record r) { r.id.bank = "Twenty Five Characters Ab"; }, 21, 'A',
         "24 characters max for instrument " + shortName, false, false},
        {"open parenthesis and blank", [](Record r) { r.id.name = "Good ( Name"; }, 2, 'A', "", true, false},
        {"blank and closing parenthesis", [](Record r) { r.id.name = "Good Name )"; }, 3, 'A', "", true, false},
        {"underscore in the name", [](Record r) { r.id.name = "Good_Name"; }, 4, 'A', "", true, false},
        {"name word in lower case", [](Record r) { r.id.name = "Good name"; }, 5, 'A', "", true, false},
        {"macro minimum", [&](Record r) {
             map(r, "Macro1_Mapped3", 7);
             // 1.5 lies above the upper end of 1, and the message prints it with six decimals as
             // "1.500000". The number 3 in the key ties the bound to the slot mapped just before.
             r.parameters["Macro1_MinValue3"] = 1.5f;
         },
         12, 'B', "Macro1_MinValue3 1.500000 in ", true, false},
        {"host part switched off", [](Record r) {
             r.id.instrumentId = 60;
             // A value of 0.5 already counts as not being on, and the finding names the part by
             // the number in the key.
             r.parameters["Part1_OnOff"] = 0.5f;
         },
         14, 'A', "Part 1 should be ON in ", true, false},
        {"host mapping", [&](Record r) {
             r.id.instrumentId = 60;
             map(r, "Macro2_Mapped5", 9);
         },
         13, 'A', "Macro2_Mapped5 mapped in ", true, false},
        {"hardware mappings changed", [](Record r) { r.parameters["HardwareMappingChanged"] = 1.0f; }, 16, 'A',
         "PXN mappings changed in preset ", true, false},
    };
    for (const Case& c : cases) {
        PresetData record = mRecord;
        c.change(record);
        Validate(record);
        // The path is built from the changed record, because the rules report the name and bank
        // they were given. With the bank "my Pack" the expected text is "Pack my Pack for file "
        // followed by a path that has "my Pack" in it.
        const std::string expected = c.message + (c.withPath ? PathOf(record) : std::string());
        const auto messages = Messages(c.report == 'A' ? mA : mB, c.kind);
        // Looks for the message among those of its kind instead of demanding it alone, since one
        // change can break several rules. Renaming the record to "Default" gives kinds 22, 11 and
        // 10, which three rows check one by one.
        EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end())
            << c.what << ": no kind " << c.kind << " \"" << expected << "\"";
        EXPECT_EQ(mCritical, c.critical) << c.what;
    }
}

TEST_F(PresetMetadataValidatorTest, EdgesOfTheRules)
{
    // A replaced instrument is not checked at all.
    PresetData record = mRecord;
    // Takes the first id of the table of replaced instruments, so that table must not be empty.
    record.id.instrumentId = InstrumentCatalogue::ReplacedIds().begin()->first;
    // For an ordinary instrument this gives a critical finding of kind 8. Here it must give none,
    // which shows that the check stops at the replaced id.
    record.id.isFactory = false;
    Validate(record);
    EXPECT_EQ(EntryCount(mA) + EntryCount(mB), 0u);

    // A template "Default" without characteristics: no characteristic entry;
    // with values, one per type that has them and never the missing one.
    record = mRecord;
    record.id.name = "Default";
    record.id.type = "Template";
    record.id.subtype.clear();
    record.id.characteristics = {{"Styles", {}}};
    Validate(record);
    EXPECT_TRUE(Messages(mA, 10).empty());
    EXPECT_TRUE(Messages(mB, 10).empty());
    // Two of the three types have values, so two entries are expected; "Moods" is empty and adds
    // none. The finding about missing characteristics in report B stays away as well.
    record.id.characteristics = {{"Styles", {"Dark"}}, {"Genres", {"Pop"}}, {"Moods", {}}};
    Validate(record);
    EXPECT_EQ(Messages(mA, 10).size(), 2u);
    EXPECT_TRUE(Messages(mB, 10).empty());

    // Comments: 1 character only kind 20; 19 characters only kind 19; 20 none.
    const struct {
        const char* comment;
        std::vector<int> kinds;
    } comments[] = {{"X", {20}}, {"Nineteen character.", {19}}, {"Twenty characters!!!", {}}};
    for (const auto& c : comments) {
        record = mRecord;
        record.id.comment = c.comment;
        Validate(record);
        std::vector<int> kinds;
        for (const auto& [kind, entries] : mB.Entries())
            kinds.push_back(kind);
        // Compares all kinds in report B, so a further finding would fail too. "X" has no final
        // mark, yet gives kind 20 alone: a comment that is too short is not put through the later
        // comment rules.
        EXPECT_EQ(kinds, c.kinds) << c.comment;
    }

    // Capital rules: stop words and lead characters pass; parenthesised capitals pass.
    const struct {
        const char* bank;
        const char* name;
        bool bankFinding;
        // The long name gathers words that pass without a leading capital: "wSynth", "dB", "d'Or",
        // "'80", "3rd" and a quoted word. "(big)" passes while a bare "big" does not, so the
        // parenthesis makes the difference. In "pads Gold" the first word is reported.
        bool nameFinding;
    } words[] = {{"Pads of Gold", "Pad of the Night", false, false},
                 {"pads Gold", "wSynth dB d'Or '80 (Big) 3rd \"quoted\"", true, false},
                 {"Pads", "(big)", false, false},
                 {"Pads", "big", false, true}};
    for (const auto& w : words) {
        record = mRecord;
        record.id.bank = w.bank;
        record.id.name = w.name;
        Validate(record);
        EXPECT_EQ(Messages(mA, 18).size(), w.bankFinding ? 1u : 0u) << w.bank;
        EXPECT_EQ(Messages(mA, 5).size(), w.nameFinding ? 1u : 0u) << w.name;
    }

    // Macro bounds: within 1e-5 of an end passes; 1.01 reads with six decimals.
    record = mRecord;
    record.textParameters["Macro4_Mapped36"] = Ondrel::MacroDestinations::IdBytes(1);
    // About 0.000001 above 1 and so within the tolerance. The maximum of 1.01 is outside it, and
    // the comparison with a list of one message shows that the minimum was let through.
    record.parameters["Macro4_MinValue36"] = 1.000001f;
    record.parameters["Macro4_MaxValue36"] = 1.01f;
    Validate(record);
    EXPECT_EQ(Messages(mB, 12), std::vector<std::string>{"Macro4_MaxValue36 1.010000 in " + PathOf(record)});

    // Exempt names and the older pack names of their instruments.
    record = mRecord;
    record.id.name = "Demolition";
    Validate(record);
    EXPECT_TRUE(Messages(mA, 29).empty());
    record = mRecord;
    record.id.instrumentId = 22;
    // "Old Pack" is missing from the accepted packs and passes because the configuration lists it
    // for instrument 22.
    record.id.bank = "Old Pack";
    Validate(record);
    EXPECT_TRUE(Messages(mA, 25).empty());
    record.id.bank = "Unknown Pack";
    Validate(record);
    EXPECT_EQ(Messages(mA, 25).size(), 1u);
    // For instrument 5 the same kind of finding sets the flag, as the row "bank not accepted" of
    // the rule table shows.
    EXPECT_FALSE(mCritical); // a miss of these instruments is not critical
}

TEST_F(PresetMetadataValidatorTest, NamesAndFileNames)
{
    const std::string fullName = InstrumentCatalogue::GetFullName(5, true);
    // The preset name and the name of its file are checked separately: a bad character gives kind
    // 30 both times, with "[PDATA]" for the name in the record and "[DISK]" for the file. The
    // bytes C3 A9 are an accented letter in UTF-8. A name of 33 characters is one over the limit.
    const struct {
        std::string name;
        std::string fileName;
        int kind;
        std::string message;
    } cases[] = {
        {std::string(33, 'N'), "ok", 32, std::string(33, 'N') + " (32 characters max for instrument " + fullName + ")"},
        {"Caf\xC3\xA9", "ok", 30, "Caf\xC3\xA9 - [PDATA]"},
        {"Fine", "Fine*", 30, "Fine* - [DISK]"},
        {"Trailing ", "ok", 31, Ondrel::GetNameErrorMessage("", Ondrel::kNameBlankAtEnd)},
    };
    for (const auto& c : cases) {
        PresetData record = mRecord;
        record.id.name = c.name;
        PresetValidationReport report("A");
        PresetMetadataValidator::ValidatePresetName(record, report, c.fileName, true);
        EXPECT_EQ(Messages(report, c.kind), std::vector<std::string>{c.message}) << c.name;
    }
    PresetData record = mRecord;
    record.id.name = std::string(33, 'N');
    PresetValidationReport report("A");
    // With false as the last argument the same name of 33 characters gives no finding at all,
    // whereas true gave kind 32 above.
    PresetMetadataValidator::ValidatePresetName(record, report, "ok", false);
    EXPECT_EQ(EntryCount(report), 0u);
}

TEST_F(PresetMetadataValidatorTest, MisspeltWordsOfTheCommentAreListedWithSuggestions)
{
    // Without arguments the checker loads the system's dictionary. The ASSERT below ends the test
    // on a machine that has none, since no word could be judged there.
    const Ondrel::PresetSpellChecker speller;
    ASSERT_TRUE(speller.IsLoaded());
    PresetData record = mRecord;
    // Parentheses, quotes, the comma and the full stop have to be taken off the words, and the
    // slash has to split "sounds/wurds" in two. Otherwise correct words such as "warm" would be
    // listed and the count of two would not hold.
    record.id.comment = "A (warm) \"pad\" with mispelled sounds/wurds, layered and evolving.";
    PresetValidationReport report("B");
    PresetMetadataValidator::SpellCheckPresetComment(report, record, speller);
    const auto messages = Messages(report, 44);
    ASSERT_EQ(messages.size(), 2u);
    // rfind with position 0 tests for a prefix. The suggestions and their order come from the
    // dictionary, so the test asks for "misspelled" to be among them and not for the whole line.
    EXPECT_EQ(messages[0].rfind("Good Name: mispelled -> (", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("misspelled"), std::string::npos);
    EXPECT_EQ(messages[1].rfind("Good Name: wurds", 0), 0u) << messages[1];

    // For these two instruments the comment is not spell checked: the text that gave two findings
    // above gives none.
    for (const int skipped : {16, 18}) {
        record.id.instrumentId = skipped;
        PresetValidationReport none("B");
        PresetMetadataValidator::SpellCheckPresetComment(none, record, speller);
        EXPECT_EQ(EntryCount(none), 0u) << skipped;
    }
    // Dictionary files that cannot be found do not make the constructor throw; the caller has to
    // ask IsLoaded.
    EXPECT_FALSE(Ondrel::PresetSpellChecker("/nowhere.aff", "/nowhere.dic").IsLoaded());
}

TEST_F(PresetMetadataValidatorTest, TheArchiveHeaderGivesTheStoredClassVersion)
{
    TemporaryFolder folder;
    const std::string own = folder.Path() + "/own";
    ASSERT_TRUE(PresetData::WritePresetFile(own, mRecord));
    PresetValidationReport report("files");
    EXPECT_EQ(PresetMetadataValidator::ReadArchiveVersion(report, own), 7);
    EXPECT_EQ(EntryCount(report), 0u);

    const std::string boost = folder.Path() + "/boost";
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the next line reads it.
    std::ofstream(boost) << "22 serialization::archive 12 0 0 0 0 7 0\n";
    PresetMetadataValidator::ReadArchiveVersion(report, boost);
    // The finding quotes the path and the first five fields of the header: of "22
    // serialization::archive 12 0 0 0 0 7 0" it keeps the part up to "12 0 0".
    EXPECT_EQ(Messages(report, 38), std::vector<std::string>{boost + " : 22 serialization::archive 12 0 0"});

    const std::string missing = folder.Path() + "/missing";
    // A file that cannot be opened gives -1 and kind 34 with the bare path. The report still holds
    // the finding of the previous file, which is why each check asks for its own kind.
    EXPECT_EQ(PresetMetadataValidator::ReadArchiveVersion(report, missing), -1);
    EXPECT_EQ(Messages(report, 34), std::vector<std::string>{missing});
}

TEST_F(PresetMetadataValidatorTest, ProductRulesAddLoggedLinesOfKindSeventeen)
{
    // Has to exist before the lines are added, because it records what is logged during its
    // lifetime.
    ParamsLogRecorder log({"common"});
    PresetValidationReport report("A");
    report.AddLine(mRecord, "Velocity curve is flat");
    // A failed line goes to kind 17 like an ordinary one and is told apart by " (failed). " where
    // the other has " - ". The final full stop is added by the report, not passed in.
    report.AddFailedLine(mRecord, "Cannot read the curve");
    const std::string instrument = "[" + InstrumentCatalogue::GetName(5) + "] Good Name";
    EXPECT_EQ(Messages(report, 17), (std::vector<std::string>{instrument + " - Velocity curve is flat.",
                                                              instrument + " (failed). Cannot read the curve."}));
    EXPECT_EQ(log.Count(instrument + " - Velocity curve is flat."), 1u);
    EXPECT_EQ(report.Entries().at(17)[0].record.id.name, "Good Name");
    EXPECT_EQ(PresetMetadataValidator::GetTextParameterAsCString(mRecord, "absent"), "");
    // The length of 7 keeps the zero byte and "def" in the string; built from the literal alone it
    // would end after "abc". The function must cut at that zero, as C code reading the text would.
    mRecord.textParameters["text"] = std::string("abc\0def", 7);
    EXPECT_EQ(PresetMetadataValidator::GetTextParameterAsCString(mRecord, "text"), "abc");
}

} // namespace
