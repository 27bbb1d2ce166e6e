#include "ParamBlockTemplate.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "ActionAttributes.h"
#include "stlutils/utils.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::ParamBlockTemplate {

namespace {

// Defines the macro for its life; the table never keeps it after a failure.
class MacroDefinition {
public:
    MacroDefinition(DeclarativeUI::SShared& shared, char index) : mShared(shared)
    {
        mShared.mStringConstants[kMacro] = std::string(1, index);
    }
    ~MacroDefinition() { mShared.mStringConstants.erase(kMacro); }
    MacroDefinition(const MacroDefinition&) = delete;
    MacroDefinition& operator=(const MacroDefinition&) = delete;

private:
    DeclarativeUI::SShared& mShared;
};

std::string NameOf(DeclarativeUI::SShared& shared, uint32_t id)
{
    if (shared.mGenerator == nullptr)
        return {};
    const std::unique_ptr<DeclarativeUI::IParameterController> controller(
        shared.mGenerator->CreateParameterController(static_cast<int>(id), nullptr, nullptr));
    return controller == nullptr ? std::string() : controller->GetName();
}

[[noreturn]] void Fail(const Request& request, const std::string& text)
{
    throw Ondrel::CException(request.actionName + ": " + text, request.sourceFile, __LINE__);
}

void CheckMacro(const Request& request, const std::string& text)
{
    const std::string macro = kMacro;
    const std::size_t first = text.find(macro);
    if (first == std::string::npos)
        Fail(request, std::string("block-start-param attribute MUST contain the ") + kMacro +
                          " macro. It's required to compute the block size.");
    if (text.find(macro, first + 1) != std::string::npos)
        Fail(request, std::string("block-start-param attribute must contain the ") + kMacro + " macro ONLY ONCE.");
    if (request.shared.mStringConstants.count(macro) != 0) {
        std::string message = "macro " + macro + " is already defined. Can't use ";
        message.append(request.tag).append(" :(");
        Fail(request, message);
    }
}

} // namespace

std::vector<std::string> Split(const std::string& value)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t comma = value.find(','); comma != std::string::npos; comma = value.find(',', start)) {
        pieces.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    if (start < value.size())
        pieces.push_back(value.substr(start));
    return pieces;
}

std::string ExpandWithIndex(DeclarativeUI::SShared& shared, const std::string& text, char index)
{
    const MacroDefinition macro(shared, index);
    return shared.ReplaceConstants(text);
}

Family Resolve(const Request& request, const std::string& text)
{
    DeclarativeUI::SShared& shared = request.shared;
    CheckMacro(request, text);
    const std::string first = ExpandWithIndex(shared, text, request.firstIndex);
    const std::string next = ExpandWithIndex(shared, text, request.secondIndex);
    const uint32_t t = ActionAttributes::ParamIdOf(request.actionName, shared, first);
    const uint32_t u = ActionAttributes::ParamIdOf(request.actionName, shared, next);
    // A next block that names no parameter would make a block of the whole id range.
    if (u <= t || u == UINT32_MAX)
        Fail(request, "bad parameter. '" + first + "' is greater than '" + next + "'");
    if (request.checkFirstParam) {
        // The template as written: the macro stays where the index stands in the names.
        const std::string unexpanded = shared.mSyntaxVersion > 1
                                           ? stlutils::ExpandVariables(text, shared.mStringConstants)
                                           : shared.ReplaceConstants(text);
        const std::string reference = shared.mSyntaxVersion == 1 ? std::string(kMacro)
                                                                 : std::string("${") + kMacro + "}";
        const std::size_t position = unexpanded.find(reference);
        const std::string lastOfBlock = NameOf(shared, u - 1);
        if (position == std::string::npos || position >= lastOfBlock.size() ||
            lastOfBlock[position] != request.firstIndex)
            Fail(request, "block-start-param '" + text +
                              "' is not the first param of the block. There's at least one parameter before: '" +
                              NameOf(shared, t - 1) + "'");
    }
    return {t, u - t};
}

} // namespace Ondrel::JuceOndrelLib::ParamBlockTemplate
