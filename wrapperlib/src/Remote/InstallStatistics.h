#pragma once

#include <functional>
#include <string>

namespace Ondrel::WrapperLib {

// The installer leaves a marker file beside the resources when one of its database steps failed.
class InstallStatistics {
public:
    // Records one "Install" event per marker found (by its file name).
    using Recorder = std::function<void(const std::string& marker)>;

    // The markers in the folder "Install" beside the resources folder, "predbc_ko.info" then
    // "postdbc_ko.info": each present one is recorded and removed. One that cannot be removed is
    // logged and stays, so that the next start reports it again.
    static void Send(const std::string& resourcesFolder, const Recorder& record);
};

} // namespace Ondrel::WrapperLib
