// The processor host playing macro automation of a fixture instrument: two macros
// (two mapping indices each by default, model "Stem") with amount and minimum
// parameters, a direct source Knob (model "Other"), and the engine parameters
// Cutoff, Resonance, Mode and Volume (and more when asked) of a no-op engine. The mapping manager reads the
// sources' values from engine value tables the host writes.
#pragma once

#include "HostProcessDataFakes.h"
#include "MappingTablesFixture.h"
#include "NoOpEngine.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "ParamsTestRecords.h"
#include "ProcessHostFakes.h"
#include "VST3/state/SlotValueArrays.h"

#include <memory>
#include <string>
#include <vector>

namespace MacroEvaluationTesting {

using namespace Ondrel::WrapperLib;

// A manager whose parameter values and stored destinations are the test's, and
// whose engine value tables are its own.
class EvaluatingMappingMgr : public MappingTablesTesting::StoredMappingMgr {
public:
    SlotValueArrays mTables;
    void Set(int32_t id, float value) { mValues[static_cast<uint32_t>(id)] = ParamValue::FromFloat(value); }

protected:
    const SlotValueArrays* EngineValueTables() const override { return &mTables; }
};

// The host's writes to the engine value tables land in the manager's tables.
class TablesController : public FakeProcessHostController {
public:
    explicit TablesController(SlotValueArrays& tables) : FakeProcessHostController(kInstrument), mTables(tables) {}
    void WriteSlotValue(uint32_t id, float value) override { mTables.Write(id, value); }

    static constexpr uint32_t kInstrument = 5;

private:
    SlotValueArrays& mTables;
};

class MacroEvaluationHost {
public:
    static constexpr uint32_t kInstrument = TablesController::kInstrument;

    explicit MacroEvaluationHost(std::size_t indicesPerMacro = 2, std::size_t engineParams = 4)
        : mPrevious(CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder()),
          mController(mMapping.mTables), mHandler("No-op", kInstrument, &mFactory, nullptr)
    {
        CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(mFolder.Path());
        mFolder.WriteFile("mapping.pref.xml", R"(<rootnode>
            <param name="Stem" dest_slot="any"><dest name="A"/></param>
            <param name="Other" dest_slot="current"><dest name="A"/></param></rootnode>)");
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        CSingleton<InstrumentParamDescArray>::GetInstance()->AddInstrument(kInstrument);
        const char* engineNames[] = {"Cutoff", "Resonance", "Mode", "Volume"};
        for (uint32_t index = 0; index < engineParams; ++index) {
            const std::string name = index < 4 ? engineNames[index] : "Engine" + std::to_string(index);
            ParameterDescriptor record = ParamsTestRecords::Named(name);
            record.mProcessorParamName = name;
            record.mProcessorInstance = 0;
            mEngine.push_back(static_cast<int32_t>(ParamsTestRecords::Append(Table(), std::move(record), false)));
            Table().SetDescriptorPlugInsBinding(index, std::nullopt, index);
        }
        Add("Macro Edited", 0, {}, 1, 2);
        mMacro1 = Add("Macro1", MappingFlags::kMappable, "Stem1", indicesPerMacro);
        mMacro2 = Add("Macro2", MappingFlags::kMappable, "Stem" + std::to_string(indicesPerMacro + 1), indicesPerMacro);
        for (std::size_t n = 1; n <= 2 * indicesPerMacro; ++n)
            mStem.push_back(Add("Stem" + std::to_string(n), MappingFlags::kIsMappingParam));
        mKnob = Add("Knob", MappingFlags::kMappable, "Other1", 1);
        mOther = Add("Other1", MappingFlags::kIsMappingParam);
        for (std::size_t n = 1; n <= 2 * indicesPerMacro; ++n) {
            mAmount.push_back(Add("Amount" + std::to_string(n), 0));
            mMin.push_back(Add("Min" + std::to_string(n), 0));
        }
        if (!mMapping.Init(nullptr, static_cast<int32_t>(kInstrument))
            || !mMapping.InitializeSlot(0, static_cast<int32_t>(kInstrument)))
            throw std::runtime_error("the fixture's mappings do not load");
        mMapping.ExchangeSlot(0);
        MappedParameterModel& stem = Stem();
        stem.mAmountParamIds = mAmount;
        stem.mMinValueParamIds = mMin;
        for (const int32_t id : mAmount)
            mMapping.Set(id, 1.0f);
        mController.mMapping = &mMapping;
        float rate = 48000.0f;
        if (!mHandler.Init(false) || !mHandler.SetUpProcessing(&rate))
            throw std::runtime_error("the no-op engine does not start");
        mHost.SetUp(&mController, nullptr);
        mHost.RefreshSlotParameters(0);
    }
    ~MacroEvaluationHost()
    {
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        if (!mPrevious.empty())
            CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(mPrevious);
    }
    MacroEvaluationHost(const MacroEvaluationHost&) = delete;
    MacroEvaluationHost& operator=(const MacroEvaluationHost&) = delete;

