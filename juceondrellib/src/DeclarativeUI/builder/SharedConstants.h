#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Constants that every module of the UI library reads: effect names, the
// fallback preview document, the characters allowed in user-given names,
// easing names, tutorial text styles and switch states, reserved device
// names, link keys, the legacy playlist names and the scale table. Each is
// held once for the whole program; the tables are made on first use.
namespace Ondrel::JuceOndrelLib {

// --- component effects -------------------------------------------------------
namespace EffectNames {
inline constexpr std::string_view kShadow = "shadow";
inline constexpr std::string_view kShadowColor = "shadow-color";
inline constexpr std::string_view kShadowRadius = "shadow-radius";
inline constexpr std::string_view kShadowOffset = "shadow-offset";
inline constexpr std::string_view kDropPrefix = "drop-";
inline constexpr std::string_view kInnerPrefix = "inner-";
// Suffixes of the numbered attributes "fx<n>-use-cache" and "fx<n>-on".
inline constexpr std::string_view kUseCache = "use-cache";
inline constexpr std::string_view kOn = "on";
inline constexpr std::string_view kDropShadow = "drop-shadow";
inline constexpr std::string_view kDropShadowAllowApproximation = "drop-shadow-allow-approximation";
inline constexpr std::string_view kInnerShadow = "inner-shadow";
inline constexpr std::string_view kInnerShadowOverChildren = "inner-shadow-over-children";
inline constexpr std::string_view kInnerShadowAllowApproximation = "inner-shadow-allow-approximation";
inline constexpr std::string_view kDualInnerShadow = "dual-inner-shadow";
inline constexpr std::string_view kDualInnerShadowOverChildren = "dual-inner-shadow-over-children";
inline constexpr std::string_view kDualInnerShadowAllowApproximation = "dual-inner-shadow-allow-approximation";
} // namespace EffectNames

// --- the preview document shown when there is no widget to preview ----------
namespace PreviewDocument {
inline constexpr std::string_view kOpening = R"(<components title="GUI" x="0" y="0" w="PW" h="PH">)";
inline constexpr std::string_view kMessageOpening =
    R"(<smartcomponent title="message" center-x="PW/2" center-y="PH/2" w="FILL" h="20" text-color="BABABA" font-size="20" )";
inline constexpr std::string_view kMessageText = R"(text="No widget to show")";
inline constexpr std::string_view kElementEnd = "/>";
inline constexpr std::string_view kBackgroundAndEnd =
    R"(<smartcomponent title="Toolbar_bottom_BG" x="0" y="0" w="PW" h="PH" hide="1" /> </components>)";
inline constexpr std::string_view kMessage = "No widget to show";

// The document around content, or around the message when content is empty.
std::string Join(std::string_view content);
} // namespace PreviewDocument

inline constexpr std::string_view kLikedTag = "Liked";

// Curve editor parameter roles, by role index.
inline constexpr std::array<std::string_view, 13> kFunctionEditorRoles{
    "horizontal-grid",
    "vertical-grid",
    "snap-to-grid",
    "sustain-point",
    "loopstart-point",
    "tension-mode",
    "feedback-phase",
    "feedback-next-segment-index",
    "feedback-phase-additional",
    "feedback-next-segment-index-additional",
    "bipolar",
    "draw-mode",
    "current-preset-path"};
inline constexpr std::string_view kFunctionData = "function-data";
inline constexpr std::string_view kSelectedItem = "selected-item";

// --- names users type ---------------------------------------------------------
// Characters allowed in names that become file or configuration names.
inline constexpr const char* ValidFileNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
// What the preset type field allows beyond them.
inline constexpr std::string_view kPresetTypeExtraCharacters = "+,;:!?=<>#/\\\"";

inline constexpr std::string_view kBankImageName = "__Bank_Image";
inline constexpr std::string_view kResourcesUrlKey = "ResourcesUrl";
inline constexpr std::string_view kFaqUrlKey = "FAQUrl";
inline constexpr std::string_view kUserBank = "User";
inline constexpr std::string_view kPlaylists = "Playlists";

// Names the legacy playlist importer looks for.
namespace LegacyPlaylist {
inline constexpr std::string_view kPlaylist = "Playlist";
inline constexpr std::string_view kConcertFile = "plugin.concert.xml";
inline constexpr std::string_view kPlaylistBackup = "PlaylistBackup.zip";
inline constexpr std::string_view kProjectsBackup = "ProjectsBackup.zip";
inline constexpr std::string_view kPlaylistElement = "playlist";
inline constexpr std::string_view kNotes = "notes";
inline constexpr std::string_view kProjects = "projects";
inline constexpr std::string_view kPlaylistExtension = ".oplst";
inline constexpr std::string_view kConcertExtension = ".pvconcert";
inline constexpr std::string_view kProjectInfo = "project_info.xml";
inline constexpr std::string_view kPreset = "preset";
inline constexpr std::string_view kPath = "path";
inline constexpr std::string_view kName = "name";
} // namespace LegacyPlaylist

// Easing curve names, in the animation code's order.
inline constexpr std::array<std::string_view, 31> kEasingNames{
    "Linear",           "InQuad",           "OutQuad",           "InOutQuad",          "InCubic",
    "OutCubic",         "InOutCubic",       "InQuart",           "OutQuart",           "InOutQuart",
    "InQuint",          "OutQuint",         "InOutQuint",        "SineEaseIn",         "SineEaseOut",
    "SineEaseInOut",    "CircularEaseIn",   "CircularEaseOut",   "CircularEaseInOut",  "ExponentialEaseIn",
    "ExponentialEaseOut", "ExponentialEaseInOut", "ElasticEaseIn", "ElasticEaseOut",   "ElasticEaseInOut",
    "BackEaseIn",       "BackEaseOut",      "BackEaseInOut",     "BounceEaseIn",       "BounceEaseOut",
    "BounceEaseInOut"};

// --- tutorial text styles and switch states -----------------------------------
namespace TextStyle {
inline constexpr std::array<std::string_view, 11> kNames{"title", "header",  "body",  "header2",   "body2",
                                                         "header3", "body3", "tips",  "image",     "maintitle",
                                                         "above-header"};
// Checked look-ups (at) throw std::out_of_range for a missing key.
const std::unordered_map<int, std::string>& NameById();
const std::unordered_map<std::string, int>& IdByName();
// Row of the style chooser to style id.
const std::unordered_map<int, int>& IdByChooserRow();
} // namespace TextStyle

namespace SwitchState {
inline constexpr int kSwitchOn = 1;
inline constexpr int kSwitchOff = 2;
const std::unordered_map<int, std::string>& NameById();
const std::unordered_map<std::string, int>& IdByName();
} // namespace SwitchState

// Device names no file may take (upper case; callers upper-case a name first).
const std::unordered_set<std::string>& ReservedDeviceNames();

// --- scales ---------------------------------------------------------------------
struct ScaleDefinition {
    // Bit i: pitch class i (0 = C) belongs to the scale.
    int32_t mask;
    // Default weight of pitch classes 0 to 11.
    std::array<uint8_t, 12> weights;
};
using ScaleTable = std::unordered_map<std::string, ScaleDefinition>;
// The named scales; names are exact and case-sensitive.
const ScaleTable& GetScaleTable();
// Pitch-class names, sharps only.
inline constexpr std::array<std::string_view, 12> kNoteNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                             "F#", "G",  "G#", "A",  "A#", "B"};

} // namespace Ondrel::JuceOndrelLib
