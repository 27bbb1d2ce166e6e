#pragma once

#include <string>

namespace Ondrel {

// Base of loaders whose files are shared by every plug-in instance of the
// process: a given file key is loaded once, by whichever instance comes first;
// the others wait for it and take over its status.
class MultiThreadLoader {
public:
    static constexpr unsigned kStatusNotLoaded = 0;
    static constexpr unsigned kStatusFailed = 2;

    virtual ~MultiThreadLoader() = default;

    // Loads the file under key once per process and returns the stored status
    // (non-zero once loaded, 2 on failure). A failed load is not retried.
    unsigned LoadSharedXml(const std::string& key, const std::string& argument);

protected:
    // Reads the file named by CurrentFileKey(); runs with the key's lock held,
    // so it must not load the same key again. Returns 0 to leave the key
    // unloaded (the next caller tries again).
    virtual unsigned ReadContentsFile(const std::string& argument) = 0;

    const std::string& CurrentFileKey() const { return mCurrentFileKey; }

private:
    std::string mCurrentFileKey;
};

} // namespace Ondrel
