#pragma once

// Velocity-curve profiles: named point lists of the older velocity curve
// editor, kept as ".vel" XML files in a factory and a user folder below the
// resources ("resources/vel_profiles/Factory" and ".../User"). The browsable
// velocity editor lists, loads, saves and deletes them through this class.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class VelocityCurveProfiles {
public:
    // (x, y) of each point's handle corner: 0..1 from the left and from the bottom.
    using Points = std::vector<std::pair<float, float>>;
    struct Entry {
        std::string name;
        bool user = false;
    };
    enum class LoadOutcome {
        kUnchanged, // nothing to load: the curve and the current profile stay
        kLoaded,    // `points` as the file holds them
        kFailed,    // a broken file: the current profile is dropped
    };
    struct Loaded {
        LoadOutcome outcome = LoadOutcome::kUnchanged;
        Points points;
    };

    static constexpr const char* kRelativeFolder = "resources/vel_profiles/";
    static constexpr const char* kExtension = "vel";

    // `baseFolder` holds "Factory" and "User".
    explicit VelocityCurveProfiles(std::string baseFolder);
    // Below the resources folder.
    static VelocityCurveProfiles FromResources();

    std::string FactoryFolder() const;
    std::string UserFolder() const;

    // The factory profiles, then the user ones, each in the folder's own
    // order; none at all without the factory folder.
    std::vector<Entry> List() const;
    // Unchanged: a missing folder or file, no "rootnode" (logged), a point
    // without "x" or "y". Failed (logged): a value that is no number, or more
    // than `maxPoints` points. Nothing is changed before every check passed.
    Loaded Load(const Entry& entry, std::size_t maxPoints) const;
    // Writes the user profile `name`, replacing one of that name; false (logged) on any failure.
    bool Save(const std::string& name, const Points& points) const;
    // Removes the user profile found through the resources' look-up; true when it was found.
    static bool DeleteUserProfile(const std::string& name);

private:
    std::string mBase;
};

} // namespace Ondrel::JuceOndrelLib
