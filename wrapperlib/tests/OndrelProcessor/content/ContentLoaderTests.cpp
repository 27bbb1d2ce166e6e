/*
 * Feeds small XML documents to ContentLoader and checks three things after a read: the returned
 * code (1 for success, 2 for failure), the descriptor tables, and the recorded log. The tables are
 * process-wide singletons, so a test that needs a clean second read calls ResetTables and then
 * registers or places its descriptors again. LoadSharedXml keeps one result per path for the life
 * of the process, which is why repeated reads inside a test use different file names. The log is
 * not cleared between those reads, so its counts run over the whole test.
 */
#include "ContentLoaderReadFixture.h"
#include "ContentLoaderTestSupport.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "ParamsLogRecorder.h"
#include "files/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ContentTest;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::ParameterDescriptors;
using Ondrel::WrapperLib::ProcessorDescriptors;
using Ondrel::WrapperLib::ParamFlags::kIgnoreOnLoad;
using Ondrel::WrapperLib::ParamFlags::kSavedInPreset;
using Ondrel::WrapperLib::ParamFlags::kSavedInState;
using testing::HasSubstr;

namespace {

// The return code is 2 and nothing is parsed, yet the instrument's descriptors exist afterwards. A
// caller may therefore ask for them after this failure, whereas the next test shows the same call
// throwing when no read has taken place.
TEST_F(ContentLoaderTest, EmptyPathFailsBeforeReadingButCreatesTheDescriptors)
{
    // The read itself: the process keeps one result per key, so through LoadSharedXml the empty
    // key would answer whatever an earlier test's empty read stored.
    ContentLoader loader(kInstrument, true, {});
    EXPECT_EQ(loader.ReadContent("host"), 2u);
    EXPECT_EQ(mLog.CountContaining("[XML] File not initialized, unlock and exit."), 1u);
    EXPECT_EQ(mLog.CountContaining("Parsing processor contents file"), 0u);
    EXPECT_NO_THROW(loader.GetParameterDescriptors());
}

TEST_F(ContentLoaderTest, GetParameterDescriptorsThrowsBeforeAnyRead)
{
    // No test here reads or registers instrument 77, so there is no entry to find. The constructor
    // does not create one; that happens during the read.
    ContentLoader loader(77, false, {});
    EXPECT_THROW(loader.GetParameterDescriptors(), std::out_of_range);
}

// A version needs three parts split by two dots, each from 0 to 127. A negative part is refused
// with the same message as one that is too large, and 1.0 fails earlier for having a single dot.
TEST_F(ContentLoaderTest, VersionPartsMustStayBelow128)
{
    struct Case {
        const char* version;
        const char* error; // null: the read succeeds
    };
    const Case cases[] = {
        {"127.127.127", nullptr},
        {"128.0.0", "Version major should be inferior to 127"},
        {"1.128.0", "Version minor should be inferior to 127"},
        {"1.2.128", "Version bugfix should be inferior to 127"},
        {"-1.0.0", "Version major should be inferior to 127"},
        {"1.0", "Version without 2 . : 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Each case starts from empty tables, so the version read back can only come from that
        // case's own file.
        ResetTables();
        RegisterMainProcessor();
        // The file name is the same in each case, so a new folder is what gives it a new path.
        // With a repeated path LoadSharedXml would answer with the result of the first case and
        // never look at the new version.
        TempFolder folder;
        const std::string path =
            folder.Write("contents.xml", ContentsText(std::string("version=\"") + c.version + "\"", ""));
        ContentLoader loader(kInstrument, false, {});
        const unsigned result = loader.LoadSharedXml(path, "host");
        if (c.error == nullptr) {
            EXPECT_EQ(result, 1u);
            EXPECT_EQ(Descriptors().GetVersion(), (std::array<uint8_t, 3>{127, 127, 127}));
        } else {
            EXPECT_EQ(result, 2u);
            EXPECT_EQ(mLog.CountContaining("[XML] Error on parse file " + path + " : " + c.error), 1u) << mLog.All();
        }
    }
    // Five of the six cases fail, but four messages carry this text, as many as there are parts
    // out of range. The count covers the whole loop.
    EXPECT_EQ(mLog.CountContaining("(ReadContent:"), 4u);
}

TEST_F(ContentLoaderTest, RootSettingsAreStoredAndBooleansChecked)
{
    RegisterMainProcessor();
    // Each boolean is given the opposite of its default, so a setting that was ignored would show
    // up. The spellings 0, true and false are all accepted, and yes is refused further down.
    ASSERT_EQ(Read(ContentsText("version=\"1.2.3\" instrument_version_generated=\"1.2.3.4\" polyvane_params=\"0\" "
                                "allow-assignable-internal-param=\"true\" midi-assignable-by-default=\"false\"",
                                "")),
              1u);
    EXPECT_EQ(Descriptors().GetInstrumentVersionGenerated(), "1.2.3.4");
    EXPECT_EQ(mFlags, (std::vector<bool>{false, true, false}));

    // Without the reset, values left by the first read could pass for defaults.
    ResetTables();
    RegisterMainProcessor();
    ASSERT_EQ(Read(ContentsText("version=\"1.2.3\"", ""), false, "defaults.xml"), 1u);
    EXPECT_EQ(mFlags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Descriptors().GetInstrumentVersionGenerated(), "");

    EXPECT_EQ(Read(ContentsText("version=\"1.2.3\" polyvane_params=\"yes\"", ""), false, "bad.xml"), 2u);
    EXPECT_EQ(mLog.CountContaining("Invalid argument for attribute polyvane_params in node rootnode"), 1u);
}

// Host-visible parameters added after the first layout take the host ids after every reserved one, and
// only the ids the file states: a layout that would move them (and a host's saved ids) is refused.
TEST_F(ContentLoaderTest, AddedHostParametersFollowEveryReservedOneAtTheIdTheFileStates)
{
    RegisterMainProcessor();
    ASSERT_EQ(Read(ContentsText("version=\"1.0.0\"", ""), false, "plain.xml"), 1u);
    // A file with no parameters of its own leaves just the reserved ones in the list. Its size is
    // therefore the first id that an added parameter can take.
    const size_t first = Descriptors().GetVstDescriptors().size();
    ASSERT_GT(first, 0u);
    const std::string param = "<param name=\"Added\" display_name=\"Added\" automatable=\"0\" defaultvalnorm=\"0\"/>";
    struct Case {
        std::string attributes;
        unsigned result;
    };
    const std::string stated = std::to_string(first);
    int file = 0;
    // Were first 2100, the file stating 2100 would be accepted, while 2099, 2101 and a missing
    // attribute are refused. The id must match exactly; the loader does not correct it or fill it
    // in.
    for (const Case& c : {Case{"first_host_id=\"" + stated + "\"", 1u},
                          Case{"first_host_id=\"" + std::to_string(first - 1) + "\"", 2u},
                          Case{"first_host_id=\"" + std::to_string(first + 1) + "\"", 2u}, Case{"", 2u}}) {
        SCOPED_TRACE(c.attributes);
        ResetTables();
        RegisterMainProcessor();
        const std::string body = "<vst_added " + c.attributes + ">" + param + "</vst_added>";
        const std::string refusal = "parameters begin at host id " + stated;
        // Earlier refusals stay in the log, so the count before the read is the base and one more
        // is expected after it.
        const size_t refused = mLog.CountContaining(refusal);
        // The counter gives added1.xml to added4.xml, which keeps a case from receiving the stored
        // result of the one before.
        EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", body), false, "added" + std::to_string(++file) + ".xml"),
                  c.result);
        if (c.result == 1u) {
            EXPECT_EQ(Descriptors().FindParamId("Added"), static_cast<uint32_t>(first));
            EXPECT_EQ(Descriptors().GetReservedEnd(), first);
            EXPECT_EQ(Descriptors().GetVstDescriptors().size(), first + 1);
        } else {
            EXPECT_EQ(mLog.CountContaining(refusal), refused + 1) << mLog.All();
        }
    }
}

TEST_F(ContentLoaderTest, MissingRootnodeAndUnreadableFileFail)
{
    EXPECT_EQ(Read("<?xml version=\"1.0\"?><other version=\"1.0.0\"/>"), 2u);
    EXPECT_EQ(mLog.CountContaining("Node (rootnode) required not defined"), 1u);
    ContentLoader loader(kInstrument, false, {});
    // A file that cannot be read ends like a document without its root: same code, same message.
    // The count of that message thus goes from 1 to 2.
    EXPECT_EQ(loader.LoadSharedXml(mFolder.Path() + "/missing.xml", "host"), 2u);
    EXPECT_EQ(mLog.CountContaining("Node (rootnode) required not defined"), 2u);
}

TEST_F(ContentLoaderTest, SingleProcessorIsMainAndNamesTheLibraryWithThePlatformSuffix)
{
    // The read fails on the mandatory parameters, but by then the processor has been recorded and
    // stays recorded. That is why the checks below can look at the list in spite of code 2.
    ASSERT_EQ(Read(ContentsText("version=\"1.0.0\"",
                                "<processor instance=\"Orvex\" libname=\"OrvexProcessor\" libpath=\"engines\"/>"),
                   true),
              2u); // no mandatory parameters yet
    ASSERT_EQ(Processors().GetDescriptors().size(), 1u);
    const auto& processor = Processors().GetDescriptors()[0];
    EXPECT_EQ(processor.mInstanceName, "Orvex");
    EXPECT_EQ(processor.mLibPath, "engines/libOrvexProcessor.engine");
    // The element does not say that it is main. A lone processor becomes main by itself, unlike
    // the two in a later test.
    EXPECT_TRUE(processor.mIsMain);
    EXPECT_EQ(mMainProcessorName, "Orvex");
    EXPECT_EQ(mLog.CountContaining("Processor : id=Orvex, name=engines/libOrvexProcessor.engine"), 1u);
    EXPECT_EQ(mLog.CountContaining("Read Parameter XML contents.xml : "), 1u);
}

// The result is plain text joining: path, a slash, lib, the name, then the suffix. Nothing is
// tidied, so a trailing slash gives two slashes and a name that already starts with lib gets a
// second one.
TEST_F(ContentLoaderTest, LibraryPathIsComposedAsWritten)
{
    EXPECT_EQ(ContentLoader::MakeEngineLibraryPath("engines/", "libX"), "engines//liblibX.engine");
    EXPECT_EQ(ContentLoader::MakeEngineLibraryPath(".", "X"), "./libX.engine");
    // Two dots inside a folder name are ordinary characters. They are refused only as a whole path
    // part, as in the next test.
    EXPECT_EQ(ContentLoader::MakeEngineLibraryPath("a..b", "X"), "a..b/libX.engine");
}

TEST_F(ContentLoaderTest, LibraryPathMayNotLeaveTheResourceFolders)
{
    // The fourth pair hides the climb in the library name, so checking the path argument alone
    // would let it through.
    for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
             {"/usr/lib", "X"}, {"..", "X"}, {"engines/../..", "X"}, {"engines", "x/../../../evil"}, {"~", "X"}}) {
        SCOPED_TRACE(path + " " + name);
        EXPECT_THAT(MessageOf([&] { ContentLoader::MakeEngineLibraryPath(path, name); }),
                    HasSubstr("Engine library path must be relative to the resource folders: "));
    }
    // Through a read, the refusal comes back as code 2 and the processor is not added to the list.
    EXPECT_EQ(
        Read(ContentsText("version=\"1.0.0\"", "<processor instance=\"A\" libname=\"X\" libpath=\"/tmp\"/>"), true),
        2u);
    EXPECT_TRUE(Processors().GetDescriptors().empty());
}

