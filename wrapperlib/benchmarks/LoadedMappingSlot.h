// A manager whose slot 0 holds 8 macros of 16 mapping indices each (eight-point envelopes
// and every display parameter), every index mapped, over a fixture instrument that also
// has the reserved parameters the macro panel reads.
#pragma once

#include "Mapping/ParamMappingMgr.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "Preset/data/PresetData.h"
#include "files/Resources.h"

#include <string>
#include <vector>

namespace MappingBenchmarking {

using namespace Ondrel::WrapperLib;

constexpr uint32_t kBenchInstrument = 7;
constexpr int kMacros = 8;
constexpr int kIndices = 16;
constexpr std::size_t kPoints = 8;

// Parameter values in a table of their own, so that only the manager's work is measured.
class TableMappingMgr : public ParamMappingMgr {
public:
    // Both tables are indexed by parameter id and sized by LoadedSlot once all descriptors are
    // added. They do not grow on a write.
    std::vector<ParamValue> mValues;
    std::vector<int32_t> mStored;
    Ondrel::PresetData mPreset;

protected:
    int32_t ReadStoredDestination(int32_t modelParamId) const override
    {
        // The cast turns a negative id into a huge index, so one comparison rejects ids below zero
        // as well as those past the end. Both read as -1, the same value that LoadedSlot stores
        // for a parameter without a destination.
        return static_cast<std::size_t>(modelParamId) < mStored.size() ? mStored[modelParamId] : -1;
    }
    void WriteStoredDestination(int32_t modelParamId, int32_t stored) override
    {
        if (static_cast<std::size_t>(modelParamId) < mStored.size())
            mStored[static_cast<std::size_t>(modelParamId)] = stored;
    }
    const ParamValue* ReadParamValue(uint32_t id) const override
    {
        // The pointer leads into the vector, so it holds only until mValues is resized or
        // reassigned.
        return id < mValues.size() ? &mValues[id] : nullptr;
    }
    void WriteParamValue(int32_t, int32_t id, const ParamValue& value) override
    {
        if (static_cast<std::size_t>(id) < mValues.size())
            mValues[static_cast<std::size_t>(id)] = value;
    }
    const Ondrel::PresetData* CurrentPreset() const override { return &mPreset; }
    void MirrorSourceValue(int32_t, float) override {}
};

// The fixture instrument, its mapping file and a manager whose slot 0 is built from them.
class LoadedSlot {
public:
    // Sets up process-wide state, then the manager. The former resources folder is read in the
    // initialiser list, before the body replaces it, so that the destructor can put it back.
    LoadedSlot() : mPrevious(CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder())
    {
        CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(mFolder.Path());
        mFolder.WriteFile("mapping.pref.xml", "<rootnode></rootnode>");
        // Destroyed and made anew so that no parameters from earlier use remain. References into
        // the old table are invalid from here on, which also means that two LoadedSlot objects
        // cannot live side by side.
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        auto& array = *CSingleton<InstrumentParamDescArray>::GetInstance();
        array.AddInstrument(kBenchInstrument);
        ParameterDescriptors& descriptors = array.At(kBenchInstrument);
        uint32_t next = 0;
        // Registers one descriptor and returns its id. Ids count up from 0 in call order, so
        // moving a call changes the ids after it: "Macro Edited" is 0, the macros are 1 to 8 and
        // their mapping parameters 9 to 136.
        const auto add = [&](const std::string& name, uint64_t flags, uint64_t nbMapping = 1,
                             const std::string& mappingParam = {}, const std::string& owner = {},
                             std::size_t items = 0) {
            ParameterDescriptor record;
            record.mName = name;
            record.mMappingFlags = flags;
            record.mNbMapping = nbMapping;
            record.mMappingParamName = mappingParam;
            record.mMappableParamName = owner;
            if (items != 0) {
                record.mItemList = descriptors.NewItemList();
                record.mItemList->mItemNames.assign(items, "item");
            }
            descriptors.AddParameter(std::move(record), next);
            return static_cast<int32_t>(next++);
        };
        add("Macro Edited", 0, 1, {}, {}, kMacros);
        // A macro names its first mapping parameter and their number: Macro3 refers to
        // Macro3_Mapped1 with a count of 16. The next loop therefore has to number its names from
        // 1 as well.
        for (int m = 1; m <= kMacros; ++m)
            add("Macro" + std::to_string(m), MappingFlags::kMappable, kIndices,
                "Macro" + std::to_string(m) + "_Mapped1");
        // Ordered by macro, then by index: entry 17 is Macro2_Mapped2.
        std::vector<int32_t> modelParams;
        for (int m = 1; m <= kMacros; ++m)
            for (int j = 1; j <= kIndices; ++j)
                modelParams.push_back(add("Macro" + std::to_string(m) + "_Mapped" + std::to_string(j),
                                          MappingFlags::kIsMappingParam));
        for (int m = 1; m <= kMacros; ++m)
            for (int j = 0; j < kIndices; ++j) {
                const std::string owner = "Macro" + std::to_string(m);
                const std::string suffix = std::to_string(m) + "_" + std::to_string(j);
                // Five display parameters and 17 envelope parameters per index make 22, or 2,816
                // for all 128 indices. The owner name ties them to their macro.
                for (uint64_t flag : {MappingFlags::kMappingAmount, MappingFlags::kMappingBaseValue,
                                      MappingFlags::kMappingTotalValue, MappingFlags::kMappingMinimum,
                                      MappingFlags::kMappingMaximum})
                    add("Display" + std::to_string(flag) + "_" + suffix, flag, 1, {}, owner);
                // Of the 17 envelope parameters only the first has an item list, with 8 items; the
                // remaining 16 come to two per point.
                for (std::size_t p = 0; p < 2 * kPoints + 1; ++p)
                    add("Env" + suffix + "_" + std::to_string(p), MappingFlags::kMappingAmountEnvelope, 1, {}, owner,
                        p == 0 ? kPoints : 0);
            }
        // 128 entries, as many as modelParams, because the two lists are paired by position
        // further down.
        std::vector<int32_t> destinations;
        for (int n = 0; n < kMacros * kIndices; ++n)
            destinations.push_back(add("Dest" + std::to_string(n), 0));
        for (const char* name : {"MIDI Assign", "CurrentMapAssignTargetParamId", "MapAssignModeOn"})
            add(name, 0);
        mAssigned = add("MacroAssignedParamIdChanged", 0);
        // By now next is the total number of parameters, 3,085. A parameter added after this line
        // would have an id outside both tables.
        mManager.mValues.assign(next, ParamValue::FromFloat(0.5f));
        // This one holds data instead of a float. The length is given explicitly because the bytes
        // are zeros, which would end a C string at once.
        mManager.mValues[static_cast<std::size_t>(mAssigned)] = ParamValue::FromData("\0\0\0\0\0\0\0\0", 8);
        mManager.mStored.assign(next, -1);
        // Maps every index: Macro1_Mapped1, id 9, gets the id of Dest0, 2953.
        for (std::size_t n = 0; n < modelParams.size(); ++n)
            mManager.mStored[static_cast<std::size_t>(modelParams[n])] = destinations[n];
        mManager.mPreset.id.instrumentId = static_cast<int32_t>(kBenchInstrument);
        // The preset uses its macros: a slot switch keeps the stored mappings.
        mManager.mPreset.parameters["__Macro1"] = 0.5f;
        // Descriptors, values, stored destinations and the preset are complete at this point,
        // since the slot is built from them in the calls that follow.
        mManager.Init(nullptr, static_cast<int32_t>(kBenchInstrument));
        mManager.InitializeSlot(0, static_cast<int32_t>(kBenchInstrument));
        mManager.ExchangeSlot(0);
        mManager.EnableSlotSwitching(true);
    }
    ~LoadedSlot()
    {
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        if (!mPrevious.empty())
            CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(mPrevious);
    }
    LoadedSlot(const LoadedSlot&) = delete;
    LoadedSlot& operator=(const LoadedSlot&) = delete;

    // Declared before the manager and so destroyed after it: the folder is still there while the
    // manager goes away.
    TemporaryFolder mFolder;
    std::string mPrevious;
    TableMappingMgr mManager;
    int32_t mAssigned = -1;
};

} // namespace MappingBenchmarking
