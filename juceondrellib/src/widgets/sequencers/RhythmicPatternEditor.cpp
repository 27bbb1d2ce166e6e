/*
 * Joins the step buttons, the pattern parameter and the length parameter through one byte array,
 * mPatternBlock, with the active length in byte 0 and step i in byte 1 + i. A click changes one
 * byte and may write the pattern; a new pattern is copied in, shown on the buttons and passed on
 * to the length parameter; a new length replaces byte 0, writes the pattern and enables the
 * buttons inside it. The buttons are known only after UpdateAfterChildrenLoading, and Create
 * checks the bindings that the later methods rely on.
 */
#include "widgets/sequencers/RhythmicPatternEditor.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/buttons/Button.h"

#include <algorithm>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamAttributesWithExpectedNames;

namespace {

// Steps the editor's copy has room for.
constexpr std::size_t kMaxSteps = RhythmicPatternEditor::kBlockSize - 1;

// Whatever names the caller passed are replaced, so that positions in the id list agree with the
// Role values.
ParamAttributesWithExpectedNames WithPatternNames(ParamAttributesWithExpectedNames&& params)
{
    params.expectedNames = RhythmicPatternEditor::RoleNames();
    return std::move(params);
}

std::string Origin(const std::string& name)
{
    return "[RhythmicPatternEditor] " + name + ": ";
}

} // namespace

const std::vector<std::string>& RhythmicPatternEditor::RoleNames()
{
    static const std::vector<std::string> names{"pattern", "length"};
    return names;
}

RhythmicPatternEditor::RhythmicPatternEditor(const std::string& name, ParamAttributesWithExpectedNames&& params)
    : SmartComponent(name), IViewControlledWithParamList(WithPatternNames(std::move(params)), this)
{
    // A shorter id list is filled up with kNoParamId, so IdOf can index either role and an absent
    // one reads as unbound.
    mParamIds.resize(kRoleCount, DeclarativeUI::kNoParamId);
    ISmartComponentListener::name = name + "_Listener";
}

RhythmicPatternEditor::~RhythmicPatternEditor() = default;

std::unique_ptr<RhythmicPatternEditor> RhythmicPatternEditor::Create(rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto editor = std::make_unique<RhythmicPatternEditor>(
        name, ParamAttributesWithExpectedNames{RoleNames(), record.paramNames, record.paramIds, shared.mGenerator});
    // The binding is checked before the controller is fetched through it on the next line.
    editor->CheckRequiredParam(name, kPattern);
    if (!editor->GetParameterController(editor->IdOf(kPattern)).IsDataParam())
        throw CException(Origin(name) + "needs to have a data parameter", __FILE__, __LINE__);
    // An unbound length is skipped: the pattern's own length byte then decides alone.
    if (editor->IdOf(kLength) != DeclarativeUI::kNoParamId)
        editor->ReadLengthChoices(name);
    return editor;
}

void RhythmicPatternEditor::ReadLengthChoices(const std::string& name)
{
    const DeclarativeUI::IParameterController& length = GetParameterController(IdOf(kLength));
    if (!length.IsDiscrete())
        throw CException(Origin(name) + "needs to have a discrete parameter for the pattern length", __FILE__,
                         __LINE__);
    for (const std::string& text : length.GetItemList()) {
        try {
            // The leading integer: "16 steps" reads as 16.
            mLengthChoices.push_back(static_cast<uint8_t>(std::stoi(text, nullptr, 10)));
        } catch (const std::logic_error&) {
            // Both failures of std::stoi arrive here, text without a leading number and a number
            // too large for int, because both exception types derive from std::logic_error.
            throw CException(Origin(name) + "the length parameter must have integer discrete values", __FILE__,
                             __LINE__);
        }
    }
}

void RhythmicPatternEditor::UpdateAfterChildrenLoading()
{
    // The pointers kept are not owned; the child tree owns the buttons. Their order in the list is
    // the step number used everywhere else.
    CollectStepButtons(*this);
    for (Button* button : mStepButtons)
        button->AddListener(this);
}

