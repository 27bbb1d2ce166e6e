/*
 * Drives a plug-ins manager through loading, slot changes and its processor cache, using a stub
 * engine library whose calls and log lines can be counted. A test first registers engines with
 * AddEngine and only then loads, because the number of slots and factories is taken from the
 * descriptors present at that moment. Tests that expect loading to fail create the manager by hand
 * and check the false result themselves, while the others start from LoadedManager. Log counts add
 * up over a whole test, so a later expectation includes the lines of earlier steps.
 */
#include "PlugInsManagerFixture.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "memory/HugePageArena.h"

#include <gtest/gtest.h>

using namespace Ondrel::WrapperLib;

namespace {

class PlugInsManagerTest : public PlugInsManagerFixture {};

TEST_F(PlugInsManagerTest, SlotCountFollowsTheDescriptorCount)
{
    // One descriptor gives one slot, but two give three: the main engine's slot 0 and two part
    // slots, not one slot for each descriptor.
    AddEngine("main", true);
    PlugInsManager& one = LoadedManager();
    EXPECT_EQ(one.GetActiveSlots().size(), 1u);
    EXPECT_EQ(one.GetTransitionSlots().size(), 1u);
    EXPECT_EQ(one.GetPendingSlots().size(), 1u);
    EXPECT_EQ(one.GetActiveProcessorId(0), 0);
    ASSERT_NE(one.GetSlotHandler(0), nullptr);
    EXPECT_TRUE(one.GetSlotHandler(0)->IsInitialised());
    EXPECT_EQ(one.GetSlotHandler(0)->GetInstrumentId(), 5);

    AddEngine("second", false);
    PlugInsManager& two = LoadedManager();
    EXPECT_EQ(two.GetActiveSlots().size(), 3u);
    EXPECT_EQ(two.GetWriteTables().size(), 3u);
}

// The engine library is handed this module's arena once, right after loading; one without the
// entry (here the variant with a pre-processor) loads as before.
TEST_F(PlugInsManagerTest, TheEngineIsOfferedTheModulesHugePageArenaWhenItHasTheEntry)
{
    StubEngineControl& control = Control();
    AddEngine("main", true);
    AddEngine("second", false, StubEnginePath("OrvexStubEngineWithPre"));
    PlugInsManager& manager = LoadedManager();
    EXPECT_EQ(control.arenaOffers, 1);
    EXPECT_EQ(control.offeredArena, &Ondrel::HugePageArena::Shared());
    EXPECT_EQ(control.offeredLayout, Ondrel::HugePageArena::kLayoutVersion);
    EXPECT_NE(manager.GetSlotHandler(0), nullptr);
    EXPECT_EQ(manager.GetActiveSlots().size(), 3u);
}

TEST_F(PlugInsManagerTest, SecondLoadDoesNothing)
{
    // Comparing the handler's address before and after shows that a repeated load keeps the
    // existing processor. The repeated call still returns true, so a caller may ask for loading
    // more than once.
    AddEngine("main", true);
    PlugInsManager& manager = LoadedManager();
    PlugInHandler* first = manager.GetSlotHandler(0);
    EXPECT_TRUE(manager.LoadPlugInsFactories());
    EXPECT_EQ(mLog.CountContaining("Plugins already loaded, no need to reload"), 1u);
    EXPECT_EQ(manager.GetSlotHandler(0), first);
}

TEST_F(PlugInsManagerTest, MissingLibraryIsReportedAndTheOthersStillLoad)
{
    // False from loading means that at least one engine failed, not that nothing was loaded: the
    // factories count as loaded and slot 0 has its handler.
    AddEngine("main", true);
    AddEngine("lost", false, "./no/such/libEngine.so");
    mManager = std::make_unique<PlugInsManager>();
    ASSERT_TRUE(mManager->Init(mController.get(), nullptr));
    EXPECT_FALSE(mManager->LoadPlugInsFactories());
    EXPECT_EQ(mLog.CountContaining("unable to find lib: ./no/such/libEngine.so"), 1u);
    EXPECT_EQ(mLog.CountContaining("could not load the engine "), 1u);
    EXPECT_TRUE(mManager->AreFactoriesLoaded());
    EXPECT_NE(mManager->GetSlotHandler(0), nullptr);
}

TEST_F(PlugInsManagerTest, RefusedInitialisationIsReportedAndKeptInTheSlot)
{
    AddEngine("main", true);
    mControl->processor.initializeResult = false;
    mManager = std::make_unique<PlugInsManager>();
    ASSERT_TRUE(mManager->Init(mController.get(), nullptr));
    EXPECT_FALSE(mManager->LoadPlugInsFactories());
    EXPECT_EQ(mLog.CountContaining("could not init the engine Stub Engine"), 1u);
    // A handler in a slot does not prove that the engine can play. After a refusal the pointer is
    // set, so IsInitialised has to be asked as well.
    ASSERT_NE(mManager->GetSlotHandler(0), nullptr);
    EXPECT_FALSE(mManager->GetSlotHandler(0)->IsInitialised());
}

// An engine whose initialisation throws (duplicate parameter names) is
// reported like a refusal, on the calling thread and on the cache's pool.
TEST_F(PlugInsManagerTest, ThrowingInitialisationIsCaught)
{
    AddEngine("main", true);
    mControl->processor.parameterNames = {"Cutoff", "Cutoff"};
    mManager = std::make_unique<PlugInsManager>();
    ASSERT_TRUE(mManager->Init(mController.get(), nullptr));
    EXPECT_FALSE(mManager->LoadPlugInsFactories());
    EXPECT_EQ(mLog.CountContaining("could not init the engine Stub Engine"), 1u);

    // The load above has logged one failure already. Filling the cache must add exactly one more,
    // which is why 2 is expected below although a single instance is created here.
    mManager->SetCacheCapacity(4);
    mManager->GetCacheDemand()[0] = {2, 4};
    mManager->InitEngineCache();
    // The slot's failed processor counts as one instance: one more is made.
    EXPECT_EQ(mLog.CountContaining("could not init the engine Stub Engine"), 2u);
    EXPECT_EQ(mLog.CountContaining("Failed to create processor for main"), 1u);
    ASSERT_EQ(mManager->GetCache().Size(), 1u); // kept uninitialised, never played
    EXPECT_FALSE(mManager->GetCache().GetOrder()[0]->mHandler->IsInitialised());
}

TEST_F(PlugInsManagerTest, PuttingTheSameProcessorOnlySetsTheSlotUp)
{
    AddEngine("main", true);
    PlugInsManager& manager = LoadedManager();
    PluginSlot& slot = manager.GetActiveSlots()[0];
    PlugInHandler* handler = slot.mHandler.get();
    // The rate and block size are read before the put, so SetUpProcessing alone must bring them to
    // a slot that is already occupied. The put that follows must not create a second processor:
    // one "Create" call remains in the stub's record.
    manager.SetUpProcessing(48000.0f, 256u);
    EXPECT_EQ(slot.mSampleRate, 48000.0f);
    EXPECT_EQ(slot.mMaxBlockSize, 256u);
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(slot, 0, 5));
    EXPECT_EQ(slot.mHandler.get(), handler);
    EXPECT_EQ(CountCallsStartingWith("Create"), 1u);
}

