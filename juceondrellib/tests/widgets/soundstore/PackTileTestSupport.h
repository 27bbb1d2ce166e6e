#pragma once

// A pack tile's drawables as a GUI file gives them to a pack grid's template,
// and pack records to show on it.
#include "SoundStore/StoreRecords.h"

#include <string>

namespace OrvexTest {

// The parts of a tile 180 × 90 (withLine false leaves the strike-through out).
inline std::string PackTileDrawables(bool withLine = true)
{
    const std::string text = " font='DejaVu Sans' text-justify='l'";
    std::string xml =
        "<drawable title='Sound Bank Icon Back' x='0' y='0' w='180' h='90' bg-color='ff26303a'/>"
        "<drawable-image title='Sound Bank Icon' x='120' y='8' w='52' h='52'/>"
        "<drawable title='Sound Bank Name' x='8' y='6' w='110' h='20' fontsize='14' text-color='ffffffff'" + text + "/>"
        "<drawable title='Sound Bank Baseline' x='8' y='26' w='110' h='16' fontsize='10' text-color='ffa0b0c0'" + text + "/>"
        "<drawable title='Sound Bank Price 1' x='0' y='62' w='90' h='20' fontsize='12' text-color='ffffd060'" + text + "/>"
        "<drawable title='Sound Bank Price 2' x='0' y='62' w='90' h='20' fontsize='12' text-color='ffffffff'" + text + "/>"
        "<drawable title='Sound Bank Price Delimiter' x='0' y='62' w='20' h='20' fontsize='12' text=' | '"
        " text-color='ff808080'" + text + "/>"
        "<drawable title='Sound Bank Count' x='0' y='62' w='90' h='20' fontsize='12' text-color='ffffffff'" + text + "/>"
        "<drawable title='Sound Bank New Icon' x='150' y='66' w='24' h='16' fontsize='11' text='NEW'" + text + "/>"
        "<drawable title='Sound Bank Play' x='130' y='20' w='30' h='30' fontsize='20' text='>' text-color='00ffffff'"
        " border-color='00ffffff' border-width='1'" + text + "/>";
    if (withLine)
        xml += "<line title='Sound Bank Price Strikethrough' x1='0' y1='0' x2='10' y2='0' line-color='ffffffff'"
               " line-thickness='1.5'/>";
    return xml;
}

inline Ondrel::JuceOndrelLib::PresetPackShortInfo PackRecord(const std::string& name, const std::string& price,
                                                               const std::string& basePrice, int32_t productId = 42)
{
    Ondrel::JuceOndrelLib::PresetPackShortInfo record;
    record.productId = productId;
    record.name = name;
    record.price = price;
    record.basePrice = basePrice;
    record.presetCount = 64;
    record.baseline = "Bright analog pads";
    return record;
}

} // namespace OrvexTest
