/*
 * Finds the optional text entry among the loaded children, limits what can be typed there and
 * listens to it until destruction.
 */
#include "PresetBrowser/BrowserCombobox.h"

#include "CException.h"
#include "widgets/TextBox.h"

namespace Ondrel::JuceOndrelLib {

BrowserCombobox::BrowserCombobox(const std::string& name) : SmartComponent(name)
{
    // Qualified so that the listener base's name is set, not the component's.
    ISmartComponentListener::name = name + "_Listener";
}

BrowserCombobox::~BrowserCombobox()
{
    // The text box is a child held by the base class, which is destroyed after this body, so the
    // pointer is still valid here.
    if (mTextBox != nullptr)
        mTextBox->RemoveListener(this);
}

std::unique_ptr<BrowserCombobox> BrowserCombobox::Create(const rapidxml::xml_node<char>* /*node*/,
                                                         const std::string& name, DeclarativeUI::SShared& /*shared*/)
{
    return std::make_unique<BrowserCombobox>(name);
}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    // The base class goes first, before the children are searched.
    SmartComponent::UpdateAfterChildrenLoading();
    for (const SmartChildEntry& entry : GetSmartChildren()) {
        if (entry.name.find("text") == std::string::npos)
            continue;
        mTextBox = dynamic_cast<TextBox*>(entry.child.get());
        // No child named with "text" is fine and leaves mTextBox null; one that is not a TextBox
        // throws.
        if (mTextBox == nullptr)
            throw CException("[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox", __FILE__,
                             __LINE__);
        mTextBox->SetInputRestriction(0, TextBox::kLimitedStringCharacters);
        mTextBox->AddListener(this);
    }
}

} // namespace Ondrel::JuceOndrelLib
