#include "ContentLoaderTestSupport.h"
#include "Midi/ControllerDefinitionReader.h"
#include "../../../basictools/tests/HostileFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::ControllerDefinitionReader;
using Ondrel::WrapperLib::ControllerParamInfo;

// Four includes of 90,000 different names each, within the bounds of a file and of the tree:
// listing them looked each name up in the names so far, and did not end in minutes.
TEST(ControllerNameList, ManyNamesInTheIncludesAreListedOnceEachWithoutAQuadraticStep)
{
    ContentTest::TempFolder folder;
    constexpr int kFiles = 4;
    constexpr int kNamesPerFile = 90000;
    std::string includes;
    for (int file = 0; file < kFiles; ++file) {
        std::string body = "<rootnode>";
        for (int name = 0; name < kNamesPerFile; ++name)
            body += "<controller name=\"f" + std::to_string(file) + "n" + std::to_string(name) + "\"/>";
        // Every file repeats the first name of the main file: listed once.
        body += "<controller name=\"main\"/></rootnode>";
        ASSERT_LT(body.size(), ControllerDefinitionReader::kMaxFileBytes);
        const std::string name = "part" + std::to_string(file) + ".xml";
        folder.Write("controllers/" + name, body);
        includes += "<include controllers=\"" + name + "\"/>";
    }
    const std::string main = folder.Write("controllers/main.xml", "<rootnode><defaultcontroller name=\"main\"/>"
                                                                  "<controller name=\"main\"/>" + includes + "</rootnode>");
    ControllerParamInfo params;
    params.mIdOfName = [](const std::string&) { return -1; };
    params.mValueNameCount = [](int32_t) { return 0; };
    params.mRequiredItemCount = [](int32_t) { return -1; };
    const ControllerDefinitionReader reader(params, {});
    std::vector<std::string> names;
    ASSERT_TRUE(ReturnsWithin(2 * kHangBound, [&] { names = reader.ParseControllerNames(main, true); },
                              folder.Path()));
    ASSERT_EQ(names.size(), 2u + kFiles * kNamesPerFile);
    EXPECT_EQ(names[0], "main");
    EXPECT_EQ(names[1], "main");
    EXPECT_EQ(names[2], "f0n0");
    EXPECT_EQ(names.back(), "f3n89999");
}

} // namespace
