#pragma once

#include <map>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Debug {

// Finds a control that a template instance of the GUI declares: its element
// ("template:Id" with the template's parameters) carries only TITLE=, and
// the control's own title comes from the template's content. Each instance
// of the GUI files is resolved as the builder resolves it (its parameters
// and their defaults as the template's constants), until one makes a
// content element of the title.
class TemplatedControlSearch {
public:
    struct Result {
        bool found = false;
        // The content element with the instance's values in place of the
        // template's parameters: an element the preview builds as it stands.
        std::string text;
        // The file that holds the instance, and the instance's tag ("template:Id").
        std::string file;
        std::string instanceTag;
        // The loop values of an instance inside a <for>.
        std::map<std::string, std::string> loopValues;
    };

    // folder + mainFile and the files it includes, under the builder's shared
    // context (its templates; the constants it holds are left as they were).
    static Result Find(const std::string& folder, const std::string& mainFile, const std::string& title,
                       DeclarativeUI::SShared& shared);
};

} // namespace Ondrel::JuceOndrelLib::Debug
