#pragma once

#include "Midi/ControllerDefinition.h"
#include "XmlForward.h"

#include <functional>
#include <string>
#include <vector>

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
    ControllerDefinitionReader(ControllerParamInfo params, std::string extraFilePath);

    // Replaces the set's definitions with those of the main file's root (null: none), its
    // includes and the extra file. False when there is no root or it has no controller.
    bool Load(ControllerDefinitionSet& set, const rapidxml::xml_node<char>* root, const std::string& path) const;

    // The controller names of the file, its includes (at any depth, each file once) and, at
    // top level, the extra file: the default controller first.
    std::vector<std::string> ParseControllerNames(const std::string& path, bool topLevel) const;

private:
    void ReadOtherFile(ControllerDefinitionSet& set, const std::string& file, const std::string& mainPath) const;
    void ListNames(const std::string& path, bool topLevel, std::vector<std::string>& names,
                   std::vector<std::string>& listing) const;

    ControllerParamInfo mParams;
    std::string mExtraFilePath;
};

} // namespace Ondrel::WrapperLib
