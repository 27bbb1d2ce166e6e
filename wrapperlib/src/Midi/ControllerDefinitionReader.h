#pragma once

#include "Midi/ControllerDefinition.h"
#include "xml/XmlForward.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ondrel {
class IncludeBudget;
}

namespace Ondrel::WrapperLib {

// What the definitions need to know of the plug-in's parameters.
struct ControllerParamInfo {
    // The parameter's id, -1 for a name no parameter has. Required.
    std::function<int32_t(const std::string&)> mIdOfName;
    // How many value names the parameter has (0: none).
    std::function<int32_t(int32_t)> mValueNameCount;
    // The item count that a list of items must match for the parameter, -1 when none must.
    std::function<int32_t(int32_t)> mRequiredItemCount;
};

// The controller definitions of a load.
struct ControllerDefinitionSet {
    // The first definition with that name (byte-wise), else a built-in empty one.
    const ControllerDefinition& Find(const std::string& name) const;

    std::vector<ControllerDefinition> mDefinitions;
    std::string mDefaultControllerName;
    StandaloneMidiOptions mStandalone;
};

// Reads controller definition files. Every error in a definition is thrown as
// Ondrel::CException and aborts the whole load; what was read before it stays in the set.
class ControllerDefinitionReader {
public:
    // The bounds of one file and of the include tree a load or a listing reads (each file once):
    // a file past them is left out with an error in the log.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{4} << 20;
    static constexpr std::uintmax_t kMaxIncludeTreeBytes = std::uintmax_t{16} << 20;
    static constexpr std::size_t kMaxIncludedFiles = 256;
    static constexpr std::size_t kMaxIncludeDepth = 32;

    ControllerDefinitionReader(ControllerParamInfo params, std::string extraFilePath);

    // Replaces the set's definitions with those of the main file's root (null: none), its
    // includes and the extra file. False when there is no root or it has no controller.
    bool Load(ControllerDefinitionSet& set, const rapidxml::xml_node<char>* root, const std::string& path) const;

    // The controller names of the file, its includes (at any depth, each file once) and, at
    // top level, the extra file: the default controller first.
    std::vector<std::string> ParseControllerNames(const std::string& path, bool topLevel) const;

private:
    void ReadOtherFile(ControllerDefinitionSet& set, const std::string& file, const std::string& mainPath,
                       IncludeBudget& budget) const;
    void ListNames(const std::string& path, bool topLevel, std::size_t depth, std::vector<std::string>& names,
                   IncludeBudget& budget) const;

    ControllerParamInfo mParams;
    std::string mExtraFilePath;
};

} // namespace Ondrel::WrapperLib
