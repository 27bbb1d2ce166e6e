#pragma once

#include <cstdint>

// The identity the module announces to hosts.
namespace Ondrel::WrapperLib::PluginIdentity {

inline constexpr const char* kVendor = "Ondrel";
inline constexpr const char* kVendorUrl = "https://www.ondrel.com";
inline constexpr const char* kVendorEmail = "mailto:info@ondrel.com";
inline constexpr const char* kPluginName = "Orvex V3";
inline constexpr const char* kSubCategories = "Instrument|Synth";
inline constexpr const char* kProductVersion = "3.0.0.1";
// The SDK generation the classes declare (the headers we compile against are older).
inline constexpr const char* kSdkVersion = "VST 3.7.5";
inline constexpr const char* kInstrumentCategory = "Audio Module Class";

// Vendor code "Qvrl", "AVIS", plug-in code "ORV3", "Proc": the instrument's class id.
inline constexpr char kInstrumentClassId[16] = {'Q', 'v', 'r', 'l', 'A', 'V', 'I', 'S',
                                                'O', 'R', 'V', '3', 'P', 'r', 'o', 'c'};
// The plug-in code as a big-endian number: the VST2 unique id.
inline constexpr uint32_t kVst2UniqueId = (uint32_t('O') << 24) | (uint32_t('R') << 16) | (uint32_t('V') << 8) | '3';

} // namespace Ondrel::WrapperLib::PluginIdentity