TEST_F(ContentLoaderTest, LibraryFoundInTheResourceFoldersGetsItsFullPath)
{
    // The read only looks for the library and does not load it, so any text will do as content.
    const std::string library = mFolder.Write("engines/libOrvexProcessor.engine", "not really a library");
    CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mFolder.Path());
    Read(ContentsText("version=\"1.0.0\"",
                      "<processor instance=\"Orvex\" libname=\"OrvexProcessor\" libpath=\"engines\"/>"),
         true);
    // The resource folders are process-wide, and a folder left behind would turn the relative
    // library paths expected elsewhere into full ones. This comes before the ASSERT below, which
    // leaves the test at once when it fails.
    CSingleton<Ondrel::Resources>::DestroyInstance();
    ASSERT_EQ(Processors().GetDescriptors().size(), 1u);
    EXPECT_EQ(Processors().GetDescriptors()[0].mLibPath, library);
}

TEST_F(ContentLoaderTest, ProcessorErrors)
{
    // The two elements differ in library name, so the instance name alone decides what counts as a
    // duplicate.
    EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", "<processor instance=\"A\" libname=\"X\" libpath=\"e\"/>"
                                                     "<processor instance=\"A\" libname=\"Y\" libpath=\"e\"/>"),
                   true),
              2u);
    EXPECT_EQ(mLog.CountContaining("Duplicate processor name A"), 1u);

    EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", "<processor instance=\"B\" libpath=\"e\"/>"), true, "b.xml"), 2u);
    EXPECT_EQ(mLog.CountContaining("Attribute (libname) required not defined"), 1u);

    // The processor list refuses an empty instance name: logged, and the read goes on.
    Read(ContentsText("version=\"1.0.0\"", "<processor instance=\"\" libname=\"X\" libpath=\"e\"/>"), true, "c.xml");
    // The text is matched across the line break, so the refusal must be followed directly by the
    // empty instance name.
    EXPECT_EQ(mLog.CountContaining("processor descriptor could not be added\n[LOG] ## instance_name = \n"), 1u);
    EXPECT_EQ(mLog.CountContaining("Processor : id=, name=e/libX.engine"), 1u);
}

