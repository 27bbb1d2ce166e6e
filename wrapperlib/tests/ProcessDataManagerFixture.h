/*
 * Connects a process data manager to a fake controller and a stub engine handler, so that a test
 * can pass in a host block and look at the data prepared from it. Parameter descriptors live in a
 * process-wide singleton, which the constructor empties and refills and the destructor drops
 * again. SetUpBlock then carries the host's data through the manager into mData, using the one
 * handler made at construction.
 */
#pragma once

#include "HostProcessDataFakes.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "ParamsTestRecords.h"
#include "ProcessHostFakes.h"
#include "StubEngineFixture.h"

#include <memory>

// A process data manager set up with the fake controller, instrument 5 with
// the stub engine's four parameters bound to engine indices 0 to 3, and a
// handler on the stub engine.
class ProcessDataManagerFixture : public StubEngineFixture {
protected:
    static constexpr uint32_t kInstrument = 5;
    static constexpr uint32_t kMidiChannelId = 0x80000000u; // internal parameter 0 of part 0

    ProcessDataManagerFixture()
    {
        using namespace Ondrel::WrapperLib;
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("message", CLog::kDebug);
        // Drops records left by an earlier test. The loop below relies on an empty table: only
        // then does record n land at position n, where its binding is set.
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        mController = std::make_unique<FakeProcessHostController>(kInstrument);
        ParameterDescriptors& table = CSingleton<InstrumentParamDescArray>::GetInstance()->At(kInstrument);
        const char* names[] = {"Cutoff", "Resonance", "Mode", "Volume"};
        for (uint32_t index = 0; index < 4; ++index) {
            ParameterDescriptor record = ParamsTestRecords::Named(names[index]);
            record.mProcessorParamName = names[index];
            record.mProcessorInstance = 0;
            ParamsTestRecords::Append(table, std::move(record), false);
            table.SetDescriptorPlugInsBinding(index, std::nullopt, index);
        }
        ParameterDescriptor channel = ParamsTestRecords::Named("MIDI Channel");
        channel.mProcessorTarget = ProcessorTarget::kNotSent;
        ParamsTestRecords::Append(table, std::move(channel), true);
        // The key is (reserved index, part), so this 5 is an index and not kInstrument.
        mController->mReservedInternal[{5, 0}] = kMidiChannelId;
        mManager = std::make_unique<ProcessDataManager>();
        mManager->SetUp(mController.get(), nullptr);
        mHandler = &MakeHandler();
    }
    ~ProcessDataManagerFixture() override
    {
        // Done by hand because members are destroyed only after this body, which would leave the
        // manager alive past the descriptor table.
        mManager.reset();
        CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::DestroyInstance();
    }

    bool SetUpBlock(FakeHostBlock& host, uint32_t slot = 0, bool withParameters = true)
    {
        // Only the slot number varies here; the handler stays the same. The fake controller knows
        // an engine for slot 0 alone unless a test adds others.
        return mManager->SetUpOndrelProcessData(&host.data, mData, slot, mHandler, withParameters);
    }

    std::unique_ptr<FakeProcessHostController> mController;
    std::unique_ptr<Ondrel::WrapperLib::ProcessDataManager> mManager;
    Ondrel::WrapperLib::PlugInHandler* mHandler = nullptr;
    Ondrel::WrapperLib::ProcessDataWithBuffers mData;
};