    static ParameterDescriptors& Table() { return CSingleton<InstrumentParamDescArray>::GetInstance()->At(kInstrument); }
    MappedParameterModel& Stem() { return mMapping.GetSlot(0).mModels.at("Stem"); }
    MappedParameterModel& Other() { return mMapping.GetSlot(0).mModels.at("Other"); }
    // Maps a position of model "Stem" (by default Macro1: 0 and 1, Macro2: 2 and 3) to destination (-1: unmaps).
    bool Map(std::size_t position, int32_t destination)
    {
        return mMapping.SetMappingDestination(static_cast<uint32_t>(mStem.at(position)), -1, destination, Stem(),
                                              position)
            .has_value();
    }
    bool MapKnob(int32_t destination)
    {
        return mMapping.SetMappingDestination(static_cast<uint32_t>(mOther), -1, destination, Other(), 0).has_value();
    }
    // One host block whose parameter changes hold the given points of id.
    bool Block(FakeHostBlock& block)
    {
        return mHost.SetUpOndrelProcessData(&block.data, mData, 0, &mHandler, true);
    }
    // The engine packets of an engine parameter in the last block.
    std::vector<ParameterPacket> PacketsOf(std::size_t engineIndex) const
    {
        std::vector<ParameterPacket> packets;
        for (uint32_t i = 0; i < mData.mParameterChanges.mCount; ++i)
            if (mData.mParameterChanges.mRecords[i].mParamKey == engineIndex)
                packets.push_back(mData.mParameterChanges.mRecords[i]);
        return packets;
    }

    // The process data of the last block.
    const ProcessDataWithBuffers& Data() const { return mData; }

    EvaluatingMappingMgr mMapping;
    std::vector<int32_t> mEngine, mStem, mAmount, mMin;
    int32_t mMacro1 = -1, mMacro2 = -1, mKnob = -1, mOther = -1;

private:
    static int32_t Add(const std::string& name, uint64_t mappingFlags, std::string mappingParam = {},
                       uint64_t nbMapping = 1, std::size_t items = 0)
    {
        ParameterDescriptor record = ParamsTestRecords::Named(name);
        record.mMappingFlags = mappingFlags;
        record.mMappingParamName = std::move(mappingParam);
        record.mNbMapping = nbMapping;
        // Handled by the mapping manager, never sent to the engine.
        record.mProcessorTarget = ProcessorTarget::kNotSent;
        if (items != 0) {
            record.mItemList = Table().NewItemList();
            record.mItemList->mItemNames.assign(items, "item");
        }
        return static_cast<int32_t>(ParamsTestRecords::Append(Table(), std::move(record), false));
    }

    TemporaryFolder mFolder;
    std::string mPrevious;
    TablesController mController;
    NoOpFactory mFactory;
    PlugInHandler mHandler;
    ProcessDataManager mHost;
    ProcessDataWithBuffers mData;
};

} // namespace MacroEvaluationTesting
