#pragma once

// Whole reads of contents files written into a temporary folder.
#include "ContentLoaderTestSupport.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "ParamsLogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ContentTest {

using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::ParameterDescriptors;
using Ondrel::WrapperLib::ProcessorDescriptors;

inline constexpr uint32_t kInstrument = 5;

inline std::string ContentsText(const std::string& rootAttributes, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode " + rootAttributes + ">" + body +
           "<vst/><internal/></rootnode>\n";
}

class ContentLoaderTest : public testing::Test {
protected:
    ContentLoaderTest() : mLog({"description", "gui", "timing"}) { ResetTables(); }
    ~ContentLoaderTest() override { ResetTables(); }

    static void ResetTables()
    {
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        CSingleton<ProcessorDescriptors>::DestroyInstance();
    }
    // A foreign instrument's parameters bind to the main processor an earlier read registered.
    static void RegisterMainProcessor()
    {
        CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor("e/libMain.so", "Main", true);
    }

    // Reads a file written from text; each test's folder is new, so the
    // process-wide once-per-path table never has it yet.
    unsigned Read(const std::string& text, bool isMain = false, const std::string& name = "contents.xml")
    {
        mPath = mFolder.Write(name, text);
        ContentLoader loader(kInstrument, isMain, {});
        const unsigned result = loader.LoadSharedXml(mPath, "host");
        mMainProcessorName = loader.GetMainProcessorName();
        mFlags = {loader.GetPolyvaneParams(), loader.GetAllowAssignableInternalParam(),
                  loader.GetMidiAssignableByDefault()};
        return result;
    }

    ParameterDescriptors& Descriptors() { return CSingleton<InstrumentParamDescArray>::GetInstance()->At(kInstrument); }
    const ProcessorDescriptors& Processors() { return *CSingleton<ProcessorDescriptors>::GetInstance(); }

    ParamsLogRecorder mLog;
    TempFolder mFolder;
    std::string mPath;
    std::string mMainProcessorName;
    std::vector<bool> mFlags;
};

} // namespace ContentTest
