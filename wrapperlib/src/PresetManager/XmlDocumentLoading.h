#pragma once

#include <memory>
#include <string>

namespace xml_tools {
class XmlDocument;
}

namespace Ondrel::WrapperLib {

// A parsed XML document with the text it was parsed from, held through one owning pointer.
using XmlDocumentHolder = xml_tools::XmlDocument;

// Reads and parses the file into a new holder that replaces the caller's.
// False, the holder untouched, for a missing, unreadable or empty file; a
// parse error raises Ondrel::CException ("Failed to parse file: ...") and
// leaves the holder untouched too. A file of blanks gives a holder whose root
// is null. keepAll keeps declaration, comment, DOCTYPE and processing nodes.
bool LoadXmlDocument(const std::string& path, std::unique_ptr<XmlDocumentHolder>& holder, bool keepAll);
// Empties the pointer and destroys what it held.
void FreeXmlDocument(std::unique_ptr<XmlDocumentHolder>& holder);

} // namespace Ondrel::WrapperLib
