#pragma once

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::WrapperLib {

// Reading of an actions file's "constants" element into the build context.
class ActionFileParsingHelper {
public:
    // The chain of files being read, outermost first: an include that is
    // already open would recurse without end and is refused.
    using OpenFiles = std::vector<std::string>;

    // Reads the "constants" child of root: "xmlfile" includes (against folder),
    // then "string" and "double" constants. False when it stopped at an
    // unsupported child (logged); description errors throw Ondrel::CException.
    static bool ParseActionConstants(const rapidxml::xml_node<char>* root,
                                     JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& folder);
    static bool ParseActionConstants(const rapidxml::xml_node<char>* root,
                                     JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& folder,
                                     OpenFiles& openFiles);
    // Throws "Actions file <path> includes itself" when path is in the chain.
    static void CheckNotOpen(const OpenFiles& openFiles, const std::string& path);
};

} // namespace Ondrel::WrapperLib
