/*
 * Keeps the process's list of controller pointers behind one mutex. The mutex and the list are
 * built at first use, and each public call locks before touching the list. The lock is not
 * recursive, so these calls must not call one another while holding it. Pointers are compared,
 * never followed or owned.
 */
#include "LiveInstances.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

std::mutex& LiveInstances::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<BaseController*>& LiveInstances::List()
{
    static std::vector<BaseController*> list;
    return list;
}

void LiveInstances::Append(BaseController* controller)
{
    std::lock_guard<std::mutex> lock(Mutex());
    auto& list = List();
    if (list.size() == list.capacity()) {
        const size_t count = list.size();
        // Grows by about half, in multiples of 8: 0 entries reserve 8, 8 reserve 16, 16 reserve
        // 32.
        list.reserve((count + count / 2 + 8) / 8 * 8);
    }
    list.push_back(controller);
}

bool LiveInstances::Remove(BaseController* controller)
{
    std::lock_guard<std::mutex> lock(Mutex());
    auto& list = List();
    const auto found = std::find(list.begin(), list.end(), controller);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

void LiveInstances::RemoveAll(BaseController* controller)
{
    std::lock_guard<std::mutex> lock(Mutex());
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), controller), list.end());
}

bool LiveInstances::Contains(const BaseController* controller)
{
    std::lock_guard<std::mutex> lock(Mutex());
    const auto& list = List();
    return std::find(list.begin(), list.end(), controller) != list.end();
}

size_t LiveInstances::Count()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return List().size();
}

} // namespace Ondrel::WrapperLib
