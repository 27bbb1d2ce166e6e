#pragma once

#include "IDeviceLayer.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace PortMux {

// The shared output ports of one process. Every plug-in instance opens its own instance id
// on a device; the first instance opens the device, the last one to close closes it. Per
// device at most one instance holds the lock: the holder may speak, and anyone may while
// nobody holds it. Every other instance of the device hears of a lock change through its
// callback (true: another instance took the lock, false: it was released).
// Thread-safe; callbacks run after the core's lock is released, on the caller's thread.
class PortMuxCore {
public:
    using Callback = void (*)(void* user, bool state);

    // Lock states as GetLockState answers them.
    static constexpr int kFree = 0;
    static constexpr int kHeldByThisInstance = 1;
    static constexpr int kHeldByAnotherInstance = 2;

    explicit PortMuxCore(std::unique_ptr<IDeviceLayer> layer);
    ~PortMuxCore();
    PortMuxCore(const PortMuxCore&) = delete;
    PortMuxCore& operator=(const PortMuxCore&) = delete;

    // The new instance id, negative when the device does not exist or cannot be opened.
    int OpenPort(int deviceIndex, Callback callback, void* user);
    bool IsPortOpened(int id) const;
    bool ClosePort(int id, int deviceIndex);
    bool SendData(int id, int deviceIndex, const unsigned char* bytes, int count);
    // Lets the controller go: the instance's lock is released.
    bool SendSoftDisconnect(int id, int deviceIndex);
    bool CanSpeak(int id, int deviceIndex) const;
    int GetLockState(int id, int deviceIndex) const;
    bool LockPort(int id, int deviceIndex);
    bool UnlockPort(int id, int deviceIndex);

private:
    struct Instance {
        int mDeviceIndex = -1;
        Callback mCallback = nullptr;
        void* mUser = nullptr;
    };
    struct Device {
        std::unique_ptr<IDeviceOutput> mOutput;
        std::set<int> mInstances;
        int mHolder = -1;
    };
    struct Notice {
        Callback mCallback;
        void* mUser;
        bool mState;
    };
    using Notices = std::vector<Notice>;

    // The device of an instance opened on deviceIndex, null for an unknown pair.
    Device* FindDevice(int id, int deviceIndex);
    const Device* FindDevice(int id, int deviceIndex) const;
    // Sets the holder and collects the notices of the device's other instances.
    void ChangeHolder(Device& device, int holder, int changedBy, Notices& notices) const;
    bool Release(int id, int deviceIndex);
    static void Deliver(const Notices& notices);

    std::unique_ptr<IDeviceLayer> mLayer;
    mutable std::mutex mMutex;
    std::map<int, Instance> mInstances;
    std::map<int, Device> mDevices;
    int mNextId = 1;
};

} // namespace PortMux
