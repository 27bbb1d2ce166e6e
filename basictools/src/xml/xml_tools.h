#pragma once

#include "XmlDocument.h"
#include "XmlForward.h"
#include "XmlPrinter.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Reading, checking, building, printing and saving XML through rapidxml.
// Errors in the input are thrown as Ondrel::CException.
namespace xml_tools {

using Document = rapidxml::xml_document<char>;
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;
using DocumentPtr = std::unique_ptr<Document>;

// Throws "[<context>: ]Node (<name>) required not defined " at the caller's
// file and line when node is null.
void CheckMandatoryNode(const Node* node, const char* sourceFile, int line, std::string_view name,
                        std::string_view context);

// Throws "Node (<name>) required not defined " at the caller's file and line
// when node is null.
void GetMandatoryNode(const Node* node, const char* sourceFile, int line, std::string_view name);

// "1"/"true" and "0"/"false" exactly; anything else throws. The names only
// serve the error text.
bool GetBoolAttributeValue(std::string_view value, std::string_view nodeName, std::string_view attributeName);
bool GetBoolAttribute(const Attribute* attribute, std::string_view nodeName);

// Value of the first attribute with that name (an empty name: the first
// attribute); throws when there is none.
std::string GetAttributeValue(const Node* node, std::string_view name);

// Reads the required "version" attribute as major.minor.patch; returns true.
bool GetVersionAttribute(const Node* node, int& major, int& minor, int& patch);

[[noreturn]] void ThrowParseError(const rapidxml::parse_error& error, std::string_view text,
                                  std::string_view sourceName);

// Parses buffer in place into document with the chosen flags; a parse error
// becomes ThrowParseError(error, buffer, sourceName).
void ParseBuffer(Document& document, std::string& buffer, bool fullParse, std::string_view sourceName);

// The file's bytes; empty when it is missing or cannot be read. A path that is not a regular
// file (a FIFO, device or folder, also through a link) or a file larger than maxBytes is
// refused unread, with an error in the log.
std::string ReadFileToBuffer(const std::string& path, std::uintmax_t maxBytes = kMaxXmlFileBytes);
// Why ReadFileToBuffer refuses the file, naming it ("<path> is not a regular file"); empty when it
// would read it.
std::string ReadRefusal(const std::string& path, std::uintmax_t maxBytes = kMaxXmlFileBytes);

// Reads the file into buffer and parses it in place into document (which
// must stay together with the buffer). False, without parsing, when there is
// nothing to parse. fullParse keeps declarations, comments, doctype and
// processing instructions and checks closing tag names.
// The file is read by ReadFileToBuffer with maxBytes.
bool ParseFile(const std::string& path, const DocumentPtr& document, std::string& buffer, bool fullParse,
               std::uintmax_t maxBytes = kMaxXmlFileBytes);
// ParseFile, then the first top-level "rootnode" element (null when none).
Node* ParseFileAndGetRootNode(const std::string& path, const DocumentPtr& document, std::string& buffer,
                              bool fullParse, std::uintmax_t maxBytes = kMaxXmlFileBytes);

std::unique_ptr<XmlDocument> ParseString(std::string text, bool fullParse);

// Appends the declaration (version "1.0", encoding "utf-8") and an element
// "rootnode", which it returns; null for a null document.
Node* AddDeclaration(const DocumentPtr& document);

// Prints the document into a temporary file beside path and renames it over
// path, so the target is replaced whole or not at all. False when there is no
// document or on any I/O failure (reason, when given, then tells why); a
// printing error (invalid UTF-8) throws and leaves the target untouched.
bool SaveFile(const std::string& path, const Document* document, std::string* reason = nullptr);
bool SaveFile(const std::string& path, const DocumentPtr& document, std::string* reason = nullptr);

std::string PrintToString(const Node* node);

// Builders: names and values are copied into the document's pool.
Node* AddNode(Document& document, std::string_view name, Node* parent);
void AddAttribute(Document& document, Node* node, std::string_view name, std::string_view value);
// Copies the element tree below source (attributes and child elements, not
// node values) as a new element called name.
Node* CopyNode(Document& document, std::string_view name, Node* parent, const Node* source);

} // namespace xml_tools
