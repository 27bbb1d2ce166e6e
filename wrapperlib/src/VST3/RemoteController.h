#pragma once

#include <bitset>
#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

class BaseController;

// TEMPORARY: the text command console of the standalone application (its
// local message-server endpoint and commands come with the remote console
// subsystem): only the endpoint name, the application's data and the notes
// the engine reports playing are kept.
class RemoteController {
public:
    RemoteController(BaseController* owner, std::string_view endpointName) : mOwner(owner), mName(endpointName) {}
    virtual ~RemoteController() = default;

    BaseController* GetOwner() const { return mOwner; }
    const std::string& GetName() const { return mName; }

    const void* data = nullptr;
    std::bitset<128> playedNotes;

private:
    BaseController* mOwner;
    std::string mName;
};

} // namespace Ondrel::WrapperLib
