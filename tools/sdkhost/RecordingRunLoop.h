#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <mutex>
#include <string>
#include <vector>

// The host's Linux run loop, as a host's context may offer it: every registration of a descriptor's
// handler or a timer is recorded with the host's stage at the time, and the live ones are served on
// the host's thread while it waits (Serve).
class RecordingRunLoop : public Steinberg::Linux::IRunLoop {
public:
    void SetStage(const std::string& stage);
    // Serves readable descriptors and due timers for seconds (none: one pass).
    void Serve(double seconds);
    int Live() const;
    // Every registration so far, with the stage it was made in and, once gone, the stage it left in.
    std::string Describe(bool liveOnly) const;
    int Registrations() const;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct Entry {
        Steinberg::FUnknown* handler;
        int fd; // -1 for a timer
        double interval;
        double due;
        bool live;
        std::string stage;
        std::string leftIn;
    };
    Steinberg::tresult Drop(Steinberg::FUnknown* handler, bool timer);
    bool IsLive(Steinberg::FUnknown* handler, bool timer) const;

    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
    std::string mStage = "load";
};
