/*
 * Checks the plug-in factory and the compatibility object through the interfaces a host would use:
 * the class records, the objects created from them and the mapping text written to a stream. The
 * factory tests share one object behind Get, so a reference left over in one test would change the
 * counts expected in another. Exact return values of release serve as the evidence for who owns
 * what, which makes the order of queries and releases part of the checks.
 */
#include "ControllerTestSupport.h"

#include "VST3/host/OrvexPluginFactory.h"
#include "VST3/host/PluginCompatibility.h"
#include "VST3/SdkAdditions/IPluginCompatibility.h"
#include "VST3/SdkAdditions/PluginFactory.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace {

// Class ids are compared as 16 raw bytes; this text has exactly 16 characters, so the terminating
// zero is not part of the id.
const char kInstrumentCid[] = "QvrlAVISORV3Proc";
// Compared byte for byte, so the spacing and the commas before the closing brackets are part of
// the expected output, even though a strict JSON parser rejects such commas.
const std::string kCompatibilityText =
    "[{\"New\": \"5176726C415649534F52563350726F63\",\"Old\": [\"5653544F5256336F7276657820763300\"],},]";

// Owns the one reference that Get adds and gives it back at scope end, also when an ASSERT leaves
// the test early.
struct FactoryRef {
    FactoryRef() : factory(Ondrel::WrapperLib::OrvexPluginFactory::Get()) {}
    ~FactoryRef()
    {
        if (factory != nullptr)
            factory->release();
    }
    // The result is borrowed: it stays valid only while this FactoryRef lives, and the caller must
    // not release it.
    IPluginFactory3* Three() const
    {
        void* three = nullptr;
        factory->queryInterface(IPluginFactory3::iid, &three);
        factory->release(); // the query's reference; `factory` keeps ours
        return static_cast<IPluginFactory3*>(three);
    }
    IPluginFactory* factory;
};

TEST(PluginFactory, OneFactoryUntilTheLastReleaseThenAFreshOne)
{
    IPluginFactory* first = Ondrel::WrapperLib::OrvexPluginFactory::Get();
    IPluginFactory* second = Ondrel::WrapperLib::OrvexPluginFactory::Get();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->countClasses(), 2);
    // Two calls of Get made two references, so the releases count down 1, then 0, and only the
    // second one clears Current.
    EXPECT_EQ(second->release(), 1u);
    EXPECT_EQ(first->release(), 0u);
    EXPECT_EQ(CPluginFactory::Current(), nullptr);

    FactoryRef again;
    ASSERT_NE(again.factory, nullptr);
    ASSERT_EQ(again.factory->countClasses(), 2);
    PClassInfo info;
    ASSERT_EQ(again.factory->getClassInfo(0, &info), kResultOk);
    EXPECT_STREQ(info.category, "Audio Module Class");
    ASSERT_EQ(again.factory->getClassInfo(1, &info), kResultOk);
    EXPECT_STREQ(info.category, "Plugin Compatibility Class");
}

TEST(PluginFactory, FactoryAndClassRecords)
{
    FactoryRef ref;
    PFactoryInfo factoryInfo;
    ASSERT_EQ(ref.factory->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Ondrel");
    EXPECT_EQ(factoryInfo.flags, PFactoryInfo::kUnicode);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(std::string(factoryInfo.email).rfind("mailto:", 0), 0u);

    IPluginFactory3* three = ref.Three();
    ASSERT_NE(three, nullptr);
    struct Expected {
        // Built with an explicit length of 16, because raw id bytes may contain zeros that would
        // end a C string.
        std::string cid;
        const char* category;
    };
    char compatibilityCid[16];
    std::memcpy(compatibilityCid, IPluginCompatibility_iid, 16);
    const Expected rows[] = {{std::string(kInstrumentCid, 16), "Audio Module Class"},
                             {std::string(compatibilityCid, 16), "Plugin Compatibility Class"}};
    for (int32 index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        PClassInfo2 info2;
        ASSERT_EQ(three->getClassInfo2(index, &info2), kResultOk);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(info2.cid), 16), rows[index].cid);
        EXPECT_STREQ(info2.category, rows[index].category);
        EXPECT_STREQ(info2.name, "Orvex V3");
        EXPECT_EQ(info2.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(info2.classFlags, 0u);
        EXPECT_STREQ(info2.subCategories, "Instrument|Synth");
        EXPECT_STREQ(info2.vendor, "");
        EXPECT_STREQ(info2.sdkVersion, "VST 3.7.5");
        int parts[4] = {-1, -1, -1, -1};
        // sscanf returns the number of fields converted, so "1.2.3" would give 3 and fail; the
        // values themselves are left open.
        EXPECT_EQ(std::sscanf(info2.version, "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]), 4);

        PClassInfoW infoW;
        ASSERT_EQ(three->getClassInfoUnicode(index, &infoW), kResultOk);
        EXPECT_EQ(std::memcmp(infoW.cid, info2.cid, 16), 0);
        EXPECT_STREQ(infoW.subCategories, "Instrument|Synth");
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(infoW.name)), u"Orvex V3");
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(infoW.sdkVersion)), u"VST 3.7.5");
    }
    // With two classes the valid indexes are 0 and 1, so 2 and -1 are the nearest values outside
    // on either side.
    PClassInfo2 outOfRange;
    EXPECT_EQ(three->getClassInfo2(2, &outOfRange), kInvalidArgument);
    EXPECT_EQ(three->getClassInfo2(-1, &outOfRange), kInvalidArgument);
}

