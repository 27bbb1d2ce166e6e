/*
 * Builds text boxes from XML and keeps a bound box and its parameter in step in both directions.
 * Create makes a plain TextBox, or a TextBoxControlled when a "param" attribute is found. Typed
 * text goes through EncodeText, which opens an edit gesture and writes either raw bytes or a
 * normalised value; NotifyEditFinished closes the gesture. In the other direction
 * UpdateViewFromModel turns the parameter into text, shows it and emits the signal. WriteData and
 * WriteDiscrete must stay the inverse of TextOfParameter, or a value would change merely by being
 * shown and entered again.
 */
#include "widgets/textboxes/TextBoxControlled.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/textboxes/TextBoxNumber.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

// A discrete box's text longer than this is no value index.
constexpr std::size_t kMaxDiscreteTextLength = 9;

} // namespace

std::unique_ptr<TextBox> TextBox::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    const STextBoxAttribute attributes = GetTextBoxAttribute(node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    // The style is searched too, so "param" may come from a predefined style and still give a
    // bound box.
    if (XMLUtils::GetAttribute("param", node, style) == nullptr)
        return std::make_unique<TextBox>(name, attributes);
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto box = std::make_unique<TextBoxControlled>(name, attributes, shared.mGenerator, parameters.paramId);
    // The kind is checked before the first display, so an unsuitable parameter throws out of
    // Create and its value is never shown.
    box->CheckParameterKind();
    box->UpdateViewFromModel(DeclarativeUI::kNoParamId);
    return box;
}

TextBoxControlled::TextBoxControlled(const std::string& name, const STextBoxAttribute& attributes,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     DeclarativeUI::ParamId id)
    : TextBox(name, attributes), IViewControlled(generator, {id}, this)
{
}

TextBoxControlled::~TextBoxControlled() = default;

void TextBoxControlled::CheckParameterKind()
{
    DeclarativeUI::IParameterController& controller = GetParameterController(DeclarativeUI::kNoParamId);
    if (controller.IsDataParam())
        return;
    const std::string name = getName().toStdString();
    if (!controller.IsDiscrete())
        throw CException(name + ": TextBox parameter must be data or discrete.", __FILE__, __LINE__);
    // A discrete value is entered and shown as a number, so a box of a text type could not express
    // it. Data parameters have returned above and accept any data type.
    if (!IsNumeric())
        throw CException(name + ": TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".",
                         __FILE__, __LINE__);
}

bool TextBoxControlled::RegisterSignalImpl(const std::string& name)
{
    if (name == "TextUpdated")
        return DeclarativeUI::MakeOwnedSignal(mTextUpdatedSignal, *this, name, DeclarativeUI::e_void_string);
    return TextBox::RegisterSignalImpl(name);
}

void TextBoxControlled::NotifyEditFinished(bool validated)
{
    // The base class goes first, so that anything it still writes through EncodeText falls inside
    // the open gesture.
    TextBox::NotifyEditFinished(validated);
    if (mGestureStarted && HasController()) {
        GetParameterController(DeclarativeUI::kNoParamId).EndEdit();
        mGestureStarted = false;
    }
}

