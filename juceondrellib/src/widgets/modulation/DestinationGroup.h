#pragma once

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
class IViewControlled;
} // namespace DeclarativeUI
class SoftBar;

// The controls of one row of a destination editor, found among its
// children (not owned); the optional ones may be null.
struct DestinationGroup {
    DeclarativeUI::SmartComponent* container = nullptr;
    DeclarativeUI::SmartComponent* text = nullptr;
    SoftBar* amount = nullptr;
    DeclarativeUI::IViewControlled* onOff = nullptr;
    DeclarativeUI::IViewControlled* sidechainSource = nullptr;
    SoftBar* sidechainAmount = nullptr;
    DeclarativeUI::SmartComponent* sidechainAmountBorder = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
