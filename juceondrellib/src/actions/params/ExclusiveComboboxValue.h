#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Combobox;
namespace DeclarativeUI {
class SShared;
}

// "exclusive_combobox": discrete parameters with one item list that should
// not choose the same item. Each update releases, in the menus of the listed
// combo boxes, the item the parameter left and disables the one it holds
// (non-exclusive items stay enabled). No parameter is ever written.
// Message thread only.
class ExclusiveComboboxValue : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener {
public:
    static ExclusiveComboboxValue* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    ExclusiveComboboxValue(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<DeclarativeUI::ParamId>& ids);
    ~ExclusiveComboboxValue() override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<Combobox*>& GetComboboxes() const { return comboboxes; }
    const std::set<int32_t>& GetNonExclusiveValues() const { return nonExclusiveValues; }

private:
    void AddCombobox(Combobox* combobox);
    void ReadNonExclusiveValues(const std::string& text);

    std::map<int32_t, int32_t> lastIndex;
    std::vector<Combobox*> comboboxes;
    std::set<int32_t> nonExclusiveValues;
};

} // namespace Ondrel::JuceOndrelLib
