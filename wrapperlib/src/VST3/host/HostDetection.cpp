/*
 * Works out a number for the host application by searching its executable's path for known
 * substrings. GetHostType feeds the running host's path to GetHostTypeForPath, which splits off
 * the file name, swaps both for the bundle name inside the Audio Unit hosting service, and walks
 * kHostRows until a row matches. The standalone name is tried only after the whole table, and 0
 * means that nothing matched. No state is kept between calls.
 */
#include "HostDetection.h"

#include "files/PathUtils.h"

#include <array>
#include <locale>
#include <string_view>

namespace Ondrel::WrapperLib {
namespace {

enum class Subject { Path, Name };

// The text may stand anywhere in the subject, in any case, so a row whose text contains another
// row's must come before it: a file name with "Cubase 5" gives 23, while "Cubase 10" passes the
// numbered rows and ends at "Cubase" with 27.
struct HostRow {
    std::string_view text;
    Subject subject;
    int kind;
};

// Tested in this order; the first match wins.
constexpr std::array<HostRow, 34> kHostRows = {{
    {"Live 6.", Subject::Path, 1},
    {"Live 7.", Subject::Path, 2},
    {"Live 8.", Subject::Path, 3},
    {"Live", Subject::Name, 4},
    {"Adobe Premiere", Subject::Name, 6},
    {"Logic", Subject::Name, 7},
    {"Pro Tools", Subject::Name, 13},
    {"Nuendo 3", Subject::Name, 28},
    {"Nuendo 4", Subject::Name, 29},
    {"Nuendo 5", Subject::Name, 30},
    {"Nuendo", Subject::Name, 31},
    {"Cubase 4", Subject::Name, 22},
    {"Cubase 5", Subject::Name, 23},
    {"Cubase 6", Subject::Name, 25},
    {"Cubase 7", Subject::Name, 26},
    {"Cubase", Subject::Name, 27},
    {"Wavelab 7", Subject::Path, 34},
    {"Wavelab 8", Subject::Path, 35},
    {"Wavelab", Subject::Name, 36},
    {"WaveBurner", Subject::Name, 41},
    {"Digital Performer", Subject::Name, 14},
    {"reaper", Subject::Name, 21},
    {"Studio One", Subject::Path, 38},
    {"Tracktion 3", Subject::Path, 39},
    {"Tracktion", Subject::Name, 40},
    {"FL", Subject::Name, 15},
    {"Bitwig", Subject::Name, 10},
    {"GarageBand", Subject::Name, 16},
    {"MainStage", Subject::Name, 18},
    {"Mixbus", Subject::Name, 43},
    {"Reason", Subject::Name, 44},
    {"Komplete Kontrol", Subject::Name, 45},
    {"Maschine", Subject::Name, 46},
    {"Waveform", Subject::Name, 47},
}};

constexpr int kStandaloneKind = 9;
constexpr std::string_view kStandaloneName = "Orvex V3";
constexpr std::string_view kAudioUnitHostingService = "AUHostingServiceXPC";

// Upper case with the process's current global locale.
std::string ToUpper(std::string_view text)
{
    // Held in a named local because the facet reference below stays valid only while a locale
    // containing it exists.
    const std::locale locale;
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    std::string upper(text);
    for (char& c : upper)
        c = ctype.toupper(c);
    return upper;
}

bool ContainsIgnoringCase(std::string_view subject, std::string_view text)
{
    if (subject.empty())
        return false;
    return ToUpper(subject).find(ToUpper(text)) != std::string::npos;
}

} // namespace

int HostDetection::GetHostType()
{
    return GetHostTypeForPath(GetHostFullPath());
}

int HostDetection::GetHostTypeForPath(const std::string& hostPath)
{
    std::string path = hostPath;
    std::string name = PathUtils::GetFileName(path);
    if (path.find(kAudioUnitHostingService) != std::string::npos) {
        // Inside the Audio Unit hosting service the real host is the main bundle;
        // where the platform names no bundle, the service's own path stays.
        const std::string bundleName = GetHostBundleName();
        if (!bundleName.empty()) {
            // Both are replaced, so Path rows are matched against the bundle name too.
            path = bundleName;
            name = bundleName;
        }
    }
    for (const HostRow& row : kHostRows)
        if (ContainsIgnoringCase(row.subject == Subject::Path ? path : name, row.text))
            return row.kind;
    return ContainsIgnoringCase(name, kStandaloneName) ? kStandaloneKind : 0;
}

} // namespace Ondrel::WrapperLib