TEST_F(PlugInsManagerTest, EmptyingASlotCachesTheMainProcessorAndTakesItBack)
{
    AddEngine("main", true);
    PlugInsManager& manager = LoadedManager();
    PluginSlot& slot = manager.GetActiveSlots()[0];
    PlugInHandler* handler = slot.mHandler.get();
    // Id -1 empties the slot. Ownership of the handler moves to the cache, and the pointer
    // comparison further down shows that the same object comes back instead of a new one.
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(slot, -1, 5));
    EXPECT_EQ(slot.mHandler, nullptr);
    EXPECT_EQ(slot.mProcessorId, -1);
    EXPECT_EQ(manager.GetCache().Size(), 1u); // the main processor is always cached

    // The rate changes while the processor waits in the cache, so the put must apply the current
    // rate, not the one the processor had when it left.
    manager.SetUpProcessing(48000.0f, std::nullopt);
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(slot, 0, 5));
    EXPECT_EQ(slot.mHandler.get(), handler);
    EXPECT_EQ(slot.mSampleRate, 48000.0f); // set up again when it entered the slot
    EXPECT_TRUE(manager.GetCache().Empty());
}

TEST_F(PlugInsManagerTest, UnknownProcessorIdIsRefused)
{
    AddEngine("main", true);
    PlugInsManager& manager = LoadedManager();
    PluginSlot slot;
    EXPECT_FALSE(manager.CreateProcessorInSlot(slot, 7, 5, false));
    EXPECT_EQ(mLog.CountContaining("invalid processorid 7 for mPlugInFactories"), 1u);
    // The refused id stays in the slot, so mProcessorId tells what was asked for and not that a
    // processor with that id is there.
    EXPECT_EQ(slot.mProcessorId, 7);
}

} // namespace
