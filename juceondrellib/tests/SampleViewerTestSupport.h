#pragma once

#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "DeclarativeUI/builder/SShared.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OrvexTest {

// A one-slot memory (over a data parameter appended to the table, which must
// outlive it) whose slot holds what the test puts in mData; Tell() gives the
// listeners the news a load would.
class FakeSampleMemory : public Ondrel::JuceOndrelLib::DeclarativeUI::MultiSampleMemory {
public:
    using SampleData = Ondrel::JuceOndrelLib::DeclarativeUI::SampleData;
    using SShared = Ondrel::JuceOndrelLib::DeclarativeUI::SShared;

    static std::unique_ptr<FakeSampleMemory> Make(SShared& shared, FakeParameterTable& table)
    {
        FakeParameter path{"Sample"};
        path.data.assign(256, '\0');
        path.dataSize = 256;
        table.mParameters.push_back(path);
        shared.mGenerator = &table;
        shared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return -1; };
        MutableXml node("<multi_sample_memory title='m' memory-index='1'><multiple_params title='sample-path-1' "
                        "param='" + std::to_string(table.mParameters.size() - 1) + "'/></multi_sample_memory>");
        return std::unique_ptr<FakeSampleMemory>(
            new FakeSampleMemory(ReadDeclaration(node.Root(), shared, "test"), shared));
    }
    const SampleData* GetSampleData(uint64_t slot) const override { return slot == 0 ? &mData : nullptr; }
    void Tell() { TellListeners(0); }

    // frames of n / frames (channel 0) and -n / frames (channel 1 of a stereo one).
    static SampleData Ramp(uint64_t frames, int channels, float rate = 100.0f)
    {
        SampleData data;
        data.mChannelCount = channels;
        data.mFrameCount = frames;
        data.mSampleRate = rate;
        for (uint64_t i = 0; i < frames; ++i) {
            const float value = static_cast<float>(i) / static_cast<float>(frames);
            data.mChannel0.push_back(value);
            if (channels == 2)
                data.mChannel1.push_back(-value);
        }
        return data;
    }

    SampleData mData;

private:
    FakeSampleMemory(const Declaration& declaration, SShared& shared) : MultiSampleMemory(declaration, shared) {}
};

} // namespace OrvexTest
