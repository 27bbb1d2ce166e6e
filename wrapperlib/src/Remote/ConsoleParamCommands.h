#pragma once

#include "Remote/ConsoleTokens.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

class ConsoleCommandTable;
class ConsoleParamAccess;
struct ParameterDescriptor;

// The console's parameter commands: set, get (main slot, Part 1, Part 2 by the command's name)
// and show_macro, with their completers. Values are checked against the descriptor before
// anything is set; a refused pair sets nothing and the other pairs still apply.
class ConsoleParamCommands {
public:
    ConsoleParamCommands(const ConsoleCommandTable& commands, ConsoleParamAccess& access);

    // Binds the handlers and completers of set, set1, set2, get, get1, get2 and show_macro.
    void Register(ConsoleCommandTable& table);

    std::string SetParams(const ConsoleTokens& tokens);
    std::string GetParams(const ConsoleTokens& tokens);
    std::string ShowMacro(const ConsoleTokens& tokens);
    std::string CompleteSet(const ConsoleTokens& tokens, unsigned long index);
    std::string CompleteGet(const ConsoleTokens& tokens, unsigned long index);
    std::string CompleteShowMacro(const ConsoleTokens& tokens, unsigned long index);

    // Longer names are refused without a look-up.
    static constexpr std::size_t kMaxNameLength = 256;

private:
    // The id of a name in the part (0: main slot, which also takes "_Slot<n>_" names).
    std::optional<std::uint32_t> FindParam(std::uint32_t part, const std::string& name) const;
    std::string SetOne(std::uint32_t part, const std::string& name, const std::string& value);
    std::string SetData(std::uint32_t id, const ParameterDescriptor& descriptor, const std::string& name,
                        const std::string& value);
    // The value in the parameter's unit at a position (a discrete parameter's item index).
    static float MappedValue(const ParameterDescriptor& descriptor, float position);
    static int ItemCount(const ParameterDescriptor& descriptor);
    static bool IsDiscrete(const ParameterDescriptor& descriptor);

    const ConsoleCommandTable& mCommands;
    ConsoleParamAccess& mAccess;
};

} // namespace Ondrel::WrapperLib