TEST_F(ContentLoaderTest, TwoProcessorsWithoutMainLeaveTheMainNameEmpty)
{
    Read(ContentsText("version=\"1.0.0\"", "<processor instance=\"A\" libname=\"X\" libpath=\"e\"/>"
                                           "<processor instance=\"B\" libname=\"Y\" libpath=\"e\"/>"),
         true);
    // Both processors are kept, but with more than one the loader does not choose a main. It logs
    // that none was found and leaves the name empty.
    ASSERT_EQ(Processors().GetDescriptors().size(), 2u);
    EXPECT_FALSE(Processors().GetDescriptors()[0].mIsMain);
    EXPECT_FALSE(Processors().GetDescriptors()[1].mIsMain);
    EXPECT_EQ(mLog.CountContaining("ProcessorDescriptors: main processor not found."), 1u);
    EXPECT_EQ(mMainProcessorName, "");
}

TEST_F(ContentLoaderTest, ForeignInstrumentIgnoresProcessorsAndTakesTheRegisteredMain)
{
    // Registered before the read, which leaves the second argument of Read at its default, unlike
    // the tests that record processors. Neither A nor B joins the list, and the main name comes
    // from this entry.
    CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor("e/libMain.so", "Main", true);
    EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", "<processor instance=\"A\" libname=\"X\" libpath=\"e\"/>"
                                                     "<processor instance=\"B\" libname=\"Y\" libpath=\"e\"/>")),
              1u);
    EXPECT_EQ(Processors().GetDescriptors().size(), 1u);
    EXPECT_EQ(mMainProcessorName, "Main");
}

