/*
 * Defines the masks and codes that parameter descriptors carry: how a parameter is saved and
 * recorded for undo, its role in mapping, its host flags and where its changes go. The first three
 * groups are bits to be combined with OR, while the last is a plain enumeration. Each group
 * belongs to its own descriptor field, and the same number means something else in another group.
 */
#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// Bits of ParameterDescriptor::mFlags.
namespace ParamFlags {
inline constexpr uint64_t kSavedInState = 1ull << 0;
inline constexpr uint64_t kSavedInPreset = 1ull << 1;
inline constexpr uint64_t kSavedInPrefFile = 1ull << 2;
inline constexpr uint64_t kNotSetModified = 1ull << 3;
inline constexpr uint64_t kIgnoreOnLoad = 1ull << 4;
inline constexpr uint64_t kOutOfUndo = 1ull << 5; // never recorded for undo
inline constexpr uint64_t kAudioSampleObject = 1ull << 6;
inline constexpr uint64_t kAudioSamplePath = 1ull << 7;
inline constexpr uint64_t kResetOnLoad = 1ull << 8;
inline constexpr uint64_t kVariableSizeData = 1ull << 9;
inline constexpr uint64_t kOptimizedSave = 1ull << 10;
inline constexpr uint64_t kOptimizedLoad = 1ull << 11;
inline constexpr uint64_t kHiddenInMono = 1ull << 12;
inline constexpr uint64_t kGuiChangesOutOfUndo = 1ull << 13;
inline constexpr uint64_t kEngineChangesOutOfUndo = 1ull << 14;
inline constexpr uint64_t kSavedInPresetOnMacroChange = 1ull << 15;
inline constexpr uint64_t kMidiAssignable = 1ull << 16;
inline constexpr uint64_t kRealTimeMidi = 1ull << 17;
inline constexpr uint64_t kParamTransferTarget = 1ull << 18;

// Equals 0x10003. Assigning other flags replaces these three, so a record that should keep them
// must OR them in again.
inline constexpr uint64_t kDefault = kSavedInState | kSavedInPreset | kMidiAssignable;
} // namespace ParamFlags

// Bits of ParameterDescriptor::mMappingFlags.
namespace MappingFlags {
inline constexpr uint64_t kMappable = 1ull << 0;
inline constexpr uint64_t kMapAssignable = 1ull << 1;
inline constexpr uint64_t kIsMappingParam = 1ull << 2;
inline constexpr uint64_t kMappingAmount = 1ull << 3;
inline constexpr uint64_t kMappingAmountEnvelope = 1ull << 4;
inline constexpr uint64_t kMappingBaseValue = 1ull << 5;
inline constexpr uint64_t kMappingTotalValue = 1ull << 6;
inline constexpr uint64_t kMappingMinimum = 1ull << 7;
inline constexpr uint64_t kMappingMaximum = 1ull << 8;
inline constexpr uint64_t kMacroNameParam = 1ull << 9;

// Any of these makes a record part of the mapping lists.
inline constexpr uint64_t kAnyMappingRole = (1ull << 10) - 1;
} // namespace MappingFlags

// Host parameter flags (ParameterDescriptor::mVstFlags).
namespace VstFlags {
inline constexpr int32_t kNone = 0;
// This bit and those of kReadOnly, kProgramChange and kBypass have the values of the VST 3
// ParameterInfo flags, so they cannot be renumbered.
inline constexpr int32_t kCanAutomate = 1;
inline constexpr int32_t kReadOnly = 2;
inline constexpr int32_t kMidiController = 0x400;
// Two bits, one of them kReadOnly: a plain AND with kMeter is also nonzero for a read-only
// parameter, so compare the masked result with kMeter.
inline constexpr int32_t kMeter = 0x802;
inline constexpr int32_t kProgramChange = 0x8000;
inline constexpr int32_t kBypass = 0x10000;
} // namespace VstFlags

// Where a parameter's changes go (ParameterDescriptor::mProcessorTarget).
namespace ProcessorTarget {
// These are codes to compare with ==, not bits: kNotSent (3) is not kPreProcessor and kShared
// together.
inline constexpr int32_t kProcessor = 0;
inline constexpr int32_t kPreProcessor = 1;
inline constexpr int32_t kShared = 2;
inline constexpr int32_t kNotSent = 3;
} // namespace ProcessorTarget

} // namespace Ondrel::WrapperLib