TEST(PluginFactory, CreateInstanceHandsOutExactlyOneReference)
{
    FactoryRef ref;
    void* object = nullptr;
    ASSERT_EQ(ref.factory->createInstance(kInstrumentCid, Vst::IComponent::iid, &object), kResultOk);
    auto* component = static_cast<Vst::IComponent*>(object);
    void* processor = nullptr;
    EXPECT_EQ(component->queryInterface(Vst::IAudioProcessor::iid, &processor), kResultOk);
    static_cast<FUnknown*>(processor)->release();
    // The processor query raised the count to 2 and its release took it back to 1. Reaching 0 here
    // shows that the factory kept no reference of its own.
    EXPECT_EQ(component->release(), 0u);

    char compatibilityCid[16];
    std::memcpy(compatibilityCid, IPluginCompatibility_iid, 16);
    ASSERT_EQ(ref.factory->createInstance(compatibilityCid, IPluginCompatibility::iid, &object), kResultOk);
    EXPECT_EQ(static_cast<FUnknown*>(object)->release(), 0u);

    // The unknown id also has 16 characters, so a full id can be read from it. `object` still
    // holds the address of the released instance, so the null check below proves that a failed
    // call clears it.
    EXPECT_EQ(ref.factory->createInstance("NotARegisteredId", FUnknown::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    // A registered class asked for an interface it lacks.
    EXPECT_EQ(ref.factory->createInstance(compatibilityCid, Vst::IComponent::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
}

// A stream whose writes always fail.
class RefusingStream : public IBStream {
public:
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    // The counts are constant because the test keeps this object on the stack; release must never
    // delete it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API read(void*, int32, int32*) override { return kResultFalse; }
    // Differs from the kResultFalse expected for a null stream, so the test can tell that the
    // stream's own error code is passed on.
    tresult PLUGIN_API write(void*, int32, int32*) override { return kOutOfMemory; }
    tresult PLUGIN_API seek(int64, int32, int64*) override { return kResultFalse; }
    tresult PLUGIN_API tell(int64*) override { return kResultFalse; }
};

TEST(PluginCompatibility, WritesTheMappingTextOrReportsTheFailure)
{
    ControllerLogRecorder log;
    FUnknown* object = Ondrel::WrapperLib::PluginCompatibility::CreateInstance(nullptr);
    auto* compatibility = static_cast<IPluginCompatibility*>(object);

    MemoryStream* stream = new MemoryStream();
    ASSERT_EQ(compatibility->getCompatibilityJSON(stream), kResultOk);
    const std::string written(stream->getData(), static_cast<size_t>(stream->getSize()));
    // The length adds up as 10 characters up to the first id, 32 for it, 11 between the ids, 32
    // for the second and 6 to close: 91.
    EXPECT_EQ(written.size(), 91u);
    EXPECT_EQ(written, kCompatibilityText);
    stream->release();

    EXPECT_EQ(compatibility->getCompatibilityJSON(nullptr), kResultFalse);
    EXPECT_TRUE(log.Contains("[VST2 -> VST3] Failed to open the stream"));
    RefusingStream refusing;
    EXPECT_EQ(compatibility->getCompatibilityJSON(&refusing), kOutOfMemory);
    EXPECT_TRUE(log.Contains("[VST2 -> VST3] Failed to write into the stream"));

    void* asUnknown = nullptr;
    void* asCompatibility = nullptr;
    ASSERT_EQ(compatibility->queryInterface(FUnknown::iid, &asUnknown), kResultOk);
    ASSERT_EQ(compatibility->queryInterface(IPluginCompatibility::iid, &asCompatibility), kResultOk);
    EXPECT_EQ(asUnknown, asCompatibility);
    // Starts out non-null, pointing at itself, so the null check shows that the refused query
    // wrote to it.
    void* other = &other;
    EXPECT_EQ(compatibility->queryInterface(Vst::IComponent::iid, &other), kNoInterface);
    EXPECT_EQ(other, nullptr);
    compatibility->release();
    compatibility->release();
    // One reference from CreateInstance and two from the successful queries make three; the
    // refused query added none, so the third release reaches 0.
    EXPECT_EQ(compatibility->release(), 0u);
}

} // namespace
