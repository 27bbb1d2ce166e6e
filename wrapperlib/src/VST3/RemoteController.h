#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

class BaseController;

// TEMPORARY: the text command console of the standalone application (its
// local message-server endpoint and commands come with the remote console
// subsystem): only the endpoint name, the application's data and the notes
// the engine reports playing are kept, with one table of the parameters the
// console addresses per slot (name to id), which a part's reload empties.
class RemoteController {
public:
    RemoteController(BaseController* owner, std::string_view endpointName) : mOwner(owner), mName(endpointName) {}
    virtual ~RemoteController() = default;

    BaseController* GetOwner() const { return mOwner; }
    const std::string& GetName() const { return mName; }

    static constexpr unsigned kSlotCount = 3;

    // A part that takes another instrument leaves its names behind.
    void ClearSlotParameters(unsigned slot)
    {
        if (slot < kSlotCount)
            slotParameters[slot].clear();
    }

    const void* data = nullptr;
    std::bitset<128> playedNotes;
    std::array<std::map<std::string, uint32_t>, kSlotCount> slotParameters;

private:
    BaseController* mOwner;
    std::string mName;
};

} // namespace Ondrel::WrapperLib
