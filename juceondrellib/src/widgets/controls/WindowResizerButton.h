#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "widgets/buttons/Button.h"
#include "widgets/controls/WindowResizer.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "windowresizerbutton": a toggle button that enlarges the editor while on
// and shrinks it back when switched off (see WindowResizer).
class WindowResizerButton : public Button, public DeclarativeUI::ISmartComponentListener, public WindowResizer {
public:
    WindowResizerButton(const std::string& name, int toggleMode, const ResizerAttributes& amounts);
    ~WindowResizerButton() override;

    static std::unique_ptr<WindowResizerButton> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    // Button's signals, then listens to its own toggles and enlarges once when on.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component) override;

protected:
    bool IsResizerOn() const override { return GetToggleState(); }
};

} // namespace Ondrel::JuceOndrelLib
