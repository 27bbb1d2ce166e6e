#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rapidxml {
template <class Ch>
class xml_node;
}

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "MCBItemseparator": the template of the lines a column browser's columns draw between rows (horizontal)
// or between the items of one row (vertical). It only holds its look, its orientation and the names of the
// columns that get a copy; drawing is the component's own.
class MCBSeparator : public DeclarativeUI::SmartComponent {
public:
    static constexpr const char* kListNamesAttribute = "list-names";

    MCBSeparator(const std::string& name, DeclarativeUI::SShared* shared);
    ~MCBSeparator() override;

    static std::unique_ptr<MCBSeparator> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);
    // A new separator with default fields; the caller copies the template's look and orientation.
    std::unique_ptr<MCBSeparator> Clone(const std::string& name, DeclarativeUI::SShared* shared) const;
    // "list-names" (mandatory, ";"-separated, constants substituted) and "is-vertical" (boolean).
    void ReadAttributes(const rapidxml::xml_node<char>* node);

    std::vector<std::string> mListNames;
    // The item a column's copy is placed before.
    int64_t mItemIndex = 0;
    bool mIsVertical = false;
    DeclarativeUI::SShared* mShared;
};

} // namespace Ondrel::JuceOndrelLib
