/*
 * Adapts signals between components: it routes by index, appends or remaps an index, broadcasts,
 * combines inputs logically or drops arguments, as the mode name selects. Create reads the node
 * and records one entry per child, then CheckAndRecordSlots connects a private signal to each
 * titled child and registers the public slots for the mode. Only after that can a source be
 * connected. When a slot is called, its lambda chooses the entries and EmitOn sends on their
 * signals, provided the dispatcher is enabled.
 */
#include "SignalDispatcher.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLConnectors.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>
#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Common base that lets entries hold signals of different signatures. The type tag records the
// signature, and EmitOn compares it before casting back to the typed class.
class SignalDispatcher::EntrySignal {
public:
    explicit EntrySignal(int signalType) : type(signalType) {}
    virtual ~EntrySignal() = default;
    const int type;
};

namespace {

template <typename Sig>
class TypedEntrySignal : public SignalDispatcher::EntrySignal {
public:
    TypedEntrySignal() : EntrySignal(kSignalTypeOf<Sig>) {}
    NamedSignal<Sig> signal;
};

// Marks that no logic result exists yet. Real results are 0 or 1, so they cannot be mistaken for
// it.
constexpr int kNothingSignalled = INT_MIN;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps the length, so a text shorter than the prefix compares unequal instead of
    // reading past its end.
    return text.substr(0, prefix.size()) == prefix;
}

// A Reindex argument: "_" (unset), or decimal digits that fit a 32-bit integer.
bool ParseReindexArgument(const std::string& text, std::optional<int>& value)
{
    if (text == "_") {
        value.reset();
        return true;
    }
    // Signs and spaces are refused here, so "-1" fails while "007" is read as 7. On failure the
    // caller's value is left as it was.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Catches digits that overflow, such as "2147483648".
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = number;
    return true;
}

// The target of a "target" child with a title: a component's slots, else an action's.
Slots* FindTarget(SShared& shared, const std::string& title)
{
    // Components are searched first, so a component hides an action of the same name.
    if (const auto component = shared.mComponents.find(title); component != shared.mComponents.end())
        return component->second;
    const auto action = shared.mActions.find(title);
    if (action == shared.mActions.end())
        throw Ondrel::CException("The SignalDispatcher target component \"" + title + "\" has not been found.",
                                 __FILE__, __LINE__);
    // Not every action has slots, so the cast decides at run time; a null action pointer also ends
    // in the exception below.
    auto* slots = dynamic_cast<Slots*>(action->second);
    if (slots == nullptr)
        throw Ondrel::CException("The SignalDispatcher target component \"" + title + "\" has no slots.", __FILE__,
                                 __LINE__);
    return slots;
}

} // namespace

// The entry's special members are defined in this file because EntrySignal is complete only here,
// and destroying or overwriting an entry can destroy the signal it holds.
SignalDispatcher::STransferInfo::STransferInfo(Slots* targetSlots, std::string targetTitle, std::string slotText)
    : target(targetSlots), title(std::move(targetTitle)), slot(std::move(slotText))
{
}
SignalDispatcher::STransferInfo::~STransferInfo() = default;
SignalDispatcher::STransferInfo::STransferInfo(STransferInfo&&) noexcept = default;
SignalDispatcher::STransferInfo& SignalDispatcher::STransferInfo::operator=(STransferInfo&&) noexcept = default;

