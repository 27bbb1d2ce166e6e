/*
 * Keeps a small fixed table of sample folders and hands out slot numbers for them. Add looks for
 * an existing entry before it takes a free slot, Set writes a chosen slot, and GetFolderPath turns
 * a number back into a folder. Slots are not moved, so an index stays valid until Set changes that
 * slot.
 */
#include "Actions/FilePathIndexer.h"

#include "Samples/ISamplesManager.h"
#include "Samples/SamplePaths.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

bool FilePathIndexer::Add(const std::string& path, int& index)
{
    index = -1;
    if (path.size() > 258 || mCount > kCapacity - 1)
        return false;
    const std::string normal = JuceOndrelLib::SamplePaths::LexicallyNormal(path);
    // "" marks a free slot: an empty folder cannot be stored.
    if (normal.empty())
        return false;
    // Stored folders are in normal form, so two spellings with the same normal form get the same
    // index and use one slot.
    if (normal.size() <= 260)
        for (int slot = 0; slot < kCapacity; ++slot)
            if (mPaths[static_cast<size_t>(slot)] == normal) {
                index = slot;
                return true;
            }
    // The lowest free slot wins, so a gap left by Set is filled first: with slots 0 to 2 used and
    // 1 then freed, the next new folder gets 1.
    for (int slot = 0; slot < kCapacity; ++slot)
        if (mPaths[static_cast<size_t>(slot)].empty()) {
            mPaths[static_cast<size_t>(slot)] = normal;
            index = slot;
            ++mCount;
            return true;
        }
    return false;
}

bool FilePathIndexer::Set(int index, const std::string& path)
{
    if (index < 0 || index >= kCapacity || path.size() > 260)
        return false;
    if (path.empty()) {
        mPaths[static_cast<size_t>(index)].clear();
        // The max keeps the count from going below 0.
        mCount = std::max(mCount, 1) - 1;
    } else {
        mPaths[static_cast<size_t>(index)] = JuceOndrelLib::SamplePaths::LexicallyNormal(path);
    }
    return true;
}

unsigned FilePathIndexer::GetFolderPath(int index, std::string& out) const
{
    if (index < 0 || index >= kCapacity || mPaths[static_cast<size_t>(index)].empty())
        return JuceOndrelLib::kSamplePathNotIndexed;
    // out is written only on success; on the error code the caller's string is left as it was.
    out = mPaths[static_cast<size_t>(index)];
    return JuceOndrelLib::kSampleSuccess;
}

} // namespace Ondrel::WrapperLib
