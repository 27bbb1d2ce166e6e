// The engine library handed the host's huge-page arena through its optional
// entry: its processors' long-lived blocks then lie in the host's chunks.
#include "IProcessorFactory.h"
#include "memory/HugePageArena.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include "BuildTreePath.h"

using namespace Ondrel::Processor;
using Ondrel::HugePageArena;
using Ondrel::HugePageArenaLink;

namespace {

// Chunks that are always granted, so that the blocks' place does not hang on the system's settings.
void* GrantedMap(size_t bytes) { return HugePageArena::SystemPages().map(bytes); }
void GrantedUnmap(void* chunk, size_t bytes) { HugePageArena::SystemPages().unmap(chunk, bytes); }
bool GrantedAdvise(void*, size_t) { return true; }
HugePageArena::Pages Granted() { return {GrantedMap, GrantedUnmap, GrantedAdvise}; }

// A copy of the engine library of its own, loaded fresh: no other test has used its arena.
class FreshEngineLibrary : public testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so it must cope with a
    // fixture that is only partly set up.
    void SetUp() override
    {
        // A writable array, since mkdtemp puts the name it chose over the Xs in place.
        char folder[] = "/tmp/orvex-engine-arena-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
        // The loader hands back the library already loaded when asked for the same file again. A
        // copy is a different file, so it gets static state of its own, and each test starts with
        // an engine that has no arena yet.
        const std::filesystem::path copy = mFolder / "libOrvexProcessor.so";
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_PROCESSOR_LIBRARY), copy);
        mHandle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mHandle, nullptr) << dlerror();
        mShare = reinterpret_cast<ShareHugePageArenaFunction>(dlsym(mHandle, kShareHugePageArenaSymbol));
        ASSERT_NE(mShare, nullptr);
        auto entry = reinterpret_cast<GetProcessorFactoryFunction>(dlsym(mHandle, kProcessorFactorySymbol));
        ASSERT_NE(entry, nullptr);
        mFactory.reset(entry());
        ASSERT_NE(mFactory, nullptr);
    }
    void TearDown() override
    {
        // The factory's code, its destructor included, lies in the library, so it has to go before
        // dlclose unmaps it. Processors are locals of the test body and are gone by now.
        mFactory.reset();
        if (mHandle != nullptr)
            dlclose(mHandle);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // Returns a value, so it can't use ASSERT, which returns void: a null processor is reported by
    // EXPECT and the Initialize call is skipped.
    std::unique_ptr<IProcessor> Create()
    {
        std::unique_ptr<IProcessor> processor(mFactory->CreateProcessor());
        EXPECT_NE(processor, nullptr);
        if (processor) {
            EXPECT_TRUE(static_cast<IProcessor_V9*>(processor.get())->Initialize(nullptr));
        }
        return processor;
    }

    std::filesystem::path mFolder;
    void* mHandle = nullptr;
    ShareHugePageArenaFunction mShare = nullptr;
    std::unique_ptr<IProcessorFactory> mFactory;
};

TEST_F(FreshEngineLibrary, ProcessorsMadeAfterTheArenaWasHandedOverLieInItsChunks)
{
    // Both arenas are declared before the processors, so they are destroyed after them, even if
    // the test leaves early.
    HugePageArena arena(8, Granted());
    HugePageArena another(8, Granted());
    HugePageArenaLink link = arena.Link();
    // Tried before the valid link: the refusal then comes from the layout number, not from an
    // arena already accepted.
    HugePageArenaLink otherLayout = link;
    ++otherLayout.layout;
    EXPECT_FALSE(mShare(nullptr));
    EXPECT_FALSE(mShare(&otherLayout));
    EXPECT_TRUE(mShare(&link));
    EXPECT_TRUE(mShare(&link)) << "a second instance of the host hands the same arena";
    const HugePageArenaLink anotherLink = another.Link();
    EXPECT_FALSE(mShare(&anotherLink));

    std::unique_ptr<IProcessor> first = Create();
    std::unique_ptr<IProcessor> second = Create();
    EXPECT_TRUE(arena.InChunk(first.get()));
    EXPECT_TRUE(arena.InChunk(second.get()));
    EXPECT_GE(arena.GetCounts().arenaBlocks, 2u);
    EXPECT_EQ(another.GetCounts().arenaBlocks, 0u);
    // The counts can fall to zero only once both processors are destroyed; zero chunks shows that
    // emptied ones are not kept.
    first.reset();
    second.reset();
    EXPECT_EQ(arena.GetCounts().arenaBlocks, 0u) << "the engine gives every block back";
    EXPECT_EQ(arena.GetCounts().chunks, 0u);
}

TEST_F(FreshEngineLibrary, AnEngineThatMadeAProcessorAlreadyKeepsItsOwnArena)
{
    // Made before the link is offered, and still alive when it is refused.
    std::unique_ptr<IProcessor> before = Create();
    HugePageArena arena(8, Granted());
    const HugePageArenaLink link = arena.Link();
    EXPECT_FALSE(mShare(&link));
    std::unique_ptr<IProcessor> after = Create();
    EXPECT_FALSE(arena.InChunk(after.get()));
    // The counts are unsigned, so a zero sum means that both are zero: the engine asked this arena
    // for nothing.
    EXPECT_EQ(arena.GetCounts().arenaBlocks + arena.GetCounts().heapBlocks, 0u);
}

} // namespace