// Builds the dispatcher from a rapidxml node passed as an untyped pointer; the caller owns the
// result. A missing attribute, a bad child or a failed child connection throws, and the unique_ptr
// then frees what was built.
SignalDispatcher* SignalDispatcher::Create(const void* node, const std::string& name, SShared& shared)
{
    auto* xml = static_cast<rapidxml::xml_node<char>*>(const_cast<void*>(node));
    const auto* slotAttribute = xml->first_attribute("slot_transfered");
    XMLUtils::ThrowIfAttributeMissing(slotAttribute, __FILE__, __LINE__, "slot_transfered", {});
    const std::string slotText = shared.ReplaceConstants({slotAttribute->value(), slotAttribute->value_size()});
    // The mode is the text before the parenthesis when there is an adapter: "SignalAllInt(x)"
    // gives "SignalAllInt". Without a closing parenthesis at the end, the whole text is the mode.
    const std::string mode = !slotText.empty() && slotText.back() == ')' ? slotText.substr(0, slotText.find('('))
                                                                         : slotText;
    const unsigned count = XMLUtils::GetAttribute<unsigned>("nb-generated-slots", xml, nullptr,
                                                            shared.mNumericConstants, 0u, kMaxGeneratedSlots);
    // Stays empty without the attribute. The Reindex modes require arguments and the other modes
    // refuse them.
    std::vector<std::string> arguments;
    if (const auto* attribute = xml->first_attribute("arguments"))
        StringUtils::Split({attribute->value(), attribute->value_size()}, arguments, ",", true);

    auto dispatcher = std::make_unique<SignalDispatcher>(name, mode, count, arguments);
    // EvaluateLogic reads this setting; it makes repeated logic results go out as well.
    if (const auto* always = xml->first_attribute("always-evaluate-and-signal"))
        dispatcher->SetAlwaysEvaluateAndSignal(
            XMLUtils::ResolveConstantReference(std::string_view(always->value(), always->value_size()),
                                               "always-evaluate-and-signal", "signal_dispatcher",
                                               shared.mNumericConstants));

    UIBuilderUtils::ForEachChildNode(
        xml, shared, {},
        [&](rapidxml::xml_node<char>* child) {
            const std::string_view tag(child->name(), child->name_size());
            if (tag != "target")
                throw Ondrel::CException("[SIGNAL DISPATCHER] Unknown node " + std::string(tag), __FILE__, __LINE__);
            const auto* title = child->first_attribute("title");
            // An untitled child is a placeholder that takes up an index without receiving
            // anything. With children A, untitled, B, index 2 reaches B and index 1 is silently
            // ignored.
            if (title == nullptr) {
                if (child->first_attribute() != nullptr)
                    throw Ondrel::CException("SignalDispatcher : a child with no title can't have any attributes",
                                             __FILE__, __LINE__);
                dispatcher->RecordTransfer(nullptr, {}, {});
                return;
            }
            const std::string targetName = shared.ReplaceConstants({title->value(), title->value_size()});
            Slots* target = FindTarget(shared, targetName);
            const auto* slot = child->first_attribute("slot");
            XMLUtils::ThrowIfAttributeMissing(slot, __FILE__, __LINE__, "slot", {});
            dispatcher->RecordTransfer(target, targetName, shared.ReplaceConstants({slot->value(), slot->value_size()}));
        },
        0);
    // Must follow the child loop, because it checks the number of entries and connects those
    // recorded so far.
    dispatcher->CheckAndRecordSlots();

    // The source comes last, since the slots it may connect to are registered by the call above.
    // When no source is found, the dispatcher is returned without an incoming connection.
    std::string signalName;
    std::string sourceName;
    // The whole text is the slot expression, so that an adapter applies; a refusal is logged by the connector.
    if (Signals* source = XMLUtils::FindConnectorSource(shared, xml, signalName, sourceName))
        SignalConnector(*source, *dispatcher).Connect(signalName, slotText);
    return dispatcher.release();
}

// Registers "Enable" alone; the slots of the mode wait for CheckAndRecordSlots, which needs the
// entries.
SignalDispatcher::SignalDispatcher(const std::string& dispatcherName, const std::string& slotTransfered,
                                   unsigned int nbGeneratedSlots, const std::vector<std::string>& arguments)
    : mSlotTransfered(slotTransfered), mNbGeneratedSlots(nbGeneratedSlots), mArguments(arguments)
{
    name = dispatcherName;
    // Zero or a negative value disables. The flag is tested in EmitOn, so a disabled dispatcher
    // still stores values and updates its logic inputs, and Reemit can later send a value that
    // arrived while it was disabled.
    AddSlot<void(int)>("Enable", [this](int value) { mEnabled = value > 0; });
}

