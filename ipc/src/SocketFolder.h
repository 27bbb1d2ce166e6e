#pragma once

#include <string>

namespace Ondrel::IPC {

// The folder that holds the servers' sockets and their lock files: one that only this user can enter,
// so that nobody else can reach a socket, plant a file or swap a path in it. It is $XDG_RUNTIME_DIR
// when that is such a folder, else "Ondrel-<uid>" in the temporary folder, made with mode 0700 when
// missing. A folder that is a link, belongs to someone else or lets others in is never used.
class SocketFolder {
public:
    // The folder (made when missing), or empty when no private folder can be had.
    static std::string Prepare();
    // The folder where it is private already, else empty: where a client looks, making nothing.
    static std::string Locate();
    // Whether path is a folder itself (no link) of this process's user with no access for others.
    static bool IsPrivate(const std::string& path);
    // Why no private folder is there, naming the folders looked at and what is wrong with each;
    // empty when Locate finds one. Makes nothing.
    static std::string Refusal();

private:
    static std::string Find(bool make);
};

} // namespace Ondrel::IPC
