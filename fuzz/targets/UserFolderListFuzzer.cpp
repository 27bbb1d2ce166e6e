// The column browser's user-folder list on any bytes: the depth and digit checks, then JUCE's
// JSON parser; a text that passes the checks parses without overflow, and at most the bound of
// folders comes back.
#include "Json/UserFolderList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Ondrel::JuceOndrelLib::UserFolderList;
    std::vector<std::string> folders;
    std::string refusal;
    const bool read = UserFolderList::Parse(std::string_view(reinterpret_cast<const char*>(data), size), folders, refusal);
    if (folders.size() > UserFolderList::kMaxFolders || (!read && (refusal.empty() || !folders.empty())))
        std::abort();
    return 0;
}
