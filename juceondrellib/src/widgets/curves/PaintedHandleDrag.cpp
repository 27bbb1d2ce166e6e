/*
 * Loads the normal and fine drag divisors from XML and stores them for Press to choose between and
 * Offset to divide by.
 */
#include "widgets/curves/PaintedHandleDrag.h"

#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdlib>
#include <string>

namespace Ondrel::JuceOndrelLib {

void PaintedHandleDrag::ReadPrecisions(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style)
{
    const auto read = [&](const char* name, int fallback) {
        const auto* attribute = XMLUtils::GetAttribute(name, node, style);
        // Text that is not a number gives 0 here, which SetPrecisions then turns into the default.
        return attribute != nullptr ? std::atoi(std::string(attribute->value(), attribute->value_size()).c_str()) : fallback;
    };
    SetPrecisions(read("mouse-precision", kDefaultPrecision), read("mouse-precision-finetune", kDefaultFinetune));
}

void PaintedHandleDrag::SetPrecisions(int precision, int finetune)
{
    mPrecision = precision != 0 ? precision : kDefaultPrecision;
    mFinetune = finetune != 0 ? finetune : kDefaultFinetune;
    // Offset already has a usable, non-zero divisor before the first Press.
    mCurrent = mPrecision;
}

} // namespace Ondrel::JuceOndrelLib
