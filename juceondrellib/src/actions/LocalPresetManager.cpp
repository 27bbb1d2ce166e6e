/*
 * Keeps lists of factory and user preset files, and loads, saves and removes them for a target, a
 * group of parameters. Callers address presets by one index that runs through the factory list and
 * then the user list; PathOf turns it into a file path. Saving and removing rebuild the lists, so
 * an index obtained earlier may then mean another preset. Load, save and remove return false on
 * failure, with the reason in mErrorCode, and parameters are reached only through the mAccess
 * callbacks.
 */
#include "actions/LocalPresetManager.h"

#include "CLog.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace Ondrel::JuceOndrelLib {

namespace fs = boost::filesystem;

namespace {

// The presets of a folder and of its direct sub-folders ("sub/name"), at most limit.
std::vector<std::string> ListPresets(const std::string& folder, std::size_t limit)
{
    std::vector<std::string> names;
    const auto add = [&](const fs::path& dir, const std::string& prefix) {
        boost::system::error_code error;
        // A folder that cannot be opened sets error and adds nothing. The limit counts names over
        // all folders together; once it is reached, directory order decides which presets were
        // kept.
        for (fs::directory_iterator it(dir, error), end; !error && it != end && names.size() < limit;
             it.increment(error)) {
            const fs::path& path = it->path();
            // extension() includes the dot, so kExtension must too; PathOf relies on that when it
            // appends it to the name.
            if (fs::is_regular_file(path, error) && path.extension() == LocalPresetManager::kExtension)
                names.push_back(prefix + path.stem().string());
        }
    };
    add(folder, {});
    // One level of sub-folders only.
    boost::system::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (fs::is_directory(it->path(), error))
            add(it->path(), it->path().filename().string() + "/");
    return names;
}

// A preset name as typed: one plain file name.
bool IsPlainName(const std::string& name)
{
    // "/" marks a sub-folder in the lists, so a typed "bass/Lead" is refused.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

} // namespace

LocalPresetManager::GuiHandler::~GuiHandler()
{
    // The manager's destructor clears this pointer, so handler and manager can be destroyed in
    // either order.
    if (mManager != nullptr)
        mManager->UnlinkHandler(this);
}

// mLoadedNames takes its size from the member mTargets, as the parameter has been moved from.
// mTargets must therefore be declared before it in the class.
LocalPresetManager::LocalPresetManager(std::string factoryFolder, std::string userFolder, std::vector<Target> targets,
                                       ParameterAccess access)
    : mFactoryFolder(std::move(factoryFolder)), mUserFolder(std::move(userFolder)), mTargets(std::move(targets)),
      mAccess(std::move(access)), mLoadedNames(mTargets.size())
{
    RefreshPresetList();
}

LocalPresetManager::~LocalPresetManager()
{
    for (GuiHandler* handler : mHandlers)
        handler->mManager = nullptr;
}

void LocalPresetManager::RefreshPresetList()
{
    mFactory = ListPresets(mFactoryFolder, kMaxPresetsPerList);
    mUser = ListPresets(mUserFolder, kMaxPresetsPerList);
    // By preset name (the part after a sub-folder), then by the whole text; "Default" leads the factory list.
    const auto byName = [](const std::string& a, const std::string& b) {
        // Without a slash, find gives npos and npos + 1 wraps to 0, so the whole text is the leaf.
        // "zz/Arp" thus sorts before "Bass".
        const auto leaf = [](const std::string& text) { return text.substr(text.find('/') + 1); };
        return std::pair(leaf(a), a) < std::pair(leaf(b), b);
    };
    std::sort(mFactory.begin(), mFactory.end(), [&byName](const std::string& a, const std::string& b) {
        // Only a top-level "Default" leads; "sub/Default" sorts like the others. Comparing
        // "Default" with itself gives false, as std::sort requires.
        return a == "Default" ? b != "Default" : (b == "Default" ? false : byName(a, b));
    });
    std::sort(mUser.begin(), mUser.end(), byName);
}

bool LocalPresetManager::ValidTarget(int target) const
{
    return target >= 0 && static_cast<std::size_t>(target) < mTargets.size();
}

// Returns false so that callers can record the code and leave in one statement.
bool LocalPresetManager::Fail(int code)
{
    mErrorCode = code;
    return false;
}

std::string LocalPresetManager::GetLoadedPresetName(int target) const
{
    return ValidTarget(target) ? mLoadedNames[static_cast<std::size_t>(target)] : std::string();
}

void LocalPresetManager::SetLoadedPresetName(int target, const std::string& name)
{
    if (!ValidTarget(target))
        return;
    mLoadedNames[static_cast<std::size_t>(target)] = name;
    // A negative id means the target has no parameter for the name.
    const int nameParameter = mTargets[static_cast<std::size_t>(target)].nameParameterId;
    if (nameParameter >= 0 && mAccess.writeName)
        mAccess.writeName(nameParameter, name);
}

std::string LocalPresetManager::GetPresetNameFromIdx(int index)
{
    const std::size_t factory = mFactory.size();
    if (index < 0 || static_cast<std::size_t>(index) >= factory + mUser.size()) {
        OLOG("gui", CLog::kError, "[LocalPresetManager] No preset at index ", index);
        mErrorCode = 2;
        return {};
    }
    // With 3 factory and 2 user presets, index 4 is mUser[1]. The sub-folder is cut off below, so
    // "bass/Lead" is returned as "Lead".
    const std::string& name = static_cast<std::size_t>(index) < factory
                                  ? mFactory[static_cast<std::size_t>(index)]
                                  : mUser[static_cast<std::size_t>(index) - factory];
    const std::size_t slash = name.find('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Uses the same index mapping as GetPresetNameFromIdx but keeps the sub-folder, and answers a bad
// index with an empty string, without logging or setting a code.
std::string LocalPresetManager::PathOf(int index) const
{
    const std::size_t factory = mFactory.size();
    if (index < 0 || static_cast<std::size_t>(index) >= factory + mUser.size())
        return {};
    const bool isFactory = static_cast<std::size_t>(index) < factory;
    const std::string& name = isFactory ? mFactory[static_cast<std::size_t>(index)]
                                        : mUser[static_cast<std::size_t>(index) - factory];
    return (fs::path(isFactory ? mFactoryFolder : mUserFolder) / (name + kExtension)).string();
}

bool LocalPresetManager::LoadPreset(int index, int target)
{
    // Refuses a load started from within the write callback, and leaves mErrorCode as it was.
    if (mLoading)
        return false;
    mErrorCode = 0;
    if (!ValidTarget(target))
        return Fail(1);
    const std::string path = PathOf(index);
    boost::system::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return Fail(2);
    // If the size cannot be read, file_size returns the largest value, so that case ends in code 4
    // too.
    if (fs::file_size(path, error) > kMaxFileBytes)
        return Fail(4);
    std::ifstream file(path);
    if (!file)
        return Fail(3);
    const Target& parameters = mTargets[static_cast<std::size_t>(target)];
    // Values are collected first and written only after the whole file has been read, so a
    // malformed line leaves the parameters unchanged.
    std::vector<std::pair<std::size_t, float>> values;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.rfind("protection=", 0) == 0)
            continue;
        const std::size_t equals = line.find('=');
        std::size_t slot = 0;
        float value = 0.0f;
        const char* end = line.data() + line.size();
        // "3=0.5" sets slot 3, a position in parameterIds and not an id, to 0.5. Characters after
        // a number are ignored, including a carriage return at the end of the line. There can be
        // no more value lines than parameters; if a slot is repeated, the later line wins.
        if (equals == std::string::npos ||
            std::from_chars(line.data(), line.data() + equals, slot).ec != std::errc() ||
            std::from_chars(line.data() + equals + 1, end, value).ec != std::errc() ||
            slot >= parameters.parameterIds.size() || values.size() >= parameters.parameterIds.size())
            return Fail(4);
        values.emplace_back(slot, value);
    }
    if (file.bad())
        return Fail(5);
    mLoading = true;
    for (const auto& [slot, value] : values)
        if (mAccess.write)
            mAccess.write(parameters.parameterIds[slot], std::clamp(value, 0.0f, 1.0f));
    mLoading = false;
    // PathOf has already accepted the index. The stored name lacks the sub-folder.
    SetLoadedPresetName(target, GetPresetNameFromIdx(index));
    return true;
}

bool LocalPresetManager::SavePreset(const std::string& name, int target, bool failIfExists)
{
    mErrorCode = 0;
    if (!IsPlainName(name))
        return Fail(8);
    if (!ValidTarget(target))
        return Fail(7);
    boost::system::error_code error;
    // The error is not looked at here: if the folder is missing, opening the file fails and gives
    // code 7.
    fs::create_directories(mUserFolder, error);
    const std::string path = (fs::path(mUserFolder) / (name + kExtension)).string();
    if (failIfExists && fs::exists(path, error))
        return Fail(6);
    std::ofstream file(path, std::ios::trunc);
    if (!file)
        return Fail(7);
    // LoadPreset skips this line, while RemovePreset reads it and expects it to come first.
    file << "protection=User\n";
    const Target& parameters = mTargets[static_cast<std::size_t>(target)];
    for (std::size_t slot = 0; slot < parameters.parameterIds.size(); ++slot)
        file << slot << '=' << (mAccess.read ? mAccess.read(parameters.parameterIds[slot]) : 0.0f) << '\n';
    // Closing flushes the buffer, so write errors that show up only then are caught by the test
    // below.
    file.close();
    if (!file)
        return Fail(9);
    RefreshPresetList();
    SetLoadedPresetName(target, name);
    return true;
}

bool LocalPresetManager::RemovePreset(int index)
{
    mErrorCode = 0;
    const std::string path = PathOf(index);
    if (path.empty())
        return Fail(2);
    std::ifstream file(path);
    std::string first;
    std::getline(file, first);
    // Protection depends on the file's first line, not on the list it is in. A file that cannot be
    // read leaves first empty and goes on to removal.
    if (first == "protection=Factory")
        return Fail(10);
    // Windows does not delete a file that is still open through such a stream.
    file.close();
    boost::system::error_code error;
    if (!fs::remove(path, error))
        return Fail(2);
    RefreshPresetList();
    return true;
}

void LocalPresetManager::LinkHandler(GuiHandler* handler)
{
    // A handler linked twice would be notified twice, so duplicates are dropped.
    if (handler == nullptr || std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
        return;
    handler->mManager = this;
    mHandlers.push_back(handler);
}

void LocalPresetManager::UnlinkHandler(GuiHandler* handler)
{
    std::erase(mHandlers, handler);
    // The pointer is cleared only if it names this manager, so a link to another one survives.
    if (handler != nullptr && handler->mManager == this)
        handler->mManager = nullptr;
}

void LocalPresetManager::OnNameParameterChanged(int target, const std::string& bytes)
{
    if (!ValidTarget(target))
        return;
    // Cuts at the first zero byte, as in a padded buffer; without one, the whole text is the name.
    const std::string name = bytes.substr(0, bytes.find('\0'));
    // Stored directly, because SetLoadedPresetName would write the name parameter again in answer
    // to its own change.
    mLoadedNames[static_cast<std::size_t>(target)] = name;
    // Iterates over a copy, since a callback that links or unlinks a handler changes mHandlers and
    // would invalidate the loop.
    const std::vector<GuiHandler*> handlers = mHandlers;
    for (GuiHandler* handler : handlers)
        handler->OnPresetNameChanged(target, name);
}

} // namespace Ondrel::JuceOndrelLib