void TextBoxControlled::EncodeText()
{
    TextBox::EncodeText();
    if (!HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(DeclarativeUI::kNoParamId);
    // Many calls during one edit share a single BeginEdit. When gestures are not allowed the value
    // is still written, but the flag stays false and NotifyEditFinished sends no EndEdit.
    if (!mGestureStarted && mGestureAllowed) {
        controller.BeginEdit();
        mGestureStarted = true;
    }
    if (controller.IsDataParam())
        WriteData(controller, GetText());
    else
        WriteDiscrete(controller, GetText());
}

// Numbers are stored as four bytes, lowest first: 258 becomes 02 01 00 00. If Parse gives no
// value, data stays empty and the parameter is filled with zeros.
void TextBoxControlled::WriteData(DeclarativeUI::IParameterController& controller, const std::string& text)
{
    std::string data;
    if (IsNumeric()) {
        if (const auto value = TextBoxNumber::Parse(text, GetDataType() == Hex, "EncodeText"))
            for (int shift = 0; shift < 32; shift += 8)
                data.push_back(static_cast<char>((*value >> shift) & 0xFFu));
    } else {
        data = text;
    }
    // The controller always gets exactly its own size: shorter data is padded with zeros, longer
    // data loses its end. In a two-byte parameter 258 is stored as 02 01.
    data.resize(controller.GetDataSize(), '\0');
    controller.SetData(data.data(), static_cast<int32_t>(data.size()), true);
}

// Turns the typed number into a value from 0 to 1. With five items and an offset of 1, "3" gives
// index 2 and 2 / 4 = 0.5; "9" gives 8, is clamped to index 4 and becomes 1.0; "0" gives -1 and is
// clamped to index 0.
void TextBoxControlled::WriteDiscrete(DeclarativeUI::IParameterController& controller, const std::string& text)
{
    if (text.empty() || text.size() > kMaxDiscreteTextLength) {
        UpdateViewFromModel(DeclarativeUI::kNoParamId);
        return;
    }
    int entered = 0;
    // The length limit does not rule out overflow: nine hex digits can exceed an int. std::stoi
    // then throws out_of_range, and invalid_argument for text without a number; both derive from
    // logic_error.
    try {
        entered = std::stoi(text, nullptr, GetDataType() == Hex ? 16 : 10);
    } catch (const std::logic_error&) {
        // Typed input is never thrown: the box shows the parameter again.
        OLOG("gui", CLog::kError, "the text of textbox ", getName().toStdString(), " is no value index : ", text);
        UpdateViewFromModel(DeclarativeUI::kNoParamId);
        return;
    }
    // Widened first, so that taking off a large or negative offset cannot overflow an int.
    const long long n = static_cast<long long>(entered) - mDiscreteOffset;
    const int count = controller.GetItemCount();
    // With no items this yields -1, which std::max lifts to 0 below; the count <= 1 case then
    // avoids dividing by zero or by a negative number.
    long long index = n >= count ? count - 1 : n;
    const bool clamped = n >= count || index < 0;
    index = std::max(index, 0LL);
    const float normalised = count <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    SetSelectedValue(clamped, normalised);
}

std::string TextBoxControlled::TextOfParameter(DeclarativeUI::IParameterController& controller) const
{
    const bool hex = GetDataType() == Hex;
    if (controller.IsDataParam()) {
        if (!IsNumeric())
            return controller.GetValueAsString();
        const auto [bytes, size] = controller.GetData();
        uint32_t value = 0;
        // Null data gives 0, and with fewer than four bytes the upper ones stay zero. Going
        // through unsigned char keeps a byte such as 0x80 from being sign-extended over the higher
        // bits.
        for (int i = 0; bytes != nullptr && i < std::min<int32_t>(size, 4); ++i)
            value |= static_cast<uint32_t>(static_cast<const unsigned char*>(bytes)[i]) << (8 * i);
        return TextBoxNumber::Format(value, hex);
    }
    const int count = controller.GetItemCount();
    // Undoes the scaling of WriteDiscrete although it multiplies by count, not count - 1: with
    // five items 0.5 gives 2.5 and so index 2, while 1.0 gives 5 and needs the clamp to reach 4.
    const int index =
        count < 1 ? 0 : std::clamp(static_cast<int>(std::trunc(controller.GetValue() * static_cast<float>(count))), 0,
                                   count - 1);
    const long long shown = static_cast<long long>(index) + mDiscreteOffset;
    // Format takes an unsigned number, so -1 would appear as 4294967295. Negative numbers are
    // therefore written in decimal, even in a hex box.
    return shown < 0 ? std::to_string(shown) : TextBoxNumber::Format(static_cast<uint32_t>(shown), hex);
}

// The id is ignored because the box has just one parameter.
void TextBoxControlled::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    if (!HasController())
        return;
    std::string text = TextOfParameter(GetParameterController(DeclarativeUI::kNoParamId));
    // Left out while editing, so that a user who clears the box does not get the substitute text
    // put in under the caret.
    if (text.empty() && mForceEmptyText && !mEditing)
        text = GetEmptyText();
    ShowTextFromModel(text);
    // Sends what the box holds after the update, read back through GetText, and not the local
    // string.
    DeclarativeUI::EmitOwnedSignal(mTextUpdatedSignal, GetText());
}

} // namespace Ondrel::JuceOndrelLib
