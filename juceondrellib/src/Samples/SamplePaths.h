#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SamplePaths {

// "." and "x/.." removed without touching the disk: a/b/../c gives a/c,
// ../x stays, "." alone stays; a leading "/" survives.
std::string LexicallyNormal(const std::string& path);
// The longest existing prefix made canonical (links and dots resolved
// against the current folder), followed by the normal form of the rest.
std::string WeaklyCanonical(const std::string& path);
// Joins with a "/" only when neither side supplies one; an empty side gives the other.
std::string Join(const std::string& left, const std::string& right);
// Whether the lexically normal path lies inside the normal folder (or is it).
bool IsInside(const std::string& path, const std::string& folder);

} // namespace Ondrel::JuceOndrelLib::SamplePaths
