#pragma once

#include "XmlForward.h"

#include <cstddef>
#include <string>

// Edits of XML source text that leave everything else in the file as the
// author wrote it (comments, spacing, attribute order): the developer tools
// write a changed widget or predefined style back into its description file.
// Nodes are found in the text by their "title" attribute.
namespace xml_tools {

// "" for a null node; the "title" of a "predefined-style" node; for any other
// node the name of the style it uses (its "predefined-style" attribute), "" without one.
std::string GetPredefinedStyleTitle(const rapidxml::xml_node<char>* node);

// before/after the first ':'; both empty when there is none.
void SplitAtColon(const std::string& text, std::string& before, std::string& after);

// Where name followed by =", = ", =" or  = " (tried in that order, each over
// the whole text) begins; npos when none occurs. A plain substring search:
// "title" also matches the end of "subtitle".
std::size_t FindAttributeInText(const std::string& text, const std::string& name);

// The double-quoted value after the attribute ("" when absent); with
// stopAtColon only the part before its first ':'.
std::string GetAttributeValueFromText(const std::string& text, const std::string& name, bool stopAtColon);

// Erases the attribute from its name through its value's closing quote; the
// blanks around it stay.
void RemoveAttributeFromText(std::string& text, const std::string& name);

// The node's span in the text: start at its "<", end one past its last ">",
// searching from position from. False, with start and end unreliable, when
// the span cannot be told for certain: no "title" on the node or on the last
// child element on the way, a title that is not in the text, an element of another
// name there, or an end that is not the node's own "/>" or end tag.
bool FindNodeSpanInText(const std::string& text, const rapidxml::xml_node<char>* node, std::size_t from,
                        std::size_t& start, std::size_t& end);

// Replaces the node's span in the file (and the line break after it) by the
// node's printed form, written through a temporary file. False for a null
// node, an empty or unreadable file, a span that cannot be told for certain,
// or a failed write; the file is then unchanged. The printer's UTF-8 errors
// pass through.
bool ReplaceNodeInFile(const std::string& path, const rapidxml::xml_node<char>* node);

} // namespace xml_tools
