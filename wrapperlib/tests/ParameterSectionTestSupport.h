#pragma once

#include "ContentLoaderTestSupport.h"
#include "OndrelProcessor/exchange/BlockContext.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/ParameterDescriptor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ContentTest {

using Ondrel::WrapperLib::BlockContext;
using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::ProcessorDescriptors;

// A reading context with the processors "Main" (id 0, main) and "Pre" (id 1)
// registered, and a parsing helper for one section over its descriptors.
class ParameterSectionTest : public testing::Test {
protected:
    ParameterSectionTest()
    {
        CSingleton<ProcessorDescriptors>::DestroyInstance();
        CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor("e/libMain.so", "Main", true);
        CSingleton<ProcessorDescriptors>::GetInstance()->AddDescriptor("e/libPre.so", "Pre", false);
        mHelper.mMainProcessorName = "Main";
    }
    ~ParameterSectionTest() override { CSingleton<ProcessorDescriptors>::DestroyInstance(); }

    // Reads one param element (the snippet's root) with the section's settings.
    ParameterDescriptor ReadParam(const std::string& xml, const BlockContext& block = {})
    {
        const Snippet snippet(xml);
        return ContentLoader::ReadParameterNode(snippet.Root(), mContext.info, mHelper.mAddToVstList, block,
                                                mHelper.mMainProcessorName, mHelper.mAllowAssignableInternalParam,
                                                mHelper.mMidiAssignableByDefault);
    }
    std::string ErrorOf(const std::string& xml, const BlockContext& block = {})
    {
        return MessageOf([&] { ReadParam(xml, block); });
    }
    // Walks a section snippet into the descriptors.
    void Walk(const std::string& xml)
    {
        const Snippet snippet(xml);
        ContentLoader::CountParamsTags(snippet.Root(), mHelper.mCountMemo, mContext.info);
        ContentLoader::ReadAndInsertParamsTags(snippet.Root(), mContext.info, mHelper, BlockContext{});
    }
    std::string WalkError(const std::string& xml)
    {
        return MessageOf([&] { Walk(xml); });
    }
    const ParameterDescriptor& Vst(size_t index) const { return mContext.descriptors.GetVstDescriptors().at(index); }

    ReadingContext mContext;
    ContentLoader::ParametersParsingHelper mHelper{&mContext.descriptors, true, true, false, true};
};

} // namespace ContentTest