void RhythmicPatternEditor::CollectStepButtons(const DeclarativeUI::SmartComponent& parent)
{
    for (const auto& entry : parent.GetSmartChildren()) {
        if (entry.child == nullptr)
            continue;
        // A button is recorded before its own children are searched. With two panels of four
        // buttons, the first panel gives steps 0 to 3 and the second 4 to 7.
        if (auto* button = dynamic_cast<Button*>(entry.child.get()))
            mStepButtons.push_back(button);
        CollectStepButtons(*entry.child);
    }
}

void RhythmicPatternEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    const auto found = std::find(mStepButtons.begin(), mStepButtons.end(), component);
    if (found == mStepButtons.end())
        return;
    const auto step = static_cast<std::size_t>(found - mStepButtons.begin());
    // A button past the 64th has no byte in the pattern.
    if (step >= kMaxSteps)
        return;
    // The copy changes even for a step outside the active length, but nothing is written then. At
    // length 8, a click on step 10 sets byte 11, which goes out with the next write.
    mPatternBlock[1 + step] = (*found)->GetToggleState() ? 1 : 0;
    if (step < GetActiveLength())
        WritePattern();
}

void RhythmicPatternEditor::UpdateViewFromModel(ParamId id)
{
    // An unbound length also has the id kNoParamId, so without this test such an update would
    // reach FollowLength with no controller behind it.
    if (id == DeclarativeUI::kNoParamId)
        return;
    if (id == IdOf(kPattern))
        LoadPattern(id);
    else if (id == IdOf(kLength))
        FollowLength(id);
}

void RhythmicPatternEditor::LoadPattern(ParamId id)
{
    const auto [data, size] = GetParameterController(id).GetData();
    if (data == nullptr || size <= 0)
        return;
    // Longer data than the length byte and 64 steps is cut: the rest has no place in the copy.
    const std::size_t count = std::min<std::size_t>(kBlockSize, static_cast<std::size_t>(size));
    // Data shorter than the copy leaves the bytes after it as they were.
    std::copy_n(static_cast<const uint8_t*>(data), count, mPatternBlock.begin());
    const std::size_t steps = std::min({static_cast<std::size_t>(size), mStepButtons.size(), kMaxSteps});
    for (std::size_t i = 0; i < steps; ++i)
        mStepButtons[i]->SetToggleState(mPatternBlock[1 + i] == 1);
    const ParamId length = IdOf(kLength);
    if (length == DeclarativeUI::kNoParamId)
        return;
    // The length is sent as its place in the list: with choices 8, 12 and 16, a length of 12 gives
    // index 1. A length that is not listed sets the parameter to 1.0.
    const auto choice = std::find(mLengthChoices.begin(), mLengthChoices.end(), GetActiveLength());
    if (choice != mLengthChoices.end())
        SetParamIdDiscreteIndex(length, static_cast<int>(choice - mLengthChoices.begin()), false);
    else
        SetParamIdValue(length, false, 1.0f);
}

void RhythmicPatternEditor::FollowLength(ParamId id)
{
    const int index = GetParameterController(id).GetItemIndex();
    // A length parameter without that item (or without items) leaves the active length alone.
    if (index < 0 || index >= static_cast<int>(mLengthChoices.size()))
        return;
    const uint8_t length = mLengthChoices[static_cast<std::size_t>(index)];
    // This ends the echo: a length that LoadPattern has just sent out comes back equal to byte 0
    // and causes no second write.
    if (length == GetActiveLength())
        return;
    // Byte 0 has to change before the write, which sends the block as it stands. A length of 12
    // then enables buttons 0 to 11.
    mPatternBlock[0] = length;
    WritePattern();
    for (std::size_t i = 0; i < mStepButtons.size(); ++i)
        mStepButtons[i]->setEnabled(i < length);
}

void RhythmicPatternEditor::WritePattern()
{
    // The first 17 bytes go out whatever the active length is, so steps beyond it keep their state
    // in the parameter.
    SetParamIdData(IdOf(kPattern), mPatternBlock.data(), static_cast<int32_t>(kPatternSize), false);
}

} // namespace Ondrel::JuceOndrelLib
