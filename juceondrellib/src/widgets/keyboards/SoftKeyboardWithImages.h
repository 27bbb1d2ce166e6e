#pragma once

#include "xml/XmlForward.h"
#include "widgets/keyboards/SoftKeyboard.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The soft keyboard written the older way: four key images ("white-pressed",
// "white-released", "black-pressed", "black-released") instead of template
// children; it builds the two templates from them, sized to its own width,
// before the common layout. Also the creator of every "soft-keyboard".
class SoftKeyboardWithImages : public SoftKeyboard {
public:
    SoftKeyboardWithImages(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           std::vector<DeclarativeUI::ParamId> ids, int keyCount);

    // "soft-keyboard": the older form when the element has "white-pressed", else the template form.
    // Attribute errors throw Ondrel::CException (a negative "nb-keys-handled" among them).
    static std::unique_ptr<SoftKeyboard> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    // Throws Ondrel::CException "<name>: a soft keyboard needs a white key and a readable white-released
    // image" when there is no white key or its released image has no size.
    void UpdateAfterChildrenLoading() override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;

    int GetWhiteMargin() const { return mWhiteMargin; }

private:
    void AddTemplate(const std::string& suffix, int width, int height, const char* releasedKey,
                     const char* pressedKey);

    int mWhiteMargin = 0;
};

} // namespace Ondrel::JuceOndrelLib
