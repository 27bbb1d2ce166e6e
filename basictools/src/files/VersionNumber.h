#pragma once

#include <compare>
#include <string_view>

// A three-part version (major.minor.patch) used to compare file and preset
// versions. Parts beyond the third are ignored.
class VersionNumber {
public:
    VersionNumber() = default;
    VersionNumber(int major, int minor, int patch) : mMajor(major), mMinor(minor), mPatch(patch) {}
    // "5.4.3.B" reads as 5.4.3; each part is read like atoi, empty parts vanish.
    explicit VersionNumber(std::string_view text);

    int Major() const { return mMajor; }
    int Minor() const { return mMinor; }
    int Patch() const { return mPatch; }

    friend auto operator<=>(const VersionNumber&, const VersionNumber&) = default;
    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;

private:
    int mMajor = 0;
    int mMinor = 0;
    int mPatch = 0;
};
