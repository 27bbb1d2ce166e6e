#pragma once

#include "DeclarativeUI/attributes/ParamId.h"
#include "xml/XmlForward.h"

#include <optional>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class IViewControlled;
}

// The discrete parameters by list position that the slot widgets (pedal
// board, stomps, module manager) choose their panels with. An entry without
// a controller (a parameter the build did not find) reads as item 0 and
// takes no writes.
namespace Ondrel::JuceOndrelLib::SlotParameters {

// The list position of id, -1 when the list does not hold it.
int PositionOf(const DeclarativeUI::IViewControlled& binding, DeclarativeUI::ParamId id);
int ItemIndexAt(DeclarativeUI::IViewControlled& binding, int position);
int ItemCountAt(DeclarativeUI::IViewControlled& binding, int position);
float ValueAt(DeclarativeUI::IViewControlled& binding, int position);
// Writes item / (count - 1) (0 with fewer than two items) without notification.
void SetItemSilently(DeclarativeUI::IViewControlled& binding, int position, int item);
void SetValueSilently(DeclarativeUI::IViewControlled& binding, int position, float value);

// The node's own attribute as a decimal integer (optional sign and leading
// digits, 0 when there are none); unset when absent.
std::optional<int> ReadDecimal(const rapidxml::xml_node<char>* node, const char* name);
// The same, required: "Attribute (<name>) required not defined" when absent.
int ReadRequiredDecimal(const rapidxml::xml_node<char>* node, const char* name);

} // namespace Ondrel::JuceOndrelLib::SlotParameters
