#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// How the browser controller configures one filter category; copied by Init.
struct SmartFilledControllerSettings {
    // The table of the category's names ("Packs").
    std::string name;
    // The Preset_Id column holding a key of that table ("pack"); empty for characteristics.
    std::string column;
    // Names the category's rows of the Descriptions table and its usage events.
    std::string displayName;
    // The table's alias in the browser's queries ("p").
    std::string shortName;
    // An optional extra condition on the category table: column, value and
    // the operator of the matching-names query (0 " = ", 1 " != ", else none).
    std::string text5;
    std::string text6;
    int value = 0;
    // The loaded items are sorted by name (else kept in the query's order).
    bool sort = true;
    bool multiSelect = false;
};

} // namespace Ondrel::JuceOndrelLib
