// The text side of the argument adapters: tokenizing an argument list and
// turning one token into a slot argument's binding. Done once per connection.

#include "SignalConnector.h"

#include "log/CLog.h"

#include <charconv>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr const char* kDescription = "description";

bool IsQuote(char c)
{
    return c == '\'' || c == '`';
}

// Returns text.size() when only spaces remain, so the result must be known to be in range before
// it is used as an index. A tab is not skipped; it counts as part of a token.
std::size_t SkipSpaces(std::string_view text, std::size_t position)
{
    while (position < text.size() && text[position] == ' ')
        ++position;
    return position;
}

// A token starting a number: optional sign, then a digit (or a point for
// floating numbers). The sign "+" is skipped, "-" kept for from_chars.
bool StartOfNumber(std::string_view token, bool allowPoint, std::string_view& digits)
{
    digits = token;
    // std::from_chars rejects a leading plus, so "+5" must reach it as "5".
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    // Index of the character after the minus, if there is one. A lone "-" gives 1, equal to the
    // size, and is refused below.
    const std::size_t first = (!digits.empty() && digits.front() == '-') ? 1 : 0;
    if (first >= digits.size())
        return false;
    const char c = digits[first];
    // ".5" can start a float or double but not an int. A lone "." passes here and is refused
    // later, when from_chars finds no digits.
    return (c >= '0' && c <= '9') || (allowPoint && c == '.');
}

// Reads the longest number at the start of the token; the rest is ignored.
template <typename Number>
bool ReadLeadingNumber(std::string_view token, Number& number, const char*& error)
{
    std::string_view digits;
    if (!StartOfNumber(token, std::is_floating_point_v<Number>, digits)) {
        error = "no number at the start";
        return false;
    }
    // from_chars ignores the locale and stops at the first character that does not fit: "12abc"
    // gives 12, and "3.7" read as an int gives 3. On failure it leaves number unchanged.
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (result.ec == std::errc::result_out_of_range) {
        error = "number out of range";
        return false;
    }
    if (result.ec != std::errc()) {
        error = "no number at the start";
        return false;
    }
    return true;
}

// These overloads choose the kind from the static type of the constant; its value is not read.
// They must agree with AdapterDetail::KindOf, which supplies the signal's kinds for the comparison
// in ParseReference.
AdapterArgumentKind KindOf(const int&)
{
    return AdapterArgumentKind::Int;
}
AdapterArgumentKind KindOf(const float&)
{
    return AdapterArgumentKind::Float;
}
AdapterArgumentKind KindOf(const double&)
{
    return AdapterArgumentKind::Double;
}
AdapterArgumentKind KindOf(const std::string&)
{
    return AdapterArgumentKind::String;
}

// kNone means the token is no reference and is to be read as a constant. kRefused means the error
// is already logged and parsing must stop.
enum class Reference { kNone, kAccepted, kRefused };

// "$1", "$2" or "$3": accepted when the signal has that argument with the
// slot argument's type.
Reference ParseReference(std::string_view token, AdapterArgumentKind slotKind, int& source, int position,
                         const SignalInfo& signal, const SignalInfo& slot, AdapterArgumentKinds signalArguments)
{
    // Other forms such as "$4" or "$12" are not references; they go on to the constant readers,
    // which refuse them because they start with neither a number nor a quote.
    if (token.size() != 2 || token[0] != '$' || token[1] < '1' || token[1] > '3')
        return Reference::kNone;
    const int index = token[1] - '0';
    CLog& log = *CSingleton<CLog>::GetInstance();
    // A signal with one argument refuses "$2", and one without arguments refuses every reference.
    if (index > static_cast<int>(signalArguments.size())) {
        log.LogArgs(kDescription, CLog::kError, "Can't connect argument ", token, " of signal ", signal.name,
                    " to argument ", position, " of slot ", slot.name, ": signal has ", signalArguments.size(),
                    " arguments.");
        return Reference::kRefused;
    }
    // The kinds must be equal, since Pick converts nothing: for an argument of another type it
    // would silently deliver the default constant. An int signal argument therefore can't feed a
    // float slot argument.
    if (signalArguments[static_cast<std::size_t>(index - 1)] != slotKind) {
        log.LogArgs(kDescription, CLog::kError, "Can't connect argument ", token, " of signal ", signal.name,
                    " to argument ", position, " of slot ", slot.name, ": not the same type");
        return Reference::kRefused;
    }
    // Stays one-based, as Pick compares it with the argument's index plus one.
    source = index;
    return Reference::kAccepted;
}

// A reference to a signal argument, else a constant read by `readConstant`.
template <typename Constant, typename ReadConstant>
bool ParseArgument(std::string_view token, Constant& constant, int& source, int position, const SignalInfo& signal,
                   const SignalInfo& slot, AdapterArgumentKinds signalArguments, ReadConstant readConstant)
{
    switch (ParseReference(token, KindOf(constant), source, position, signal, slot, signalArguments)) {
    case Reference::kAccepted:
        return true;
    case Reference::kRefused:
        return false;
    case Reference::kNone:
        break;
    }
    // Zero makes Pick deliver the constant.
    source = 0;
    return readConstant();
}

template <typename Number>
bool ReadNumberConstant(std::string_view token, Number& constant, int position, const SignalInfo& slot,
                        const char* typeName)
{
    const char* error = "";
    if (ReadLeadingNumber(token, constant, error))
        return true;
    CSingleton<CLog>::GetInstance()->LogArgs(kDescription, CLog::kError, "Bad value '", token, "' for argument ",
                                             position, " of slot ", slot.name, ". Expected a ", typeName,
                                             ".\n(exception: ", error, ")");
    return false;
}

