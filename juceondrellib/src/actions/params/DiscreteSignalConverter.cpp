/*
 * Turns an index into a typed value by looking it up in a table read from XML and sending the
 * row's value as a signal. GetTypeAndChildrenInfo reads the type and rows, also for the derived
 * converters. ConnectInput ties a source signal to one of the Convert slots, and ConnectOutput
 * ties the signal that belongs to the type to a destination. The type is fixed at construction and
 * decides which fields of a row are filled, which signal is sent and which form the
 * "ChangeChildValue" slot takes.
 */
#include "DiscreteSignalConverter.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLDoubleAttributes.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/Gradient.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <functional>
#include <limits>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Ties the type's text in XML to its enum value and to the name of the signal that carries it.
struct TypeRow {
    std::string_view text;
    DiscreteSignalConverter::EType type;
    const char* signal;
};

// The signal names must equal those compared in RegisterSignalImpl, because ConnectOutput takes
// them from here. A new type needs a row here and a larger array size, as well as a case in
// ReadRow, in Convert and in RegisterSignalImpl.
constexpr std::array<TypeRow, 9> kTypes{{
    {"string", DiscreteSignalConverter::kString, "StringChanged"},
    {"color", DiscreteSignalConverter::kColor, "ColorChanged"},
    {"int", DiscreteSignalConverter::kInt, "IntChanged"},
    {"double", DiscreteSignalConverter::kDouble, "DoubleChanged"},
    {"string_int", DiscreteSignalConverter::kStringInt, "StringIntChanged"},
    {"int_int", DiscreteSignalConverter::kIntInt, "IntIntChanged"},
    {"int_int_int", DiscreteSignalConverter::kIntIntInt, "IntIntIntChanged"},
    {"double_double", DiscreteSignalConverter::kDoubleDouble, "DoubleDoubleChanged"},
    {"gradient", DiscreteSignalConverter::kGradient, "GradientChanged"},
}};

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Reads one row's values by the table's type; every value is required.
class RowReader {
public:
    // Keeps a pointer to the element and a reference to the shared state without owning either, so
    // a reader must not outlive them. It is made as a temporary for one row.
    RowReader(const rapidxml::xml_node<char>* child, SShared& shared) : mChild(child), mShared(shared) {}

    std::string Text(const char* name) const
    {
        const auto* attribute = mChild->first_attribute(name);
        XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
        // The length is passed along, so the value need not end in a zero.
        return mShared.ReplaceConstants({attribute->value(), attribute->value_size()});
    }
    int32_t Int(const char* name) const
    {
        return XMLUtils::GetRequiredAttribute<int>(name, mChild, nullptr, mShared.mNumericConstants, kIntMax, {});
    }
    double Double(const char* name) const
    {
        return XMLUtils::GetRequiredDoubleAttributeWithMax(name, mChild, nullptr, mShared.mNumericConstants,
                                                           std::numeric_limits<double>::max(), {});
    }
    std::string Colour() const
    {
        const auto* attribute = mChild->first_attribute("color");
        XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, "color", {});
        // The colour is resolved once, while the table is read, and stored as eight hex digits
        // with alpha first: opaque red becomes "FFFF0000". The destination thus receives a
        // finished colour and no constant name.
        return AColour::GetColourFromAttribute(attribute, mShared).toDisplayString(true).toStdString();
    }
    std::string GradientText() const
    {
        // Parsing and writing back brings the stops into the form that ColourStopsToString
        // produces, with constants already replaced.
        return Gradient::ColourStopsToString(Gradient::ParseColourStops(Text("gradient"), &mShared));
    }

private:
    const rapidxml::xml_node<char>* mChild;
    SShared& mShared;
};

// Fills only the fields that belong to the type and leaves the others at their defaults. Convert
// reads the same fields, so the two switches must agree: a string goes to stringValue, a colour or
// gradient to textValue.
DiscreteSignalConverter::SChildInfo ReadRow(const RowReader& reader, DiscreteSignalConverter::EType type)
{
    DiscreteSignalConverter::SChildInfo row;
    switch (type) {
    case DiscreteSignalConverter::kString:
        row.stringValue = reader.Text("string");
        break;
    case DiscreteSignalConverter::kColor:
        row.textValue = reader.Colour();
        break;
    case DiscreteSignalConverter::kInt:
        row.int1 = reader.Int("int");
        break;
    case DiscreteSignalConverter::kDouble:
        row.double1 = reader.Double("double");
        break;
    case DiscreteSignalConverter::kStringInt:
        row.stringValue = reader.Text("string");
        row.int1 = reader.Int("int");
        break;
    case DiscreteSignalConverter::kIntInt:
        row.int1 = reader.Int("int1");
        row.int2 = reader.Int("int2");
        break;
    case DiscreteSignalConverter::kIntIntInt:
        row.int1 = reader.Int("int1");
        row.int2 = reader.Int("int2");
        row.int3 = reader.Int("int3");
        break;
    case DiscreteSignalConverter::kDoubleDouble:
        row.double1 = reader.Double("double1");
        row.double2 = reader.Double("double2");
        break;
    case DiscreteSignalConverter::kGradient:
        row.textValue = reader.GradientText();
        break;
    }
    return row;
}

} // namespace

