// A part's reload and the processor host: the processor put in for the part's
// instrument (the load's swap brings it in), taken out for an empty part, put
// in again when missing in engine-cache mode, and slot 0's processor put again
// in that mode.
#include "ControllerAudioTestSupport.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PluginSlot.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "VST3/controller/ControllerAudioPath.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::PluginSlot;

// Its full name is part of the engine library's path: the processor lookup finds the engine.
constexpr uint32_t kEnginePart = 44;

class ControllerSlotReloadEngine : public ControllerAudioFixture {
protected:
    void SetUp() override
    {
        mCatalogue.SetEntry(kEnginePart, {"OrvexProcessor", 1, "orvexprocessor", 1, "", ""});
        ControllerAudioFixture::SetUp();
        std::ofstream(mContents.Folder() + "/OrvexProcessor.xml")
            << "<?xml version=\"1.0\"?><rootnode version=\"1.0.0\"><vst><param name=\"Level\" defaultvalnorm=\"0.5\"/>"
               "</vst><internal><param name=\"Drive\" defaultvalnorm=\"0\"/></internal></rootnode>";
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kDebug);
    }
    Ondrel::WrapperLib::PlugInsManager& Manager() const { return *Controller()->GetAudioPath()->Manager(); }
    PluginSlot& Entry(uint32_t part) const { return Manager().GetPendingSlots().at(part); }
    // This instrument names one engine, so its processor host keeps one slot; with several
    // engines it keeps one per part (nothing is rendered here).
    void GiveThePartsEngineSlots() const
    {
        auto& manager = Manager();
        for (auto* slots : {&manager.GetActiveSlots(), &manager.GetTransitionSlots(), &manager.GetPendingSlots()})
            slots->resize(Ondrel::WrapperLib::PlugInsManager::kPartCount);
    }
    static int32_t MainProcessor()
    {
        return CSingleton<Ondrel::WrapperLib::ProcessorDescriptors>::GetInstance()->FindMainOrFallback().mId;
    }

    Ondrel::InstrumentCatalogueFixture mCatalogue;
};

TEST_F(ControllerSlotReloadEngine, APartGetsItsInstrumentsProcessorAndAnEmptyPartLosesIt)
{
    ASSERT_GE(MainProcessor(), 0);
    GiveThePartsEngineSlots();
    ASSERT_TRUE(Controller()->ReloadParameters(1, kEnginePart, 0));
    ASSERT_NE(Entry(1).mHandler, nullptr);
    EXPECT_EQ(Entry(1).mProcessorId, MainProcessor());
    EXPECT_TRUE(mLog.Contains("Preload engine OrvexProcessor"));
    const auto* handler = Entry(1).mHandler.get();

    // The same instrument: the processor stays as it is.
    ASSERT_TRUE(Controller()->ReloadParameters(1, kEnginePart, 0));
    EXPECT_EQ(Entry(1).mHandler.get(), handler);

    // Instrument 0: the processor is taken out.
    ASSERT_TRUE(Controller()->ReloadParameters(1, 0, 0));
    EXPECT_EQ(Entry(1).mHandler, nullptr);
    EXPECT_EQ(Entry(1).mProcessorId, -1);
}

TEST_F(ControllerSlotReloadEngine, InCacheModeAMissingProcessorIsPutInAndSlot0IsReloadedThroughItsProcessor)
{
    Manager().SetCacheCapacity(4);
    GiveThePartsEngineSlots();
    ASSERT_TRUE(Controller()->ReloadParameters(1, kEnginePart, 0));
    // The load's swap took the processor in: the entry is empty again.
    PluginSlot taken = std::move(Entry(1));
    Entry(1).Empty();
    ASSERT_TRUE(Controller()->ReloadParameters(1, kEnginePart, 0));
    EXPECT_NE(Entry(1).mHandler, nullptr) << "the missing processor is put in";
    EXPECT_TRUE(Controller()->GetSlot(0, 1).mInstrumentChanged) << "cache mode marks every reload";
    EXPECT_FALSE(Controller()->GetSlot(0, 1).mViewChanged);
    EXPECT_EQ(Controller()->GetSlotEngineId(1), kEnginePart);
    Manager().AddToCacheOrDestroy(taken);

    ASSERT_TRUE(Controller()->ReloadParameters(0, BaseController::kOwnInstrumentId, 0));
    ASSERT_NE(Entry(0).mHandler, nullptr);
    EXPECT_EQ(Entry(0).mProcessorId, MainProcessor());
    EXPECT_TRUE(Controller()->GetSlot(0, 0).mInstrumentChanged);
    EXPECT_EQ(Controller()->GetSlotEngineId(0), BaseController::kOwnInstrumentId);
}

TEST_F(ControllerSlotReloadEngine, OutsideCacheModeSlot0IsLeftAloneAndWithoutEngineSlotsAPartGetsNoProcessor)
{
    ASSERT_TRUE(Controller()->ReloadParameters(1, kEnginePart, 0));
    EXPECT_EQ(Controller()->GetSlotEngineId(1), kEnginePart);
    EXPECT_FALSE(mLog.Contains("Preload engine"));
    ASSERT_TRUE(Controller()->ReloadParameters(0, BaseController::kOwnInstrumentId, 0));
    EXPECT_EQ(Entry(0).mHandler, nullptr);
    EXPECT_FALSE(Controller()->GetSlot(0, 0).mInstrumentChanged);
}

} // namespace