SignalDispatcher::~SignalDispatcher()
{
    // The slots call into this object: no connection may reach it any more.
    EndSlotConnections();
}

// Appends an entry without connecting it. The order of calls gives the entries their indexes, and
// a null target makes a placeholder.
void SignalDispatcher::RecordTransfer(Slots* target, const std::string& title, const std::string& slot)
{
    mTransfers.emplace_back(target, title, slot);
}

template <typename Sig>
void SignalDispatcher::AddSlot(const std::string& slotName, std::function<Sig> slot)
{
    // The type tag is derived from Sig, so the registered type and the callable cannot disagree.
    RegisterSlot<Sig>(slotName, static_cast<SignalType>(kSignalTypeOf<Sig>), slot);
}

// Always throws, so the checks that call it need no return after it. The location reported is this
// line, which is why the messages name the dispatcher and the slot.
void SignalDispatcher::Fail(const std::string& message) const
{
    throw Ondrel::CException(message, __FILE__, __LINE__);
}

void SignalDispatcher::CheckNoArguments() const
{
    if (!mArguments.empty())
        Fail("SignalDispatcher " + name + ": \"arguments\" are useless for slot " + mSlotTransfered);
}

// Placeholders count as entries here. Having no entry is accepted at this stage and is logged when
// a slot is called.
void SignalDispatcher::CheckAtMostOneEntry() const
{
    if (mTransfers.size() > 1)
        Fail("The SignalDispatcher " + name + " cannot have more than one child for slot " + mSlotTransfered);
}

void SignalDispatcher::CheckExactlyOneEntry() const
{
    if (mTransfers.size() != 1)
        Fail("The SignalDispatcher " + name + " must have exactly one child for slot " + mSlotTransfered);
}

// Turns the arguments into a table from incoming index to outgoing number. For "3,_,0", index 0
// gives 3, index 1 gives nothing and index 2 gives 0.
void SignalDispatcher::CheckReindexTable()
{
    if (mArguments.empty())
        Fail("SignalDispatcher " + name + ": must have an \"arguments\" attribute for slot " + mSlotTransfered);
    mReindexTable.assign(mArguments.size(), std::nullopt);
    for (std::size_t i = 0; i < mArguments.size(); ++i)
        if (!ParseReindexArgument(mArguments[i], mReindexTable[i]))
            Fail("SignalDispatcher " + name + ": bad argument \"" + mArguments[i] + "\"  for " + mSlotTransfered +
                 ". Expected integer or \"_\".");
}

// Gives each entry with a target its own signal of signature Sig and connects it to the entry's
// slot. The mode's record method calls this with the signature the children receive, which can
// differ from that of the public slots.
template <typename Sig>
void SignalDispatcher::ConnectChildren()
{
    bool failed = false;
    int number = 0;
    for (STransferInfo& entry : mTransfers) {
        if (entry.target == nullptr)
            continue;
        auto signal = std::make_unique<TypedEntrySignal<Sig>>();
        // The number counts connected targets, not entries: with A, a placeholder and B, the
        // signal for B is "__2" although its index is 2 counted from zero, and the placeholder
        // gets no name.
        const std::string signalName = "__" + std::to_string(++number);
        // Registered before connecting, because the connector is given the signal by name. The
        // registered pointer leads into a heap object, so moving the entry does not change it.
        RegisterSignal(signalName, static_cast<SignalType>(kSignalTypeOf<Sig>), &signal->signal);
        entry.signal = std::move(signal);
        if (SignalConnector(*this, *entry.target).Connect(signalName, entry.slot))
            continue;
        OLOG("gui", CLog::kError, "SignalDispatcher ", name, ": Can't connect ", mSlotTransfered, " to slot ",
             entry.slot, " of component ", entry.title);
        // The signal is already registered by address, so it is kept alive here rather than
        // destroyed. The entry is left without one. The loop goes on so that each failing child is
        // logged before the exception.
        mReleasedSignals.push_back(std::move(entry.signal));
        failed = true;
    }
    if (failed)
        Fail("SignalDispatcher " + name + ": failed to connect to children slots.");
}

