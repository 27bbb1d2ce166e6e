/*
 * Loads real libraries from the build tree and checks the object that owns the loader's handle:
 * lookups, failed loads, moving and release. Damaged copies of the probe library show that a file
 * is examined before it is loaded. The path search is tested apart from loading, and the engine
 * test exists only in builds that define its library.
 */
#include "files/DynamicLibrary.h"
#include "files/Resources.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#ifdef ORVEX_ENGINE_LIBRARY
#include "IProcessorFactory.h"
#endif

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <stdexcept>
#include "BuildTreePath.h"

namespace {

using AnswerFunction = int (*)();

TEST(DynamicLibraryTest, LoadsALibraryAndResolvesItsFunctions)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.IsLoaded());
    ASSERT_TRUE(library.LoadLib(OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY), false)) << library.GetLastError();
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_EQ(library.GetLastError(), "");

    // The lookup returns an untyped address, so the cast must match the library's real signature;
    // the compiler cannot check it.
    const auto answer = reinterpret_cast<AnswerFunction>(library.GetFunction("ProbeAnswer", true));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    EXPECT_EQ(library.GetFunction("NoSuchEntryPoint", true), nullptr);
    EXPECT_NE(library.GetLastError().find("NoSuchEntryPoint"), std::string::npos) << library.GetLastError();
    EXPECT_TRUE(library.IsLoaded()) << "a missing entry point leaves the library loaded";
    EXPECT_NE(library.GetFunction("ProbeAnswer", true), nullptr);
}

TEST(DynamicLibraryTest, FailedLoadLeavesNoHandle)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.LoadLib("/nonexistent/libnothing.so", false));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_NE(library.GetLastError().find("libnothing.so"), std::string::npos) << library.GetLastError();
    EXPECT_EQ(library.GetFunction("ProbeAnswer", true), nullptr);

    DynamicLibrary never; // destroying an object that loaded nothing does nothing

    // The same file loads when the second argument is false, so the request for a bundle is what
    // fails here.
    DynamicLibrary bundle;
    EXPECT_FALSE(bundle.LoadLib(OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY), true))
        << "bundles do not exist on this platform";
    EXPECT_FALSE(bundle.IsLoaded());
}

// A library file that is not whole never reaches the loader (which would end the process with
// SIGBUS on a truncated one): the refusal names the file and says why.
TEST(DynamicLibraryTest, ALibraryThatIsNotWholeIsRefusedBeforeTheLoaderMapsIt)
{
    TemporaryFolder folder;
    const std::string whole = TemporaryFolder::ReadFile(OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY));
    // The cases below change byte 18 and cut the file at 40 bytes and at its half; this makes sure
    // that those positions exist and that the cuts really shorten it.
    ASSERT_GT(whole.size(), 4096u);
    std::string foreign = whole;
    // The field is two bytes wide and 183 fits into the low one, which comes first in a
    // little-endian file. The length stays whole, so the machine is the only thing wrong.
    foreign[18] = static_cast<char>(183); // e_machine: AArch64
    // Three bytes that agree with the ELF magic so far count as truncated, while a wrong fourth
    // byte means another kind of file. The literals are split after \x7f because the E that
    // follows is a hex digit and would be read as part of the escape.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "is empty"},
        {"text", "#!/bin/sh\n", "is not a shared library"},
        {"magic", "\x7f" "ELG and more", "is not a shared library"},
        {"start", "\x7f" "EL", "is truncated"},
        {"header", whole.substr(0, 40), "is truncated"},
        {"half", whole.substr(0, whole.size() / 2), "is truncated"},
        {"foreign", foreign, "is built for another machine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.WriteFile(std::string("lib") + c.name + ".so", c.bytes);
        EXPECT_EQ(DynamicLibrary::ProblemOf(path), c.reason);
        DynamicLibrary library;
        EXPECT_FALSE(library.LoadLib(path.c_str(), false));
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_EQ(library.GetLastError(), path + " " + c.reason);
    }
    EXPECT_EQ(DynamicLibrary::ProblemOf(folder.Path() + "/libnone.so"), "is missing");
    EXPECT_EQ(DynamicLibrary::ProblemOf(folder.Path()), "is not a regular file");
    EXPECT_EQ(DynamicLibrary::ProblemOf(OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY)), "");
}

TEST(DynamicLibraryTest, LoadingAgainReleasesTheFirstHandle)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.LoadLib(OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY)));
    // The loader counts each successful open of a library. If this second load dropped the first
    // handle without closing it, the count would stay above zero and the last check of this test
    // would find the library still loaded.
    ASSERT_TRUE(library.LoadLib(OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY)));
    const auto answer = library.GetFunctionAs<AnswerFunction>("ProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    DynamicLibrary moved(std::move(library));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());

    // Once the last handle is gone the loader unloads the probe: no handle leaked.
    moved = DynamicLibrary();
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the question
    // itself does not load it. From here on the address in answer must not be called.
    EXPECT_EQ(dlopen(OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY), RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST(DynamicLibraryTest, MakeLibraryPathUsesTheLibraryFolderSearch)
{
    TemporaryFolder data;
    const ScopedEnvironment dataVariable("ORVEX_DATA_DIR", data.Path());
    // The variable is set first, then the instance is dropped, so the next use builds it anew with
    // this folder in force. The same call at the end keeps the folder from reaching later tests.
    CSingleton<Ondrel::Resources>::DestroyInstance();
    // An empty file is enough, since the search looks for the name and does not load the library.
    data.WriteFile("Ondrel/Shared/libsomething.so");

    EXPECT_EQ(DynamicLibrary::MakeLibraryPath("libsomething"), data.Path() + "/Ondrel/Shared/libsomething.so");
    try {
        DynamicLibrary::MakeLibraryPath("libsqlite");
        ADD_FAILURE() << "no folder holds libsqlite.so";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ERROR : unable to find libsqlite folder");
    }
    CSingleton<Ondrel::Resources>::DestroyInstance();
}

#ifdef ORVEX_ENGINE_LIBRARY
TEST(DynamicLibraryTest, LoadsTheEngineLibraryAndItsFactory)
{
    using Ondrel::Processor::GetProcessorFactoryFunction;
    DynamicLibrary engine;
    ASSERT_TRUE(engine.LoadLib(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY), false)) << engine.GetLastError();
    const auto getFactory = reinterpret_cast<GetProcessorFactoryFunction>(engine.GetFunction("GetProcessorFactory", true));
    ASSERT_NE(getFactory, nullptr) << engine.GetLastError();

    // The factory is declared after engine and so is destroyed before it, even when a failed
    // ASSERT leaves the test early; its destructor needs the library's code still loaded.
    std::unique_ptr<Ondrel::Processor::IProcessorFactory> factory(getFactory());
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetInterfaceVersion(), 9);
    EXPECT_STREQ(factory->VendorName(), "Ondrel");
    factory.reset(); // destroyed by the library's own code, before it is unloaded

    EXPECT_EQ(engine.GetFunction("GetPreProcessorFactory", true), nullptr);
    EXPECT_NE(engine.GetLastError().find("GetPreProcessorFactory"), std::string::npos) << engine.GetLastError();
}
#endif

} // namespace
