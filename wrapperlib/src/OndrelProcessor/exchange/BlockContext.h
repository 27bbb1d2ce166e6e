#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// What the enclosing block instances hand to the parameters inside them: the
// prefixes of their names, display names and engine names, the separator
// flag of the innermost block and the default groups. A default value is the
// context at the top of a section.
struct BlockContext {
    std::string mBlockNodeName;    // for example Voice2_Osc1
    std::string mBlockDisplayName; // display-name prefix
    std::string mBlockProcName;    // engine-name prefix
    bool mUnderscore = true;       // "_" after the prefixes (the display name always takes a blank)
    bool mProcNameNoPrefix = false; // explicit engine names do not take the node-name prefix
    std::string mParentGroupName;
    std::string mGroupName;
};

} // namespace Ondrel::WrapperLib