template <typename Sig, typename... Args>
void SignalDispatcher::EmitOn(STransferInfo& entry, Args&&... arguments)
{
    // Silently skips when disabled, for an entry without a signal such as a placeholder, and for a
    // signature other than Sig. The last test is what makes the static_cast below valid.
    if (!mEnabled || !entry.signal || entry.signal->type != kSignalTypeOf<Sig>)
        return;
    static_cast<TypedEntrySignal<Sig>&>(*entry.signal).signal(std::forward<Args>(arguments)...);
}

template <typename Sig, typename... Args>
void SignalDispatcher::EmitAll(Args&&... arguments)
{
    // The arguments are passed on as lvalues, not forwarded, because the same values must serve
    // every entry; a move into the first would leave the rest with an emptied string.
    for (STransferInfo& entry : mTransfers)
        EmitOn<Sig>(entry, arguments...);
}

// Takes the text by value so that it stays the same for all children. Reemit passes mStoredString,
// which a called slot could overwrite by signalling back into this dispatcher.
void SignalDispatcher::TransferStringToChildren(std::string value)
{
    EmitAll<void(const std::string&)>(value);
}

void SignalDispatcher::TransferStringIntToChildren(std::string text, int value)
{
    EmitAll<void(const std::string&, int)>(text, value);
}

// Calls emit at once for the entry at the index, placeholders included in the count. An index out
// of range is logged and dropped, since it comes from a running signal and not from the XML.
void SignalDispatcher::TransferToIndex(int index, const std::function<void(STransferInfo&)>& emit)
{
    if (index < 0 || index >= static_cast<int>(mTransfers.size())) {
        OLOG("gui", CLog::kError, "The SignalDispatcher ", name, " doesnt have children index ", index);
        return;
    }
    emit(mTransfers[static_cast<std::size_t>(index)]);
}

// The generated slots all feed the first entry; k serves only for the log message when there is
// none.
SignalDispatcher::STransferInfo* SignalDispatcher::FirstEntryForIndex(int k)
{
    if (mTransfers.empty()) {
        OLOG("gui", CLog::kError, "The SignalDispatcher ", name, " doesnt have children index ", k);
        return nullptr;
    }
    return &mTransfers.front();
}

// Stores one input, recomputes the result over all inputs and sends it if it changed. With two And
// inputs, starting at 0 and 0: And_0 with 1 sends 0 as the first result, And_0 with 1 again sends
// nothing, and And_1 with 1 sends 1.
void SignalDispatcher::EvaluateLogic(std::size_t input, int value, bool isAnd, bool isVoid)
{
    mLogicInputs[input] = value;
    // The last element holds the previous result, so it is left out of the evaluation.
    const auto inputsEnd = mLogicInputs.end() - 1;
    const auto positive = [](int v) { return v > 0; };
    const bool result = isAnd ? std::all_of(mLogicInputs.begin(), inputsEnd, positive)
                              : std::any_of(mLogicInputs.begin(), inputsEnd, positive);
    int& last = mLogicInputs.back();
    const bool unchanged = last != kNothingSignalled && (result ? last > 0 : last <= 0);
    if (unchanged && !mAlwaysEvaluateAndSignal)
        return;
    // Stored before sending, so that a child's slot which sets an input again is compared with
    // this result. It is also stored while the dispatcher is disabled, so enabling it later does
    // not resend the result.
    last = result ? 1 : 0;
    // The void modes signal only a true result. A false one is merely remembered, so that the next
    // true counts as a change.
    if (!isVoid)
        EmitAll<void(int)>(last);
    else if (result)
        EmitAll<void()>();
}

