#pragma once

#include "xml/XmlForward.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class BasicShared;
}

namespace XMLUtils {

// One repetition of an array: the string constants it renames and the unit
// (the array node or one of its "group" children) whose content it repeats.
struct ArrayDuplicate {
    std::map<std::string, std::string> aliases;
    rapidxml::xml_node<char>* node = nullptr;
};

using NodeConsumer = std::function<void(rapidxml::xml_node<char>*)>;

// An array makes at most this many duplicates: the ranges come from files.
inline constexpr std::size_t kMaxArrayDuplicates = 100000;

// The duplicates of an array node, from its <replace> children and those of
// its "group" children. Reads the numeric constants, changes none.
std::vector<ArrayDuplicate> ReplaceNodeGetListOfAliasMap(rapidxml::xml_node<char>* node,
                                                         const Ondrel::JuceOndrelLib::BasicShared& shared);

// For each duplicate: its aliases put in force (and, when asked, those that
// read as numbers as numeric constants too), then the children of its unit
// that match filter (all when empty), <replace> excepted, to consumer.
void ForEachArrayDuplicate(rapidxml::xml_node<char>* node, Ondrel::JuceOndrelLib::BasicShared& shared,
                           std::string_view filter, const NodeConsumer& consumer, bool numericConstants);

} // namespace XMLUtils
