/*
 * Hands out one constant list, built on the first call and shared by reference, in which position
 * carries the meaning.
 */
#include "Catalogue/PresetTaxonomy.h"

namespace Ondrel {

const std::vector<std::string>& PresetTaxonomy::InstrumentTypeOrder()
{
    static const std::vector<std::string> order{
        "Bass",  "Keys",    "Lead",          "Pad",  "Piano",    "Electric Piano", "Organ",         "Strings",
        "Brass & Winds", "Drums", "Sequence", "Vocal", "Sound Effects", "Custom", "Template"};
    return order;
}

} // namespace Ondrel