DiscreteSignalConverter* DiscreteSignalConverter::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                         SShared& shared)
{
    // Only a starting value: GetTypeAndChildrenInfo either sets the type or throws.
    EType type = kString;
    std::vector<SChildInfo> rows;
    GetTypeAndChildrenInfo(node, name, shared, type, rows);
    return new DiscreteSignalConverter(name, type, rows);
}

void DiscreteSignalConverter::GetTypeAndChildrenInfo(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     SShared& shared, EType& type, std::vector<SChildInfo>& rows)
{
    // Used only as a prefix for error messages. An element with any name other than
    // "discrete_param_converter" gets the second text.
    const std::string tag = std::string_view(node->name(), node->name_size()) == "discrete_param_converter"
                                ? "[discrete_param_converter] "
                                : "[discrete_signal_converter] ";
    rows.clear();
    const auto* typeAttribute = node->first_attribute("type");
    XMLUtils::ThrowIfAttributeMissing(typeAttribute, __FILE__, __LINE__, "type", {});
    const std::string_view text(typeAttribute->value(), typeAttribute->value_size());
    // An exact comparison that respects case, so "Int" is an unknown type. It comes before the
    // children because the type decides which attributes each row must have.
    const auto found = std::find_if(kTypes.begin(), kTypes.end(), [text](const TypeRow& row) { return row.text == text; });
    if (found == kTypes.end())
        throw Ondrel::CException(tag + "Unknown type " + std::string(text), __FILE__, __LINE__);
    type = found->type;

    // The cast is there because the helper hands out non-const nodes; the callback itself only
    // reads them. Rows are appended in the order of the calls, and that order gives them their
    // index.
    UIBuilderUtils::ForEachChildNode(
        const_cast<rapidxml::xml_node<char>*>(node), shared, "child",
        [&](rapidxml::xml_node<char>* child) {
            const bool ignored =
                XMLUtils::GetBoolAttribute("ignore", child, nullptr, false, shared.mNumericConstants);
            if (ignored) {
                for (const char* value : {"string", "int", "color"})
                    if (child->first_attribute(value) != nullptr)
                        throw Ondrel::CException(tag + "ignored child can't have a value." + name, __FILE__,
                                                 __LINE__);
                // An ignored child still takes a place in the table. With three children of which
                // the second is ignored, the third keeps index 2 and index 1 sends nothing;
                // without the gap the third would move to 1.
                SChildInfo gap;
                gap.ignored = true;
                rows.push_back(gap);
                return;
            }
            rows.push_back(ReadRow(RowReader(child, shared), found->type));
        },
        0);
}

std::string DiscreteSignalConverter::GetSignalName(EType type)
{
    for (const TypeRow& row : kTypes)
        if (row.type == type)
            return row.signal;
    // Reached only for a value that is not in the table.
    return {};
}

DiscreteSignalConverter::DiscreteSignalConverter(const std::string& converterName, EType type,
                                                 const std::vector<SChildInfo>& rows)
    : mType(type), mRows(rows)
{
    name = converterName;
    RegisterSlot("Convert", e_void_int, std::function<void(int)>([this](int index) { Convert(index); }));
    // Sends every row in turn, so a table of three rows can lead to three signals from one call.
    // An empty table sends nothing this way.
    RegisterSlot("ConvertVoid", e_void_void, std::function<void()>([this] {
                     for (std::size_t i = 0; i < mRows.size(); ++i)
                         Convert(static_cast<int>(i));
                 }));
    // The row's value comes first, its index second.
    if (type == kString || type == kColor)
        RegisterSlot("ChangeChildValue", e_void_string_int,
                     std::function<void(const std::string&, int)>([this](const std::string& value, int index) {
                         // Writes the field that Convert reads for this type. Nothing is sent at
                         // this point; the new value goes out with the next Convert of that row.
                         // An index outside the table is ignored.
                         if (SChildInfo* row = RowAt(index))
                             (mType == kString ? row->stringValue : row->textValue) = value;
                     }));
    else if (type == kInt)
        RegisterSlot("ChangeChildValue", e_void_int_int, std::function<void(int, int)>([this](int value, int index) {
                         if (SChildInfo* row = RowAt(index))
                             row->int1 = value;
                     }));
    // The sense is inverted: 1 disables the converter, while 0 or a negative value enables it
    // again.
    RegisterSlot("SetDisabled", e_void_int, std::function<void(int)>([this](int value) { mEnabled = value <= 0; }));
}

