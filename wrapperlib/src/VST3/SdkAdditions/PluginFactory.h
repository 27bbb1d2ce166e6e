#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg {

// The module's class factory: holds the registered classes in their 8-bit and
// UTF-16 forms and creates instances of them. The SDK subset we build on has
// no factory of its own.
class CPluginFactory : public IPluginFactory3 {
public:
    using CreateFunction = FUnknown* (*)(void* context);

    explicit CPluginFactory(const PFactoryInfo& info);
    virtual ~CPluginFactory();
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    // False when the class array cannot grow (the class is then not registered).
    bool registerClass(const PClassInfo2& info, CreateFunction create, void* context = nullptr);
    bool isClassRegistered(const TUID cid) const;

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

    // The process-wide factory, null while none exists.
    static CPluginFactory* Current() { return sCurrent.load(); }

private:
    struct ClassEntry {
        PClassInfo2 info8;
        PClassInfoW info16;
        CreateFunction create = nullptr;
        void* context = nullptr;
        bool registeredAs8Bit = false;
    };

    static constexpr size_t kGrowBy = 10;

    bool Reserve();
    const ClassEntry* Entry(int32 index) const;
    template <typename Info>
    tresult CopyRecord(int32 index, Info* info, Info ClassEntry::*record) const;

    std::atomic<uint32> mRefCount{1};
    PFactoryInfo mFactoryInfo;
    std::vector<ClassEntry> mClasses;

    static inline std::atomic<CPluginFactory*> sCurrent{nullptr};
};

} // namespace Steinberg
