#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace Ondrel::WrapperLib {

class BaseController;

// The controllers of the process that are initialised (in order of start-up).
class LiveInstances {
public:
    static void Append(BaseController* controller);
    // Removes the controller's first entry; false when it had none.
    static bool Remove(BaseController* controller);
    // Removes every entry of the controller (its destruction).
    static void RemoveAll(BaseController* controller);
    static bool Contains(const BaseController* controller);
    static size_t Count();

private:
    static std::mutex& Mutex();
    static std::vector<BaseController*>& List();
};

} // namespace Ondrel::WrapperLib
