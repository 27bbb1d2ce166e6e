/*
 * Searches GUI XML files for the element that declares a component and reports the node, its file
 * and any loop values. A search loads a file into the holder, tries the matcher on the chosen
 * section, then replays the section's loops, since a title may depend on constants that exist only
 * during an iteration. After that it may go on to the included files. The holder owns the document
 * being searched, so loading the next file discards the previous one with its nodes, and a
 * returned node is valid only while the holder keeps its document.
 */
#include "Utils/XMLDeclarationSearch.h"

#include "DeclarativeUI/builder/BasicShared.h"
#include "Utils/ForSource.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XmlDocument.h"

#include <rapidxml/rapidxml.hpp>

#include <set>

namespace XMLUtils {

namespace {

using Node = rapidxml::xml_node<char>;
using Ondrel::JuceOndrelLib::BasicShared;

// Skips children that are not elements, such as text and comments, which rapidxml keeps in the
// same list.
Node* FirstElement(Node* node)
{
    for (Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            return child;
    return nullptr;
}

Node* NextElementSibling(Node* node)
{
    for (Node* sibling = node->next_sibling(); sibling != nullptr; sibling = sibling->next_sibling())
        if (sibling->type() == rapidxml::node_element)
            return sibling;
    return nullptr;
}

// The element after node in pre-order, staying below start; null at the end.
// Iterative, so that a deep document cannot exhaust the stack.
Node* NextInPreOrder(Node* node, const Node* start)
{
    if (Node* child = FirstElement(node))
        return child;
    // Climbs until some ancestor has a next element. In <a><b><c/></b><d/></a> started at a, c has
    // no successor of its own, so the walk climbs to b and finds d; from d it climbs to a and
    // ends. Testing for start first keeps the walk out of the siblings of start.
    for (; node != nullptr && node != start; node = node->parent())
        if (Node* sibling = NextElementSibling(node))
            return sibling;
    return nullptr;
}

// Constants are replaced before the cut, so a colon that comes from a constant ends the title too:
// "Gain:dB" gives "Gain". An element without the attribute has the empty title, which a search for
// an empty title would match.
std::string TitleOf(const Node& node, const BasicShared& shared)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute("title");
    std::string title = attribute == nullptr ? std::string()
                                             : shared.ReplaceConstants(std::string(attribute->value(),
                                                                                   attribute->value_size()));
    const std::size_t colon = title.find(':');
    if (colon != std::string::npos)
        title.resize(colon);
    return title;
}

// node and its descendant elements whose name passes, in document order.
template <typename Predicate>
std::vector<Node*> FindNodesWhere(Node* node, Predicate passes)
{
    // The matches are gathered up front, so the caller can run through them without walking the
    // tree again.
    std::vector<Node*> found;
    for (Node* current = node; current != nullptr; current = NextInPreOrder(current, node))
        if (current->type() == rapidxml::node_element && passes(std::string_view(current->name(), current->name_size())))
            found.push_back(current);
    return found;
}

// Removes the loop's constants however the replay ends.
class LoopConstants {
public:
    LoopConstants(std::vector<ForSource>& sources, BasicShared& shared) : mSources(sources), mShared(shared) {}
    ~LoopConstants()
    {
        // Runs on a normal end, on a match and on an exception alike, so loop constants do not
        // stay behind in the shared context.
        for (const ForSource& source : mSources)
            RemoveConstants(source, mShared, true);
    }
    LoopConstants(const LoopConstants&) = delete;
    LoopConstants& operator=(const LoopConstants&) = delete;

private:
    std::vector<ForSource>& mSources;
    BasicShared& mShared;
};

// Replays each <for> of section until an iteration makes a match.
ComponentDeclaration SearchLoops(Node* section, const std::string& fileName, const DeclarationMatcher& match,
                                 BasicShared& shared)
{
    // Nested loops are in this list as well, and each one is replayed by itself.
    for (Node* loop : FindNodesByName(section, "for")) {
        std::vector<ForSource> sources = ReadForNode(loop, shared);
        // Declared after sources, which it refers to, so that it is destroyed before them.
        const LoopConstants guard(sources, shared);
        for (;;) {
            bool more = true;
            // The call stands left of && so that each source advances even after another has
            // reported its end. The replay stops as soon as one of them has no further value.
            // Advancing comes before matching, so the first values are set before the first look.
            for (ForSource& source : sources)
                more = AdvanceForSource(source, shared, true) && more;
            if (!more)
                break;
            // The whole section is matched, not just the loop's body; what changes between
            // iterations is the constants that titles are resolved with.
            if (Node* node = match(section)) {
                ComponentDeclaration found{node, fileName, {}};
                // The values are recorded now because the guard removes the constants on return.
                for (const ForSource& source : sources)
                    found.loopValues[source.name] = source.current;
                return found;
            }
        }
    }
    return {};
}

std::vector<std::string> IncludedFiles(Node* root)
{
    // Includes are read from "components" whatever section is being searched, and the file names
    // are taken as written, without substituting constants.
    std::vector<std::string> names;
    Node* components = root->first_node("components");
    if (components == nullptr)
        return names;
    for (Node* include : FindNodesByName(components, "xmlfile_component"))
        // An include without a file name has nothing to search.
        if (const rapidxml::xml_attribute<char>* filename = include->first_attribute("filename"))
            names.emplace_back(filename->value(), filename->value_size());
    return names;
}

ComponentDeclaration Search(const std::string& folder, const std::string& fileName, const std::string& section,
                            const DeclarationMatcher& match, std::unique_ptr<xml_tools::XmlDocument>& holder,
                            BasicShared& shared, bool skipOwnNodes, bool followIncludes, int depth,
                            std::set<std::string>& expanded)
{
    // Replaces the document of the previous file, so nodes found in that one must no longer be
    // used. A file that gives no document counts as having no match.
    holder = LoadXmlDocument(folder + fileName, false);
    if (!holder)
        return {};
    Node* root = holder->Document().first_node("rootnode");
    if (root == nullptr)
        return {};
    // Without a section name the first element below the root is taken; if the wanted section is
    // absent, the root itself is searched.
    Node* sectionNode = section.empty() ? FirstElement(root) : root->first_node(section.c_str(), section.size());
    if (sectionNode == nullptr)
        sectionNode = root;

    if (!skipOwnNodes) {
        if (Node* node = match(sectionNode))
            return {node, fileName, {}};
        // Loops come second, so a declaration that matches without loop constants wins and carries
        // no loop values.
        if (ComponentDeclaration found = SearchLoops(sectionNode, fileName, match, shared); found.node != nullptr)
            return found;
    }
    // A file's includes are followed once: files that include each other would loop.
    if (!followIncludes || depth >= kMaxDeclarationSearchDepth || !expanded.insert(fileName).second)
        return {};
    // The holder is reloaded below: the names are copied out first.
    const std::vector<std::string> includes = IncludedFiles(root);
    // First pass: only the own nodes of each include. Because followIncludes is false, these calls
    // return before marking the file as expanded, which leaves it open to the second pass.
    for (const std::string& include : includes)
        if (ComponentDeclaration found =
                Search(folder, include, section, match, holder, shared, false, false, depth + 1, expanded);
            found.node != nullptr)
            return found;
    // Second pass: the own nodes were searched above, so only the includes of each file are
    // followed. If the main file includes A and B, and A includes C, the order is main, A, B, C;
    // whatever C includes then comes before the includes of B.
    for (const std::string& include : includes)
        if (ComponentDeclaration found =
                Search(folder, include, section, match, holder, shared, true, true, depth + 1, expanded);
            found.node != nullptr)
            return found;
    return {};
}

} // namespace

rapidxml::xml_node<char>* FindNodeByTitle(rapidxml::xml_node<char>* node, const std::string& title,
                                          BasicShared& shared)
{
    // Titles are resolved with the constants defined at this moment, so the same tree can give
    // another result in each loop iteration.
    for (Node* current = node; current != nullptr; current = NextInPreOrder(current, node))
        if (current->type() == rapidxml::node_element && TitleOf(*current, shared) == title)
            return current;
    return nullptr;
}

std::vector<rapidxml::xml_node<char>*> FindNodesByName(rapidxml::xml_node<char>* node, std::string_view name)
{
    return FindNodesWhere(node, [name](std::string_view tag) { return tag == name; });
}

std::vector<rapidxml::xml_node<char>*> FindNodesByNamePrefix(rapidxml::xml_node<char>* node, std::string_view prefix)
{
    // substr stops at the end of a shorter tag, which then compares unequal; an empty prefix
    // matches every element.
    return FindNodesWhere(node, [prefix](std::string_view tag) { return tag.substr(0, prefix.size()) == prefix; });
}

ComponentDeclaration FindComponentDeclaration(const std::string& folder, const std::string& fileName,
                                              const std::string& section, const std::string& title,
                                              std::unique_ptr<xml_tools::XmlDocument>& holder, BasicShared& shared,
                                              bool skipOwnNodes, bool followIncludes)
{
    // The lambda holds references to title and shared, which is sound because the matcher is used
    // only during this call.
    return FindDeclaration(
        folder, fileName, section, [&title, &shared](Node* node) { return FindNodeByTitle(node, title, shared); },
        holder, shared, skipOwnNodes, followIncludes);
}

ComponentDeclaration FindDeclaration(const std::string& folder, const std::string& fileName,
                                     const std::string& section, const DeclarationMatcher& match,
                                     std::unique_ptr<xml_tools::XmlDocument>& holder, BasicShared& shared,
                                     bool skipOwnNodes, bool followIncludes)
{
    // A fresh set for each search, so files expanded by an earlier search are followed again.
    std::set<std::string> expanded;
    return Search(folder, fileName, section, match, holder, shared, skipOwnNodes, followIncludes, 0, expanded);
}

} // namespace XMLUtils
