// The XML data loader as the controller builds it from the instrument's
// actions file: a selector's item names an algorithm file whose connections
// become the 48-bit matrix of a data parameter.
#include "ActionsTestSupport.h"

#include "Actions/XMLDataLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// A data parameter of six bytes beside the shared selectors.
constexpr char kMatrixParams[] = "<param name='X_MATRIX' datasize='6'/>";

// One algorithm file per item of T_SEL5 but the last, which names the file of item 0 too.
constexpr char kLoader[] = "<xml_data_loader src='T_SEL5' dest='X_MATRIX'><child path='alg0.xml'/>"
                           "<child path='alg1.xml'/><child path='alg2.xml'/><child path='alg3.xml'/>"
                           "<child path='alg4.xml'/></xml_data_loader>";

class XMLDataLoaderTest : public ControllerWithActions {
protected:
    void SetUp() override
    {
        WriteAlgorithm("alg0.xml", "<rootnode><dest id='0'><src id='1'/><src id='2'/></dest>"
                                   "<dest id='1'><src id='6'/></dest></rootnode>");
        WriteAlgorithm("alg1.xml", "<rootnode/>");
        WriteAlgorithm("alg2.xml", "<rootnode><dest id='7'><src id='6'/><src id='7'/></dest>"
                                   "<dest id='8'><src id='1'/></dest></rootnode>");
        WriteAlgorithm("alg3.xml", "<rootnode><dest id='x'><src id='1'/></dest></rootnode>");
        WriteAlgorithm("alg4.xml", "<rootnode><dest id='0'><src/></dest></rootnode>");
        mContents.AddInternalParams(kMatrixParams);
    }
    void WriteAlgorithm(const std::string& name, const std::string& body) const
    {
        std::ofstream(Path(name), std::ios::trunc) << "<?xml version=\"1.0\"?>\n" << body;
    }
    std::string Path(const std::string& name) const { return mContents.Folder() + "/" + name; }
    std::vector<uint8_t> Matrix()
    {
        const auto& value = ValueOf(IdOf("X_MATRIX"));
        const auto* bytes = static_cast<const uint8_t*>(value.GetData());
        return value.IsFloat() ? std::vector<uint8_t>{} : std::vector<uint8_t>(bytes, bytes + value.GetSize());
    }
    static float Item(int item) { return static_cast<float>(item) / 4.0f; }
    // Whether a line of category holds text (the log's lines name their category between bars).
    bool Logged(const std::string& category, const std::string& text) const
    {
        for (const std::string& line : mLog.Lines())
            if (line.find(text) != std::string::npos && line.find("| " + category + " ") != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(XMLDataLoaderTest, TheChosenFilesConnectionsBecomeTheMatrix)
{
    Start(kLoader);
    Set("T_SEL5", Item(1));
    EXPECT_EQ(Matrix(), std::vector<uint8_t>(6, 0)) << "an empty root";
    Set("T_SEL5", Item(0));
    EXPECT_EQ(Matrix(), (std::vector<uint8_t>{0x03, 0x08, 0, 0, 0, 0}));
    const auto writes = TakeWrites();
    EXPECT_EQ(writes.back(), "2 " + std::to_string(IdOf("X_MATRIX")) + " data");

    // The same value again reads nothing: a removed file is not missed.
    std::remove(Path("alg0.xml").c_str());
    Set("T_SEL5", Item(0));
    EXPECT_EQ(TakeWrites().size(), 1u);
    EXPECT_FALSE(mLog.Contains("[XML] Error on parse algorithm file"));
    Set("T_SEL5", Item(1));
    Set("T_SEL5", Item(0));
    EXPECT_TRUE(Logged("description", "[XML] Error on parse algorithm file " + Path("alg0.xml")));
    EXPECT_EQ(Matrix(), std::vector<uint8_t>(6, 0)) << "left as it was";
}

TEST_F(XMLDataLoaderTest, ProblemsOfTheFilesAreLoggedAndLeaveTheMatrix)
{
    Start(kLoader);
    // Bits past the matrix are reported and left out; dest 7 src 6 is the last bit.
    Set("T_SEL5", Item(2));
    EXPECT_EQ(Matrix(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x80}));
    EXPECT_TRUE(Logged("description", "[XMLDataLoader] connection outside the matrix: dest 7 src 7"));
    EXPECT_TRUE(Logged("description", "[XMLDataLoader] connection outside the matrix: dest 8 src 1"));

    TakeWrites();
    Set("T_SEL5", Item(3));
    EXPECT_TRUE(Logged("description", "[XML] Error on parse XML data file " + Path("alg3.xml") + " : stoi"));
    const size_t lines = mLog.Lines().size();
    Set("T_SEL5", Item(4));
    for (size_t i = lines; i < mLog.Lines().size(); ++i)
        EXPECT_EQ(mLog.Lines()[i].find("XML"), std::string::npos) << "a src without id logs nothing";
    EXPECT_EQ(TakeWrites().size(), 2u) << "and writes nothing";

    WriteAlgorithm("alg1.xml", "<other/>");
    Set("T_SEL5", Item(1));
    EXPECT_TRUE(Logged("midi", " Error on opening XML file : algorithm = " + Path("alg1.xml")));
    EXPECT_EQ(Matrix(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x80}));
}

// A source of no items passes the count check with no children: there is no file to read.
TEST_F(XMLDataLoaderTest, WithoutPathsASelectionDoesNothing)
{
    Start("");
    Ondrel::WrapperLib::XMLDataLoader loader(IdOf("T_SEL5"), IdOf("X_MATRIX"), {}, mController);
    TakeWrites();
    Set("T_SEL5", Item(2));
    EXPECT_EQ(TakeWrites().size(), 1u) << "the source's own change only";
    EXPECT_EQ(Matrix(), std::vector<uint8_t>(6, 0));
}

TEST_F(XMLDataLoaderTest, DescriptionErrors)
{
    Start("");
    struct Case {
        std::string actions;
        std::string error;
    };
    const Case cases[] = {
        {"<xml_data_loader src='T_SEL5' dest='X_MATRIX'><child path='alg0.xml'/><child path='none.xml'/>"
         "<child path='alg2.xml'/><child path='alg3.xml'/><child path='alg4.xml'/></xml_data_loader>",
         "[XMLDataLoader] Number of child:  4 != Numbers of param values: 5"},
        {"<xml_data_loader src='T_A' dest='X_MATRIX'/>", "[XMLDataLoader] SrcParam must be discrete: T_A"},
        {"<xml_data_loader src='T_SEL5' dest='X_MATRIX'><x/></xml_data_loader>", "[XMLDataLoader] Unknown node x"},
        {"<xml_data_loader dest='X_MATRIX'/>", "Attribute (src) required not defined"},
        {"<xml_data_loader src='T_SEL5'/>", "Attribute (dest) required not defined"},
        {"<xml_data_loader src='NONE' dest='X_MATRIX'/>", "[XMLDataLoader] param not found: NONE"},
        {"<xml_data_loader src='T_SEL5' dest='NONE'/>", "[XMLDataLoader] param not found: NONE"},
        {"<xml_data_loader src='T_SEL5' dest='X_MATRIX'><child/></xml_data_loader>",
         "Attribute (path) required not defined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAgain(c.actions), c.error) << c.actions;
}

} // namespace
