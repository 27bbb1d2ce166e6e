/*
 * Hands out the module's plug-in factory, building it with its two class records when none exists
 * yet. Get looks for a current factory first, and otherwise registers each record together with
 * the function that creates that class's instances.
 */
#include "OrvexPluginFactory.h"

#include "VST3/controller/BaseController.h"
#include "PluginCompatibility.h"
#include "PluginIdentity.h"
#include "VST3/SdkAdditions/IPluginCompatibility.h"
#include "VST3/SdkAdditions/PluginFactory.h"

#include <cstring>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

// Both classes share name, subcategories and versions; they differ in id and category.
PClassInfo2 MakeClassRecord(const TUID classId, const char* category)
{
    return PClassInfo2(classId, PClassInfo::kManyInstances, category, PluginIdentity::kPluginName, 0,
                       PluginIdentity::kSubCategories, "", PluginIdentity::kProductVersion,
                       PluginIdentity::kSdkVersion);
}

// Built the first time a factory is made, kept for the life of the process.
const PClassInfo2& InstrumentClass()
{
    static const PClassInfo2 record = [] {
        TUID classId;
        // TUID is an array, so the id is copied in rather than assigned.
        std::memcpy(classId, PluginIdentity::kInstrumentClassId, sizeof(TUID));
        return MakeClassRecord(classId, PluginIdentity::kInstrumentCategory);
    }();
    return record;
}

const PClassInfo2& CompatibilityClass()
{
    static const PClassInfo2 record = [] {
        TUID classId;
        // The compatibility class is registered under the id of its interface.
        IPluginCompatibility::iid.toTUID(classId);
        return MakeClassRecord(classId, kPluginCompatibilityClass);
    }();
    return record;
}

} // namespace

IPluginFactory* OrvexPluginFactory::Get()
{
    // An existing factory needs one more reference for this caller; a new one, below, is handed
    // over with the reference it starts with.
    if (CPluginFactory* existing = CPluginFactory::Current()) {
        existing->addRef();
        return existing;
    }
    static const PFactoryInfo info(PluginIdentity::kVendor, PluginIdentity::kVendorUrl, PluginIdentity::kVendorEmail,
                                   PFactoryInfo::kUnicode);
    auto* factory = new CPluginFactory(info);
    factory->registerClass(InstrumentClass(), &BaseController::CreateHostInstance);
    factory->registerClass(CompatibilityClass(), &PluginCompatibility::CreateInstance);
    return factory;
}

} // namespace Ondrel::WrapperLib