// A text between two single quotes or two back quotes.
bool ReadStringConstant(std::string_view token, std::string& constant, int position, const SignalInfo& slot)
{
    // The size check keeps a lone quote, which is both front and back, from making size() - 2 wrap
    // around. There are no escapes, but one kind of quote may enclose the other: `it's` gives
    // it's, and '' gives an empty string.
    if (token.size() >= 2 && IsQuote(token.front()) && token.back() == token.front()) {
        constant.assign(token.substr(1, token.size() - 2));
        return true;
    }
    CSingleton<CLog>::GetInstance()->LogArgs(
        kDescription, CLog::kError, "Bad value ", token, " for argument ", position, " of slot ", slot.name,
        ": Strings need to be between single quotes ' or back quotes `.");
    return false;
}

} // namespace

// Splits at commas outside quotes: "$1, 'a, b' , 3" gives $1, 'a, b' with its quotes, and 3. The
// tokens are views into arguments, so that text must outlive them. On failure, the tokens already
// appended stay in the vector.
bool SignalConnector::TokenizeAdapterArgs(std::string_view arguments, std::vector<std::string_view>& tokens,
                                          std::string_view slotName)
{
    // An empty or blank list succeeds with no tokens, which suits a slot without arguments.
    // Trimming the end also lets the loop recognise the last token by its end alone.
    const std::size_t end = arguments.find_last_not_of(' ');
    if (end == std::string_view::npos)
        return true;
    const std::string_view list = arguments.substr(0, end + 1);
    // Taken outside the lambda, where __func__ would name the lambda's own call operator.
    const char* function = __func__;
    const auto fail = [&](auto... ending) {
        CSingleton<CLog>::GetInstance()->LogArgs(kDescription, CLog::kError,
                                                 Ondrel::LogDetail::SourceTag{__FILE__, __LINE__, function},
                                                 "Bad argument list: ", slotName, "(", list, ")", ending...);
        return false;
    };
    // Must come before the loop: with no comma or space at the end, skipping spaces after a comma
    // always lands on a character, so list[position] stays in range.
    if (list.back() == ',')
        return fail(": missing argument after last comma");

    std::size_t position = SkipSpaces(list, 0);
    for (;;) {
        std::size_t tokenEnd = position;
        const char first = list[position];
        if (IsQuote(first)) {
            // The search starts after the opening quote and looks for the same kind, so commas,
            // spaces and the other quote stay inside the token.
            const std::size_t close = list.find(first, position + 1);
            if (close == std::string_view::npos)
                return fail(": mismatched ", first, " quote.");
            tokenEnd = close + 1;
        } else if (first == ',') {
            return fail(": missing argument before comma.");
        } else {
            // The last token has no delimiter after it; std::min turns the npos into the end of
            // the list.
            tokenEnd = std::min(list.find_first_of(" ,", position), list.size());
        }
        const std::string_view token = list.substr(position, tokenEnd - position);
        tokens.push_back(token);
        if (tokenEnd == list.size())
            return true;
        position = SkipSpaces(list, tokenEnd);
        // Only spaces may stand between a token and its comma, so both "1 2" and "'a'b" fail here.
        if (position == list.size() || list[position] != ',')
            return fail(": missing comma after ", token);
        position = SkipSpaces(list, position + 1);
    }
}

// The type of the binding's constant selects the overload. For an accepted reference only source
// is set and the constant keeps its default; a false result has already been logged.
bool SignalConnector::ParseAdapterArg(std::string_view token, int& constant, int& source, int position,
                                      const SignalInfo& signal, const SignalInfo& slot,
                                      AdapterArgumentKinds signalArguments)
{
    return ParseArgument(token, constant, source, position, signal, slot, signalArguments,
                         [&] { return ReadNumberConstant(token, constant, position, slot, "int"); });
}

// "2" is a valid constant here as well as "0.5", but a reference must name a float argument of the
// signal, not a double.
bool SignalConnector::ParseAdapterArg(std::string_view token, float& constant, int& source, int position,
                                      const SignalInfo& signal, const SignalInfo& slot,
                                      AdapterArgumentKinds signalArguments)
{
    return ParseArgument(token, constant, source, position, signal, slot, signalArguments,
                         [&] { return ReadNumberConstant(token, constant, position, slot, "float"); });
}

bool SignalConnector::ParseAdapterArg(std::string_view token, double& constant, int& source, int position,
                                      const SignalInfo& signal, const SignalInfo& slot,
                                      AdapterArgumentKinds signalArguments)
{
    return ParseArgument(token, constant, source, position, signal, slot, signalArguments,
                         [&] { return ReadNumberConstant(token, constant, position, slot, "double"); });
}

// Quotes decide between reference and text: $1 forwards the signal's first argument, while '$1' is
// four characters long, so it is no reference and yields the text $1.
bool SignalConnector::ParseAdapterArg(std::string_view token, std::string& constant, int& source, int position,
                                      const SignalInfo& signal, const SignalInfo& slot,
                                      AdapterArgumentKinds signalArguments)
{
    return ParseArgument(token, constant, source, position, signal, slot, signalArguments,
                         [&] { return ReadStringConstant(token, constant, position, slot); });
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
