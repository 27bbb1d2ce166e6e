#pragma once

#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "DeclarativeUI/builder/SShared.h"
#include "FileWidgetTestSupport.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"

#include <memory>
#include <string>

namespace OrvexTest {

// A memory of one slot over parameter 0 of the table (made a data parameter
// here); the table must outlive the memory.
inline std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::MultiSampleMemory>
MakeOneSlotMemory(Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, FakeParameterTable& table,
                  const std::string& name, int memoryIndex)
{
    if (table.mParameters.empty())
        table.mParameters.push_back(DataParameter("Sample", 256));
    shared.mGenerator = &table;
    if (!shared.mParamIdResolver) // ids as numbers
        shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return -1; };
    MutableXml node("<multi_sample_memory title='" + name + "' memory-index='" + std::to_string(memoryIndex) +
                    "'><multiple_params title='sample-path-1' param='0'/></multi_sample_memory>");
    return Ondrel::JuceOndrelLib::DeclarativeUI::MultiSampleMemory::Create(node.Root(), shared);
}

} // namespace OrvexTest
