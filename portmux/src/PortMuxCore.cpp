#include "PortMuxCore.h"

#include <limits>

namespace PortMux {

PortMuxCore::PortMuxCore(std::unique_ptr<IDeviceLayer> layer) : mLayer(std::move(layer)) {}

PortMuxCore::~PortMuxCore() = default;

int PortMuxCore::OpenPort(int deviceIndex, Callback callback, void* user)
{
    if (deviceIndex < 0 || !mLayer)
        return -1;
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mNextId == std::numeric_limits<int>::max())
        return -1;
    auto found = mDevices.find(deviceIndex);
    if (found == mDevices.end()) {
        std::unique_ptr<IDeviceOutput> output = mLayer->OpenOutput(deviceIndex);
        if (!output)
            return -1;
        found = mDevices.emplace(deviceIndex, Device{std::move(output), {}, -1}).first;
    }
    const int id = mNextId++;
    found->second.mInstances.insert(id);
    mInstances.emplace(id, Instance{deviceIndex, callback, user});
    return id;
}

bool PortMuxCore::IsPortOpened(int id) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mInstances.count(id) != 0;
}

bool PortMuxCore::ClosePort(int id, int deviceIndex)
{
    Notices notices;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        Device* device = FindDevice(id, deviceIndex);
        if (device == nullptr)
            return false;
        if (device->mHolder == id)
            ChangeHolder(*device, -1, id, notices);
        device->mInstances.erase(id);
        mInstances.erase(id);
        if (device->mInstances.empty())
            mDevices.erase(deviceIndex);
    }
    Deliver(notices);
    return true;
}

bool PortMuxCore::SendData(int id, int deviceIndex, const unsigned char* bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return false;
    const std::lock_guard<std::mutex> lock(mMutex);
    Device* device = FindDevice(id, deviceIndex);
    // Only the instance that may speak drives the controller.
    if (device == nullptr || (device->mHolder != -1 && device->mHolder != id))
        return false;
    return device->mOutput->Send(bytes, static_cast<size_t>(count));
}

bool PortMuxCore::SendSoftDisconnect(int id, int deviceIndex)
{
    return Release(id, deviceIndex);
}

bool PortMuxCore::CanSpeak(int id, int deviceIndex) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const Device* device = FindDevice(id, deviceIndex);
    return device != nullptr && (device->mHolder == -1 || device->mHolder == id);
}

int PortMuxCore::GetLockState(int id, int deviceIndex) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const Device* device = FindDevice(id, deviceIndex);
    if (device == nullptr || device->mHolder == -1)
        return kFree;
    return device->mHolder == id ? kHeldByThisInstance : kHeldByAnotherInstance;
}

bool PortMuxCore::LockPort(int id, int deviceIndex)
{
    Notices notices;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        Device* device = FindDevice(id, deviceIndex);
        if (device == nullptr || (device->mHolder != -1 && device->mHolder != id))
            return false;
        if (device->mHolder != id)
            ChangeHolder(*device, id, id, notices);
    }
    Deliver(notices);
    return true;
}

bool PortMuxCore::UnlockPort(int id, int deviceIndex)
{
    return Release(id, deviceIndex);
}

bool PortMuxCore::Release(int id, int deviceIndex)
{
    Notices notices;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        Device* device = FindDevice(id, deviceIndex);
        if (device == nullptr)
            return false;
        if (device->mHolder == id)
            ChangeHolder(*device, -1, id, notices);
    }
    Deliver(notices);
    return true;
}

PortMuxCore::Device* PortMuxCore::FindDevice(int id, int deviceIndex)
{
    return const_cast<Device*>(static_cast<const PortMuxCore&>(*this).FindDevice(id, deviceIndex));
}

const PortMuxCore::Device* PortMuxCore::FindDevice(int id, int deviceIndex) const
{
    const auto instance = mInstances.find(id);
    if (instance == mInstances.end() || instance->second.mDeviceIndex != deviceIndex)
        return nullptr;
    const auto device = mDevices.find(deviceIndex);
    return device != mDevices.end() ? &device->second : nullptr;
}

void PortMuxCore::ChangeHolder(Device& device, int holder, int changedBy, Notices& notices) const
{
    device.mHolder = holder;
    for (const int other : device.mInstances) {
        if (other == changedBy)
            continue;
        const Instance& instance = mInstances.at(other);
        if (instance.mCallback != nullptr)
            notices.push_back({instance.mCallback, instance.mUser, holder != -1});
    }
}

void PortMuxCore::Deliver(const Notices& notices)
{
    for (const Notice& notice : notices)
        notice.mCallback(notice.mUser, notice.mState);
}

} // namespace PortMux
