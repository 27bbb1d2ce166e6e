#pragma once

#include <map>
#include <string>
#include <string_view>

// Text substitution of named values in GUI and description texts.
namespace stlutils {

using TextTable = std::map<std::string, std::string>;

// Plain constants: a text equal to a name becomes its value. Otherwise every
// occurrence of each name (names in sorted order) is replaced by its value,
// resuming after each inserted value; when something was replaced and the
// result is itself a name, that name's value.
std::string replace_constants(const std::string& text, const TextTable& constants);

// "${NAME}" references, nested ones included ("${COLOR_${I}}" resolves the
// inner one first). Inserted values are never scanned again. A name that the
// table lacks throws Ondrel::CException "In string \"<text>\", constant not
// found: <name>"; an unclosed reference throws "Brackets mismatch in string: <text>";
// references nested more than 64 deep throw "Constants nested deeper than 64
// levels in string: <text>".
std::string replace_variables(std::string_view text, const TextTable& variables);

// The same expansion, except that a name the table lacks stays as written and
// the expansion goes on after it.
std::string ExpandVariables(std::string_view text, const TextTable& variables);

} // namespace stlutils
