// A fixture instrument in the process-wide descriptor tables with a mapping
// file of its own, and a manager whose model parameters hold what a test stores.
#pragma once

#include "Mapping/ParamMappingMgr.h"
#include "../../basictools/tests/TemporaryFolder.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "ParamsLogRecorder.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "files/Resources.h"
#include "Samples/ISamplesManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace MappingTablesTesting {

using namespace Ondrel::WrapperLib;
using Ondrel::Resources;

constexpr uint32_t kFixtureInstrument = 7;

// A fixture instrument in the process-wide descriptor tables, a mapping file
// of its own, and a manager without a controller.
class MappingSlotTables : public ::testing::Test {
protected:
    // The previous resources folder is read before the body points Resources at the temporary one,
    // so that the destructor can put it back.
    MappingSlotTables() : mPrevious(CSingleton<Resources>::GetInstance()->GetResourcesFolder())
    {
        CSingleton<Resources>::GetInstance()->SetResourcesFolder(mFolder.Path());
        mFolder.WriteFile("mapping.pref.xml", R"(<rootnode>
            <param name="Stem" dest_slot="any"><dest name="A"/></param>
            <param name="Other" dest_slot="current"><dest name="A"/></param></rootnode>)");
        // Drops tables left by earlier tests in this process, so the fixture instrument starts
        // without parameters and Add hands out ids from 0.
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        CSingleton<InstrumentParamDescArray>::GetInstance()->AddInstrument(kFixtureInstrument);
    }
    ~MappingSlotTables() override
    {
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        // The destructor body runs before the members are destroyed, so Resources leaves the
        // temporary folder while mFolder still exists. If there was no previous folder, nothing is
        // put back.
        if (!mPrevious.empty())
            CSingleton<Resources>::GetInstance()->SetResourcesFolder(mPrevious);
    }

    ParameterDescriptors& Descriptors()
    {
        return CSingleton<InstrumentParamDescArray>::GetInstance()->At(kFixtureInstrument);
    }
    uint32_t Add(const std::string& name, uint64_t mappingFlags, std::string mappingParam = {}, uint64_t nbMapping = 1,
                 std::string mappableParam = {}, std::size_t items = 0)
    {
        ParameterDescriptor record;
        record.mName = name;
        record.mMappingFlags = mappingFlags;
        record.mMappingParamName = std::move(mappingParam);
        record.mNbMapping = nbMapping;
        record.mMappableParamName = std::move(mappableParam);
        if (items != 0) {
            // The list is created by the descriptors. Its entries all get the same text, so a test
            // that needs real names replaces them afterwards.
            record.mItemList = Descriptors().NewItemList();
            record.mItemList->mItemNames.assign(items, "item");
        }
        // The count before adding is the new id: the first call gives 0, the next 1. It has to be
        // taken before AddParameter makes the table longer.
        const auto id = static_cast<uint32_t>(Descriptors().GetVstDescriptors().size());
        Descriptors().AddParameter(std::move(record), id);
        return id;
    }
    // Four macros, each with its name parameter, and a "Macro Edited" of items entries.
    void AddMacros(std::size_t items, bool withNames)
    {
        // On an instrument without parameters, Macro Edited gets id 0, the macros 1 to 4 and their
        // name parameters 5 to 8.
        Add("Macro Edited", 0, {}, 1, {}, items);
        for (int n = 1; n <= 4; ++n)
            Add("Macro" + std::to_string(n), MappingFlags::kMappable, "Macro" + std::to_string(n) + "_Mapped", 4);
        if (withNames)
            for (int n = 1; n <= 4; ++n)
                Add("MacroName" + std::to_string(n), MappingFlags::kMacroNameParam);
    }

    TemporaryFolder mFolder;
    std::string mPrevious;
    ParamMappingMgr mManager;
};

// A manager whose model parameters hold what the test stores.
class StoredMappingMgr : public ParamMappingMgr {
public:
    // Keyed by model parameter id; an id without an entry reads as -1.
    std::map<int32_t, int32_t> mStored;

protected:
    int32_t ReadStoredDestination(int32_t modelParamId) const override
    {
        const auto found = mStored.find(modelParamId);
        return found == mStored.end() ? -1 : found->second;
    }
    void WriteStoredDestination(int32_t modelParamId, int32_t stored) override { mStored[modelParamId] = stored; }
    // Null for an id without a value. The pointer leads into the map, whose nodes stay in place
    // when other ids are added; a later write to the same id changes what it points to.
    const ParamValue* ReadParamValue(uint32_t id) const override
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? nullptr : &found->second;
    }

public:
    std::map<uint32_t, ParamValue> mValues;
};

} // namespace MappingTablesTesting
