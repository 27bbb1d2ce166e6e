#pragma once

#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The help texts of one console command.
struct ConsoleCommandHelp {
    std::string name;
    std::string usage;
    std::string summary;
    std::string details;
};

// The console's 36 commands in name order, with the help that "help" shows for them.
const std::vector<ConsoleCommandHelp>& ConsoleCommandHelpTexts();

} // namespace Ondrel::WrapperLib
