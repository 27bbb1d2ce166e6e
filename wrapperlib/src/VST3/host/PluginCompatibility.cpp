/*
 * Builds the JSON text that ties the instrument's VST 3 class id to the id derived for its VST2
 * form, and writes it to a stream the host hands in. Both ids are printed by the same FUID route,
 * so they come out in one notation. The text is made afresh from compile-time constants on each
 * request, so calls share no state.
 */
#include "PluginCompatibility.h"

#include "log/CLog.h"
#include "PluginIdentity.h"

#include <cctype>
#include <cstring>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

std::string ClassIdText(const TUID id)
{
    // 32 hex digits plus the terminating zero.
    char text[33] = {};
    FUID::fromTUID(id).toString(text);
    return text;
}

std::string HexByte(unsigned value)
{
    static const char* digits = "0123456789ABCDEF";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

// "VST", the VST2 unique id, then the first nine characters of the lower-cased
// name padded with zero bytes.
std::string Vst2ClassIdText()
{
    // 3 + 4 + 9 bytes fill the 16 of a class id. The unique id gives 4F525633; "Orvex V3" has
    // eight characters, so it gives 6F72766578207633 and a closing 00.
    std::string text = "565354";
    for (int shift = 24; shift >= 0; shift -= 8)
        text += HexByte((PluginIdentity::kVst2UniqueId >> shift) & 0xFF);
    const char* name = PluginIdentity::kPluginName;
    const size_t length = std::strlen(name);
    // The cast to unsigned char comes first because tolower is undefined for negative char values.
    for (size_t i = 0; i < 9; ++i)
        text += HexByte(i < length ? static_cast<unsigned>(std::tolower(static_cast<unsigned char>(name[i]))) : 0u);
    // Read back as a class id and printed again, as hosts print ids.
    FUID id;
    id.fromString(text.c_str());
    TUID bytes;
    id.toTUID(bytes);
    return ClassIdText(bytes);
}

} // namespace

FUnknown* PluginCompatibility::CreateInstance(void* /*context*/)
{
    // Both bases derive from FUnknown, so the cast names the one to go through; a plain conversion
    // would be ambiguous.
    return static_cast<IPluginCompatibility*>(new PluginCompatibility());
}

std::string PluginCompatibility::CompatibilityText()
{
    TUID newId;
    std::memcpy(newId, PluginIdentity::kInstrumentClassId, sizeof(TUID));
    return "[{\"New\": \"" + ClassIdText(newId) + "\",\"Old\": [\"" + Vst2ClassIdText() + "\"],},]";
}

tresult PLUGIN_API PluginCompatibility::getCompatibilityJSON(IBStream* stream)
{
    if (stream == nullptr) {
        CSingleton<CLog>::GetInstance()->LogArgs("parameters", CLog::kError, "[VST2 -> VST3] Failed to open the stream");
        return kResultFalse;
    }
    const std::string text = CompatibilityText();
    const tresult result = stream->write(const_cast<char*>(text.data()), static_cast<int32>(text.size()), nullptr);
    if (result != kResultOk)
        CSingleton<CLog>::GetInstance()->LogArgs("parameters", CLog::kError,
                                                 "[VST2 -> VST3] Failed to write into the stream");
    return result;
}

tresult PLUGIN_API PluginCompatibility::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginCompatibility::iid)) {
        // The reference is counted before the pointer is handed out; the caller releases it.
        addRef();
        *obj = static_cast<IPluginCompatibility*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Ondrel::WrapperLib
