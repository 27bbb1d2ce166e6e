#pragma once

#include "Params/HashMap.h"
#include "Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <unordered_set>

namespace Ondrel::WrapperLib {

class IParamListener;

// The controller's table of parameter listeners: per part an active map (the
// ones notified) and a pending map (filled while the part switches engines),
// from parameter id to listeners. Message thread only.
class ParamListenerTable {
public:
    static constexpr uint32_t kPartCount = 3;
    using ListenerSet = std::unordered_set<IParamListener*>;
    using ListenerMap = HashMap<uint32_t, ListenerSet>;

    ParamListenerTable() = default;
    ~ParamListenerTable();
    ParamListenerTable(const ParamListenerTable&) = delete;
    ParamListenerTable& operator=(const ParamListenerTable&) = delete;

    // The table side of a registration (the controller hands out the source tag).
    void AddListener(uint32_t id, IParamListener* listener, bool pending = false);
    // Logs a warning when the listener is not registered for id.
    void RemoveListener(uint32_t id, IParamListener* listener);
    // Calls every active listener of id, walking a copy (listeners may come and go meanwhile).
    void Notify(uint32_t id, const ParamValue& value, uint32_t source) const;

    void MergePending(uint32_t part);
    // Forgets the part's map; its listeners forget their registrations for that part only.
    void DropPart(uint32_t part, bool pending);
    // Before destruction: every map dropped, later removals ignored.
    void ClearAll();

    const ListenerMap& GetActiveMap(uint32_t part) const { return mMaps[part]; }
    const ListenerMap& GetPendingMap(uint32_t part) const { return mMaps[kPartCount + part]; }

private:
    static uint32_t PartOf(uint32_t id);
    ListenerMap& Active(uint32_t part) { return mMaps[part]; }
    ListenerMap& Pending(uint32_t part) { return mMaps[kPartCount + part]; }
    void Drop(ListenerMap& map);

    std::array<ListenerMap, 2 * kPartCount> mMaps; // the active maps, then the pending maps
    bool mClearing = false;
};

} // namespace Ondrel::WrapperLib