// Looks the index up in the table and passes the number found to emit for the first entry.
// indexFirst affects only the wording of the log message.
void SignalDispatcher::Reindex(int index, bool indexFirst, const std::function<void(STransferInfo&, int)>& emit)
{
    if (index < 0 || index >= static_cast<int>(mReindexTable.size()) || mTransfers.empty()) {
        OLOG("gui", CLog::kError, "Index ", index, " out of range for SignalDispatcher ", name,
             indexFirst ? " in Reindex_IdxFirst mode." : " in Reindex mode.");
        return;
    }
    // An index mapped to "_" is dropped without a log entry, unlike one outside the table.
    if (const std::optional<int>& value = mReindexTable[static_cast<std::size_t>(index)])
        emit(mTransfers.front(), *value);
}

// The public slot takes the payload first and the child index last; the child receives the payload
// alone. TransfertIntToChildren called with 42 and 1 sends 42 to the second child only.
void SignalDispatcher::RecordTransferSlots()
{
    CheckNoArguments();
    const std::string& mode = mSlotTransfered;
    if (mode == "TransfertVoidToChildren") {
        ConnectChildren<void()>();
        AddSlot<void(int)>(mode, [this](int index) {
            TransferToIndex(index, [this](STransferInfo& entry) { EmitOn<void()>(entry); });
        });
    } else if (mode == "TransfertIntToChildren") {
        ConnectChildren<void(int)>();
        AddSlot<void(int, int)>(mode, [this](int value, int index) {
            TransferToIndex(index, [this, value](STransferInfo& entry) { EmitOn<void(int)>(entry, value); });
        });
    } else {
        ConnectChildren<void(const std::string&)>();
        AddSlot<void(const std::string&, int)>(mode, [this](const std::string& value, int index) {
            // Capturing the text by reference is enough, because TransferToIndex runs the lambda
            // before it returns.
            TransferToIndex(index,
                            [this, &value](STransferInfo& entry) { EmitOn<void(const std::string&)>(entry, value); });
        });
    }
}

// Generates numbered slots whose number is appended to what they receive. With a count of 3, mode
// Void_AddIdx registers Void_AddIdx_0 to Void_AddIdx_2, and a call to the last sends 2. The plain
// mode name is not registered as a slot, and a count of 0 registers none.
void SignalDispatcher::RecordAddIdxSlots()
{
    CheckNoArguments();
    CheckAtMostOneEntry();
    const std::string& mode = mSlotTransfered;
    const int count = static_cast<int>(mNbGeneratedSlots);
    if (mode == "Void_AddIdx") {
        ConnectChildren<void(int)>();
        for (int k = 0; k < count; ++k)
            AddSlot<void()>(mode + "_" + std::to_string(k), [this, k] {
                if (STransferInfo* entry = FirstEntryForIndex(k))
                    EmitOn<void(int)>(*entry, k);
            });
    } else if (mode == "String_AddIdx") {
        ConnectChildren<void(const std::string&, int)>();
        for (int k = 0; k < count; ++k)
            AddSlot<void(const std::string&)>(mode + "_" + std::to_string(k), [this, k](const std::string& value) {
                if (STransferInfo* entry = FirstEntryForIndex(k))
                    EmitOn<void(const std::string&, int)>(*entry, value, k);
            });
    } else {
        ConnectChildren<void(double, int)>();
        for (int k = 0; k < count; ++k)
            AddSlot<void(double)>(mode + "_" + std::to_string(k), [this, k](double value) {
                if (STransferInfo* entry = FirstEntryForIndex(k))
                    EmitOn<void(double, int)>(*entry, value, k);
            });
    }
}