// The stored result belongs to the path and not to the loader object, so a second loader gets the
// first one's code without parsing again.
TEST_F(ContentLoaderTest, AFileIsParsedOncePerProcess)
{
    RegisterMainProcessor();
    const std::string path = mFolder.Write("once.xml", ContentsText("version=\"1.0.0\"", ""));
    ContentLoader first(kInstrument, false, {});
    ContentLoader second(kInstrument, false, {});
    EXPECT_EQ(first.LoadSharedXml(path, "host"), 1u);
    EXPECT_EQ(second.LoadSharedXml(path, "host"), 1u);
    EXPECT_EQ(mLog.CountContaining("Parsing processor contents file " + path), 1u);

    const std::string bad = mFolder.Write("bad.xml", ContentsText("version=\"1.0\"", ""));
    EXPECT_EQ(first.LoadSharedXml(bad, "host"), 2u);
    mFolder.Write("bad.xml", ContentsText("version=\"1.0.0\"", "")); // a failure is final
    EXPECT_EQ(second.LoadSharedXml(bad, "host"), 2u);
    EXPECT_EQ(mLog.CountContaining("Parsing processor contents file " + bad), 1u);
}

TEST_F(ContentLoaderTest, UnsupportedConstantFailsTheRead)
{
    // Other tests here use double and xmlfile inside constants. A float is not skipped: it fails
    // the whole read and logs twice, once for the node and once for the section.
    EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", "<constants><float name=\"F\" value=\"1\"/></constants>")), 2u);
    EXPECT_EQ(mLog.CountContaining("[XML] Constants Node not supported in param xml: float title = F"), 1u);
    EXPECT_EQ(mLog.CountContaining("[Param XML] Couldn't parse constants node."), 1u);
}

