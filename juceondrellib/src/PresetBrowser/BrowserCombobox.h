#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class TextBox;

// TEMPORARY: the least of the browser's combo box that the combo-box popup
// needs: its optional text entry (the child whose name contains "text"),
// which it listens to. No menu, items or modes yet.
class BrowserCombobox : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    explicit BrowserCombobox(const std::string& name);
    ~BrowserCombobox() override;

    // The creator of "browsercombobox".
    static std::unique_ptr<BrowserCombobox> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    TextBox* GetTextBox() const { return mTextBox; }

private:
    TextBox* mTextBox = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