// Broadcasts to all entries and keeps the last value so that "Reemit" can send it again. Each
// branch sets up the matching pair of slot and reemit function for its signature.
void SignalDispatcher::RecordSignalAllSlots()
{
    CheckNoArguments();
    const std::string& mode = mSlotTransfered;
    std::function<void()> reemit;
    if (mode == "SignalAllVoid") {
        ConnectChildren<void()>();
        AddSlot<void()>(mode, [this] { EmitAll<void()>(); });
        // There is no value to keep in this mode, so it gets no "Reemit" slot.
        return;
    }
    if (mode == "SignalAllInt") {
        ConnectChildren<void(int)>();
        AddSlot<void(int)>(mode, [this](int value) {
            // Stored before sending, here and in the branches below, so a child that triggers
            // "Reemit" during the broadcast gets the new value.
            mStoredInt = value;
            mHasStoredValue = true;
            EmitAll<void(int)>(value);
        });
        reemit = [this] { EmitAll<void(int)>(mStoredInt); };
    } else if (mode == "SignalAllString") {
        ConnectChildren<void(const std::string&)>();
        AddSlot<void(const std::string&)>(mode, [this](const std::string& value) {
            mStoredString = value;
            mHasStoredValue = true;
            TransferStringToChildren(value);
        });
        reemit = [this] { TransferStringToChildren(mStoredString); };
    } else if (mode == "SignalAllStringInt") {
        ConnectChildren<void(const std::string&, int)>();
        AddSlot<void(const std::string&, int)>(mode, [this](const std::string& text, int value) {
            mStoredStringIntText = text;
            mStoredStringIntValue = value;
            mHasStoredValue = true;
            TransferStringIntToChildren(text, value);
        });
        reemit = [this] { TransferStringIntToChildren(mStoredStringIntText, mStoredStringIntValue); };
    } else if (mode == "SignalAllDoubleDouble") {
        ConnectChildren<void(double, double)>();
        AddSlot<void(double, double)>(mode, [this](double a, double b) {
            mStoredDoubleA = a;
            mStoredDoubleB = b;
            mHasStoredValue = true;
            EmitAll<void(double, double)>(a, b);
        });
        reemit = [this] { EmitAll<void(double, double)>(mStoredDoubleA, mStoredDoubleB); };
    } else {
        ConnectChildren<void(double)>();
        AddSlot<void(double)>(mode, [this](double value) {
            mStoredDouble = value;
            mHasStoredValue = true;
            EmitAll<void(double)>(value);
        });
        reemit = [this] { EmitAll<void(double)>(mStoredDouble); };
    }
    AddSlot<void()>("Reemit", [this, reemit] {
        // The flag tells a stored 0 or empty text from nothing received yet; in the latter case
        // nothing is sent.
        if (mHasStoredValue)
            reemit();
    });
}

// Sets up the inputs and slots of the And and Or modes. CheckAndRecordSlots lets only four names
// through, so a mode that does not start with "And" is an Or.
void SignalDispatcher::RecordLogicSlots()
{
    CheckNoArguments();
    const std::string& mode = mSlotTransfered;
    const bool isAnd = StartsWith(mode, "And");
    const bool isVoid = mode == "AndVoid" || mode == "OrVoid";
    if (isVoid)
        ConnectChildren<void()>();
    else
        ConnectChildren<void(int)>();
    if (mNbGeneratedSlots == 0)
        Fail("SignalDispatcher " + name + ": slot " + mode + " requires a 'nb-generated-slots' attribute");
    if (mTransfers.empty())
        Fail("The SignalDispatcher " + name + " must have at least one child for slot " + mode);
    // The slot names leave out "Void": mode AndVoid also registers And_0 and AndNot_0.
    const std::string prefix = isAnd ? "And" : "Or";
    for (unsigned k = 0; k < mNbGeneratedSlots; ++k) {
        AddSlot<void(int)>(prefix + "_" + std::to_string(k),
                           [this, k, isAnd, isVoid](int value) { EvaluateLogic(k, value, isAnd, isVoid); });
        // Writes the same input k as the plain slot, so the later call of the two wins. Zero
        // becomes 1 and any other value, negative ones included, becomes 0.
        AddSlot<void(int)>(prefix + "Not_" + std::to_string(k), [this, k, isAnd, isVoid](int value) {
            EvaluateLogic(k, value == 0 ? 1 : 0, isAnd, isVoid);
        });
    }
    // One element more than there are inputs, for the previous result. The inputs start as false,
    // and the marker lets the first evaluation count as a change even when its result is 0.
    mLogicInputs.assign(mNbGeneratedSlots + 1, 0);
    mLogicInputs.back() = kNothingSignalled;
}

