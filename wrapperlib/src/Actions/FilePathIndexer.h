#pragma once

#include <array>
#include <string>

namespace Ondrel::WrapperLib {

// The numbered sample folders (0 to 15) that sample references are relative
// to; a free slot holds "". Folders are kept in their lexically normal form.
class FilePathIndexer {
public:
    static constexpr int kCapacity = 16;

    // Registers a folder or finds it; false with index -1 when refused.
    bool Add(const std::string& path, int& index);
    // Replaces a slot's folder; an empty path frees it.
    bool Set(int index, const std::string& path);
    // Code 0 with the slot's folder, or 3 for a bad index or a free slot.
    unsigned GetFolderPath(int index, std::string& out) const;

    int Count() const { return mCount; }
    const std::string& Slot(int index) const { return mPaths[static_cast<size_t>(index)]; }

private:
    int mCount = 0;
    std::array<std::string, kCapacity> mPaths;
};

} // namespace Ondrel::WrapperLib
