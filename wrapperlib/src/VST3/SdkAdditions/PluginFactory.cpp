/*
 * Keeps a list of registered classes and hands a host their descriptions and new instances.
 * registerClass appends an entry, and its position is the index under which countClasses and the
 * getClassInfo methods show it, while createInstance searches by class id. The list has no lock,
 * so registration must be finished before other threads ask. The factory counts its own
 * references, starting at one for its creator, and deletes itself at zero.
 */
#include "VST3/SdkAdditions/PluginFactory.h"

#include <cstring>
#include <new>

namespace Steinberg {

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo(info)
{
    sCurrent.store(this);
}

// Clears Current() only if it still points here, so destroying an older factory leaves a newer one
// in place. The local copy is needed because a failed exchange writes the found pointer into it.
CPluginFactory::~CPluginFactory()
{
    CPluginFactory* self = this;
    sCurrent.compare_exchange_strong(self, nullptr);
}

// Makes room for one more entry before registerClass appends, so push_back needs no new array and
// a full heap shows up as false. With 10 entries in a capacity of 10 it asks for 20. Growth moves
// the entries, so a pointer from Entry may not outlast a registration.
bool CPluginFactory::Reserve()
{
    if (mClasses.size() < mClasses.capacity())
        return true;
    try {
        mClasses.reserve(mClasses.capacity() + kGrowBy);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// A repeated class id is not refused here; createInstance then uses the first match.
bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    if (create == nullptr || !Reserve())
        return false;
    ClassEntry entry;
    entry.info8 = info;
    entry.info16.fromAscii(info);
    entry.create = create;
    entry.context = context;
    entry.registeredAs8Bit = true;
    mClasses.push_back(entry);
    return true;
}

bool CPluginFactory::isClassRegistered(const TUID cid) const
{
    for (const ClassEntry& entry : mClasses)
        if (std::memcmp(entry.info8.cid, cid, sizeof(TUID)) == 0)
            return true;
    return false;
}

const CPluginFactory::ClassEntry* CPluginFactory::Entry(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mClasses.size())
        return nullptr;
    return &mClasses[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid)
        || FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid)
        || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid)) {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API CPluginFactory::release()
{
    // Kept in a local because the members are gone after the delete.
    const uint32 remaining = --mRefCount;
    if (remaining == 0)
        delete this;
    return remaining;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    std::memcpy(info, &mFactoryInfo, sizeof(PFactoryInfo));
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* entry = Entry(index);
    if (info == nullptr || entry == nullptr)
        return kInvalidArgument;
    std::memcpy(info->cid, entry->info8.cid, sizeof(TUID));
    info->cardinality = entry->info8.cardinality;
    std::memcpy(info->category, entry->info8.category, sizeof(info->category));
    std::memcpy(info->name, entry->info8.name, sizeof(info->name));
    return kResultOk;
}

// The member pointer picks the 8-bit or the UTF-16 record, so both getters share the index and
// null checks.
template <typename Info>
tresult CPluginFactory::CopyRecord(int32 index, Info* info, Info ClassEntry::*record) const
{
    const ClassEntry* entry = Entry(index);
    if (info == nullptr || entry == nullptr)
        return kInvalidArgument;
    std::memcpy(info, &(entry->*record), sizeof(Info));
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    return CopyRecord(index, info, &ClassEntry::info8);
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    return CopyRecord(index, info, &ClassEntry::info16);
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr)
        return kInvalidArgument;
    for (const ClassEntry& entry : mClasses) {
        // The id is compared as 16 raw bytes, not as text, so cid must point to a full TUID.
        if (std::memcmp(entry.info8.cid, cid, sizeof(TUID)) != 0)
            continue;
        FUnknown* instance = entry.create(entry.context);
        if (instance == nullptr)
            return kOutOfMemory;
        // The host keeps the reference of its interface; the creator's goes.
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        if (result != kResultOk) {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* /*context*/)
{
    return kNotImplemented;
}

} // namespace Steinberg