DiscreteSignalConverter::~DiscreteSignalConverter()
{
    // The slots capture this object and use its rows, so the connections are ended here, before
    // the members are destroyed.
    EndSlotConnections();
}

// Gives null for an index outside the table, which the callers test. The pointer leads into the
// vector and is valid only until rows are added or removed, so use it at once and do not store it.
DiscreteSignalConverter::SChildInfo* DiscreteSignalConverter::RowAt(int index)
{
    return index >= 0 && index < static_cast<int>(mRows.size()) ? &mRows[static_cast<std::size_t>(index)] : nullptr;
}

// Makes only the signal asked for and returns false for an unknown name. String, colour and
// gradient have the same signature but separate signals, so a destination is tied to one kind of
// value.
bool DiscreteSignalConverter::RegisterSignalImpl(const std::string& signalName)
{
    if (signalName == "DoubleChanged")
        return MakeOwnedSignal(mDoubleChanged, *this, signalName, e_void_double);
    if (signalName == "DoubleDoubleChanged")
        return MakeOwnedSignal(mDoubleDoubleChanged, *this, signalName, e_void_double_double);
    if (signalName == "IntIntChanged")
        return MakeOwnedSignal(mIntIntChanged, *this, signalName, e_void_int_int);
    if (signalName == "IntIntIntChanged")
        return MakeOwnedSignal(mIntIntIntChanged, *this, signalName, e_void_int_int_int);
    if (signalName == "StringIntChanged")
        return MakeOwnedSignal(mStringIntChanged, *this, signalName, e_void_string_int);
    if (signalName == "StringChanged")
        return MakeOwnedSignal(mStringChanged, *this, signalName, e_void_string);
    if (signalName == "ColorChanged")
        return MakeOwnedSignal(mColorChanged, *this, signalName, e_void_string);
    if (signalName == "GradientChanged")
        return MakeOwnedSignal(mGradientChanged, *this, signalName, e_void_string);
    if (signalName == "IntChanged")
        return MakeOwnedSignal(mIntChanged, *this, signalName, e_void_int);
    return false;
}

void DiscreteSignalConverter::Convert(int index)
{
    // A string table without rows passes the index on as text, so Convert(7) sends "7". RowAt then
    // finds no row and the method returns below.
    if (mRows.empty() && mType == kString)
        EmitOwnedSignal(mStringChanged, std::to_string(index));
    const SChildInfo* row = RowAt(index);
    // An index outside the table, an ignored row and a disabled converter all end quietly, without
    // a signal or an error.
    if (row == nullptr || row->ignored || !mEnabled)
        return;
    // Exactly one signal goes out per converted row, the one that kTypes lists for this type.
    switch (mType) {
    case kString:
        EmitOwnedSignal(mStringChanged, row->stringValue);
        break;
    case kColor:
        EmitOwnedSignal(mColorChanged, row->textValue);
        break;
    case kInt:
        EmitOwnedSignal(mIntChanged, row->int1);
        break;
    case kDouble:
        EmitOwnedSignal(mDoubleChanged, row->double1);
        break;
    case kStringInt:
        EmitOwnedSignal(mStringIntChanged, row->stringValue, row->int1);
        break;
    case kIntInt:
        EmitOwnedSignal(mIntIntChanged, row->int1, row->int2);
        break;
    case kIntIntInt:
        EmitOwnedSignal(mIntIntIntChanged, row->int1, row->int2, row->int3);
        break;
    case kDoubleDouble:
        EmitOwnedSignal(mDoubleDoubleChanged, row->double1, row->double2);
        break;
    case kGradient:
        EmitOwnedSignal(mGradientChanged, row->textValue);
        break;
    }
}

bool DiscreteSignalConverter::ConnectInput(Signals* source, const std::string& signalName)
{
    if (source == nullptr)
        return false;
    // The source's signature picks the slot. A signal without arguments has no index to give and
    // so triggers all rows through "ConvertVoid"; any other is connected to "Convert", which takes
    // one int.
    const bool withoutArguments = source->GetSignalSignature(signalName) == e_void_void;
    return SignalConnector(*source, *this).Connect(signalName, withoutArguments ? "ConvertVoid" : "Convert");
}

bool DiscreteSignalConverter::ConnectOutput(Slots* destination, const std::string& slotText)
{
    // The null test must come first, as the destination is dereferenced right after it. The caller
    // names only the slot; the signal follows from the type, for example "IntChanged" for an int
    // table.
    return destination != nullptr && SignalConnector(*this, *destination).Connect(GetSignalName(mType), slotText);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