TEST_F(ContentLoaderTest, ReadsItemListsAndMappingTablesOfTheRoot)
{
    RegisterMainProcessor();
    // The count nb names the constant N, which is 3, so starting from 1 the list becomes 1, 2, 3.
    ASSERT_EQ(Read(ContentsText("version=\"1.0.0\"", "<constants><double name=\"N\" value=\"3\"/></constants>"
                                                     "<item_list name=\"L\"><item from=\"1\" nb=\"N\"/></item_list>"
                                                     "<mapping-table name=\"T\" values=\"0, 5, 10\"/>")),
              1u);
    EXPECT_NE(Descriptors().FindCustomMapping("T"), nullptr);
    ASSERT_FALSE(Descriptors().GetItemLists().empty()); // the root's lists come before the parameters' own
    EXPECT_EQ(Descriptors().GetItemLists()[0]->mItemNames, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ContentLoaderTest, IncludedDocumentsLastForOneReadOnly)
{
    RegisterMainProcessor();
    mFolder.Write("params/consts.xml", R"(<r><constants><double name="N" value="3"/></constants></r>)");
    const std::string body = R"(<constants><xmlfile filename="params/consts.xml"/></constants>
                                <item_list name="L"><item from="1" nb="N"/></item_list>)";
    // The first version succeeds and the second fails for its missing dot. The included documents
    // must be dropped on both ways out.
    for (const char* version : {"1.0.0", "1.0"}) {
        SCOPED_TRACE(version);
        const std::string path = mFolder.Write(std::string("contents") + version + ".xml",
                                               ContentsText(std::string("version=\"") + version + "\"", body));
        ContentLoader loader(kInstrument, false, {});
        loader.LoadSharedXml(path, "host");
        EXPECT_TRUE(loader.GetPredefinedInfo().mIncludedDocuments.empty());
    }
    EXPECT_EQ(mLog.CountContaining("[XML] Error on parse file "), 1u);
    const auto& lists = Descriptors().GetItemLists();
    // The tables are not reset between the two reads, so a single match means that the failed one
    // added no list.
    EXPECT_EQ(std::count_if(lists.begin(), lists.end(),
                            [](const auto& list) {
                                return list->mItemNames == std::vector<std::string>{"1", "2", "3"};
                            }),
              1);
}

// Descriptors a test puts in place before the read, by name, in the VST list.
void AddVstNames(ParameterDescriptors& descriptors, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        ParameterDescriptor record;
        record.mName = name;
        // The next id is the current list size, so ids stay equal to positions and a second call
        // continues where the first stopped.
        descriptors.AddParameter(record, static_cast<uint32_t>(descriptors.GetVstDescriptors().size()));
    }
}

// Numbering starts at 1, so 128 names end in 1 to 128, not 0 to 127.
std::vector<std::string> NoteNames(const std::string& prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

TEST_F(ContentLoaderTest, MandatoryParametersOfTheMainInstrument)
{
    auto& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    // A read would create this entry itself, but the descriptors below go in before any read.
    table.AddInstrument(kInstrument);
    AddVstNames(Descriptors(), {"PresetLoading", "VST3_CtrlAllSoundsOff"});
    const std::string processor = "<processor instance=\"A\" libname=\"X\" libpath=\"e\"/>";
    EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", processor), true), 2u);
    EXPECT_EQ(mLog.CountContaining("[XML] Cannot find mandatory parameter VST3_CtrlAllNotesOff"), 1u);
    EXPECT_EQ(mLog.CountContaining("[XML] CheckOndrelMandatoryParameterDescriptors failed, exit." + mPath), 1u);

    ResetTables();
    // Fetched anew, since the reference taken above belongs to the table from before the reset.
    CSingleton<InstrumentParamDescArray>::GetInstance()->AddInstrument(kInstrument);
    AddVstNames(Descriptors(), {"PresetLoading", "VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"});
    EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", processor), true, "second.xml"), 1u);
    // The records were placed with just a name, so the read itself must leave these parameters out
    // of state and presets and ignored on load.
    for (const char* name : {"PresetLoading", "VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"}) {
        const uint64_t flags = Descriptors().GetDescriptor(*Descriptors().FindParamId(name)).mFlags;
        EXPECT_EQ(flags & (kSavedInState | kSavedInPreset), 0u) << name;
        EXPECT_NE(flags & kIgnoreOnLoad, 0u) << name;
    }
}

TEST_F(ContentLoaderTest, KeyboardNotesMustBeAFullRun)
{
    RegisterMainProcessor();
    CSingleton<InstrumentParamDescArray>::GetInstance()->AddInstrument(kInstrument);
    // In an empty list the notes take ids 0 to 127, the colours 128 to 254, and Other lands on
    // 255, where a 128th colour would have been.
    AddVstNames(Descriptors(), NoteNames("KeyboardNote", 128));
    AddVstNames(Descriptors(), NoteNames("NoteColor", 127));
    AddVstNames(Descriptors(), {"Other"});
    EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", "")), 2u);
    EXPECT_EQ(mLog.CountContaining("[XML] One parameter KeyboardNote is defined - 128 need to be defined"), 1u);

    ResetTables();
    RegisterMainProcessor();
    CSingleton<InstrumentParamDescArray>::GetInstance()->AddInstrument(kInstrument);
    // The notes alone, without any NoteColor, are accepted once all 128 are present.
    AddVstNames(Descriptors(), NoteNames("KeyboardNote", 128));
    EXPECT_EQ(Read(ContentsText("version=\"1.0.0\"", ""), false, "full.xml"), 1u);
}

} // namespace
