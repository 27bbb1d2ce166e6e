#pragma once

#include "xml/XmlForward.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xml_tools {
class XmlDocument;
}
namespace Ondrel::JuceOndrelLib {
class BasicShared;
}

// Finding the XML declaration of a component from its title, for the
// developer tools: the main GUI file, its loops and its included files.
namespace XMLUtils {

struct ComponentDeclaration {
    // The matching node (in the holder's document); null when nothing matched.
    rapidxml::xml_node<char>* node = nullptr;
    // The file that holds it, as named to the search or by its including node.
    std::string file;
    // For a match inside a <for> iteration: each loop variable and its value.
    std::map<std::string, std::string> loopValues;
};

// The first element, in depth-first order from node itself, whose "title"
// (constants substituted, cut before its first ':') equals title.
rapidxml::xml_node<char>* FindNodeByTitle(rapidxml::xml_node<char>* node, const std::string& title,
                                          Ondrel::JuceOndrelLib::BasicShared& shared);

// node and its descendant elements named name, in document order.
std::vector<rapidxml::xml_node<char>*> FindNodesByName(rapidxml::xml_node<char>* node, std::string_view name);
// node and its descendant elements whose name starts with prefix, in document order.
std::vector<rapidxml::xml_node<char>*> FindNodesByNamePrefix(rapidxml::xml_node<char>* node, std::string_view prefix);

// The element a search looks for below a section node (null: none there).
using DeclarationMatcher = std::function<rapidxml::xml_node<char>*(rapidxml::xml_node<char>* section)>;

// Searches folder + fileName (section "components" or another top-level
// child of "rootnode"; the root without one): its own nodes unless
// skipOwnNodes, replaying each <for> loop, then, with followIncludes, the
// files its "xmlfile_component" nodes name, level by level. holder keeps the
// document of the last file read (the matching one on success).
ComponentDeclaration FindComponentDeclaration(const std::string& folder, const std::string& fileName,
                                              const std::string& section, const std::string& title,
                                              std::unique_ptr<xml_tools::XmlDocument>& holder,
                                              Ondrel::JuceOndrelLib::BasicShared& shared, bool skipOwnNodes,
                                              bool followIncludes);

// The same search for the first element that match finds (the title search above is one).
ComponentDeclaration FindDeclaration(const std::string& folder, const std::string& fileName,
                                     const std::string& section, const DeclarationMatcher& match,
                                     std::unique_ptr<xml_tools::XmlDocument>& holder,
                                     Ondrel::JuceOndrelLib::BasicShared& shared, bool skipOwnNodes,
                                     bool followIncludes);

// Include levels followed at most (each file's includes are followed once).
inline constexpr int kMaxDeclarationSearchDepth = 16;

} // namespace XMLUtils