// Replaces the index argument by its table entry and leaves the other argument alone. With the
// table 3, unset, 0, ReindexInt1 called with 2 and 7 sends 0 and 7, while ReindexInt2 called with
// 7 and 2 sends 7 and 0.
void SignalDispatcher::RecordReindexSlots()
{
    CheckAtMostOneEntry();
    CheckReindexTable();
    const std::string& mode = mSlotTransfered;
    if (mode == "ReindexVoid") {
        ConnectChildren<void(int)>();
        // The index is the only argument here, so the child receives just the number from the
        // table.
        AddSlot<void(int)>(mode, [this](int index) {
            Reindex(index, false, [this](STransferInfo& entry, int n) { EmitOn<void(int)>(entry, n); });
        });
    } else if (mode == "ReindexInt1") {
        ConnectChildren<void(int, int)>();
        AddSlot<void(int, int)>(mode, [this](int index, int value) {
            Reindex(index, true, [this, value](STransferInfo& entry, int n) { EmitOn<void(int, int)>(entry, n, value); });
        });
    } else if (mode == "ReindexInt2") {
        ConnectChildren<void(int, int)>();
        AddSlot<void(int, int)>(mode, [this](int value, int index) {
            Reindex(index, false,
                    [this, value](STransferInfo& entry, int n) { EmitOn<void(int, int)>(entry, value, n); });
        });
    } else {
        ConnectChildren<void(const std::string&, int)>();
        AddSlot<void(const std::string&, int)>(mode, [this](const std::string& text, int index) {
            Reindex(index, false, [this, &text](STransferInfo& entry, int n) {
                EmitOn<void(const std::string&, int)>(entry, text, n);
            });
        });
    }
}

// Lets a signal with arguments drive a child slot that takes none: the modes differ only in the
// signature they accept. Exactly one child is required, and an untitled one counts towards that.
void SignalDispatcher::RecordDropSlots()
{
    CheckNoArguments();
    CheckExactlyOneEntry();
    ConnectChildren<void()>();
    const std::string& mode = mSlotTransfered;
    if (mNbGeneratedSlots != 0)
        Fail("SignalDispatcher " + name + ": slot " + mode + " doesn't use 'nb-generated-slots' attribute.");
    const auto drop = [this] { EmitAll<void()>(); };
    if (mode == "DropInt")
        AddSlot<void(int)>(mode, [drop](int) { drop(); });
    else if (mode == "DropIntInt")
        AddSlot<void(int, int)>(mode, [drop](int, int) { drop(); });
    else if (mode == "DropString")
        AddSlot<void(const std::string&)>(mode, [drop](const std::string&) { drop(); });
    else
        AddSlot<void(const std::string&, int)>(mode, [drop](const std::string&, int) { drop(); });
}

// Picks the record method for the mode by exact, case-sensitive name and throws for an unknown
// one. The last branch inside several record methods is a plain else that relies on this filter,
// so a name added to a list here needs its own branch there.
void SignalDispatcher::CheckAndRecordSlots()
{
    const std::string& mode = mSlotTransfered;
    const auto oneOf = [&mode](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), mode) != names.end();
    };
    if (oneOf({"TransfertVoidToChildren", "TransfertIntToChildren", "TransfertStringToChildren"}))
        RecordTransferSlots();
    else if (oneOf({"Void_AddIdx", "String_AddIdx", "Double_AddIdx"}))
        RecordAddIdxSlots();
    else if (oneOf({"SignalAllVoid", "SignalAllInt", "SignalAllString", "SignalAllStringInt", "SignalAllDoubleDouble",
                    "SignalAllDouble"}))
        RecordSignalAllSlots();
    else if (oneOf({"And", "AndVoid", "Or", "OrVoid"}))
        RecordLogicSlots();
    else if (oneOf({"ReindexVoid", "ReindexInt1", "ReindexInt2", "ReindexString"}))
        RecordReindexSlots();
    else if (oneOf({"DropInt", "DropIntInt", "DropString", "DropStringInt"}))
        RecordDropSlots();
    else
        Fail("The SignalDispatcher " + name + " cannot handle slot " + mode);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
