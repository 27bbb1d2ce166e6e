#pragma once

#include <array>
#include <string_view>

// Texts of the UI builder's module: the layout constants that position
// expressions use, the names under which the builder registers or finds
// components, the skins folder, the attribute keys of the sample-missing
// popup and the parameter roles of the piano-roll widgets the builder makes.
namespace Ondrel::JuceOndrelLib::DeclarativeUI::BuilderConstants {

// Numeric constants kept current while components are built.
inline constexpr std::string_view kParentWidth = "PW";
inline constexpr std::string_view kParentHeight = "PH";
inline constexpr std::string_view kPreviousXBegin = "PXB";
inline constexpr std::string_view kPreviousXEnd = "PXE";
inline constexpr std::string_view kPreviousXCentre = "PXC";
inline constexpr std::string_view kPreviousYBegin = "PYB";
inline constexpr std::string_view kPreviousYEnd = "PYE";
inline constexpr std::string_view kPreviousYCentre = "PYC";
inline constexpr std::string_view kFill = "FILL";
inline constexpr std::array<std::string_view, 9> kLayoutNames{kParentWidth,   kParentHeight,  kPreviousXBegin,
                                                              kPreviousXEnd,  kPreviousXCentre, kPreviousYBegin,
                                                              kPreviousYEnd,  kPreviousYCentre, kFill};

inline constexpr std::string_view kViewComponent = "View Component";
inline constexpr std::string_view kProgressBarPopup = "ProgressBarPopup";
inline constexpr std::string_view kTextInputPopup = "TextInputPopup";
inline constexpr std::string_view kSkinsFolder = "gui_xml/skins/";
inline constexpr std::string_view kSampleMissingPopup = "SampleMissingPopup";
inline constexpr std::string_view kCopyNoRelocate = "copy-no-relocate";
inline constexpr std::array<std::string_view, 6> kSampleMissingStyleKeys{
    "sample-bg-color",         "sample-font",         "sample-text-color",
    "sample-textbox-fontsize", "sample-button-hover", "sample-button-fontsize"};
inline constexpr std::string_view kBrowserComboboxMessagePopup = "BrowserComboboxMessagePopup";

// Parameter roles, in index order.
inline constexpr std::array<std::string_view, 6> kFreePianoRollRoles{"IsRunning", "CurentPosition", "Data",
                                                                     "TrackLength", "Scale",         "ScaleMode"};
inline constexpr std::array<std::string_view, 3> kFreeVelocityRollRoles{"IsRunning", "CurentPosition",
                                                                        "TrackLength"};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI::BuilderConstants
