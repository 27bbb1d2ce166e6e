/*
 * Edits per-voice float arrays, one per target parameter, through a row of sliders. The
 * constructor collects the parameter names, checks the parameter list and builds the children,
 * which wait in mUnattached until UpdateAfterChildrenLoading puts them in the component tree.
 * UpdateViewFromModel copies the selected target into the sliders with mUpdatingSliders raised; in
 * the other direction a slider change calls WriteSelectedTarget, which sends all slider values as
 * one block. Export and import bypass the sliders and work on the targets' data. mParamIds and
 * mParamNames are indexed alike, with target t at place t + 1.
 */
#include "widgets/panel/DispersionPanel.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "files/FileReplacement.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/Combobox.h"
#include "widgets/panel/DispersionSlider.h"
#include "Utils/FileDialogRunner.h"
#include "widgets/controls/Led.h"
#include "files/BoundedFile.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;
using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kLocation = "DispersionPanel";
// Both separators are shared by ExportTo and ImportFrom; changing one makes files exported earlier
// unreadable.
constexpr const char* kNameSeparator = " : ";
constexpr const char* kValueSeparator = ", ";
// Sliders and lamps share the same columns: voice 2 has both at x = 320 + 90 * 2 = 500. The three
// buttons end at x = 300, left of the first column.
constexpr int kSliderX = 320, kSliderStep = 90, kSliderW = 70, kSliderH = 100;
constexpr int kButtonsY = 120, kButtonW = 100, kButtonH = 70;
constexpr int kLedW = 70, kLedH = 70;

[[noreturn]] void Fail(const std::string& message)
{
    throw Ondrel::CException("[DispersionPanel] " + message, kLocation, __LINE__);
}

// The floats of a values text ("0.5, -0.25"); none when a part is not a number.
std::optional<std::vector<float>> ParseValues(const std::string& text)
{
    std::vector<float> values;
    std::size_t start = 0;
    // For "0.5, -0.25" (10 characters) the first part ends at 3 and the next starts at 5; the
    // second finds no separator, ends at 10 and moves start to 12, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(kValueSeparator, start), text.size());
        const std::string part = text.substr(start, end - start);
        char* stop = nullptr;
        const float value = std::strtof(part.c_str(), &stop);
        // strtof leaves stop at the beginning when it converts nothing. An empty part, such as the
        // one after a trailing separator, ends here too and rejects the whole text.
        if (stop == part.c_str())
            return std::nullopt;
        values.push_back(value);
        start = end + std::strlen(kValueSeparator);
    }
    return values;
}

} // namespace

DispersionPanel::DispersionPanel(const std::string& name, int voices, const std::vector<ParamId>& ids,
                                 DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), IViewControlled(generator, ids, nullptr), mParamIds(ids)
{
    ISmartComponentListener::name = name + "_Listener";
    // An entry without a controller still gets an empty name, so that a position in mParamNames is
    // also the position in GetEntries().
    for (const Entry& entry : GetEntries())
        mParamNames.push_back(entry.controller ? entry.controller->GetDescriptorName() : std::string());
    // Validate must run after the names are collected and before the children are built: it
    // searches mParamNames and sets mSelectionId and mNbSelectionValues, which BuildChildren
    // reads.
    Validate(voices);
    BuildChildren(name, voices, generator);
}

DispersionPanel::~DispersionPanel() = default;

std::unique_ptr<DispersionPanel> DispersionPanel::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const std::vector<ParamId> ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    const int voices = XMLUtils::GetRequiredAttribute<int>("nb-voices", node, nullptr, shared.mNumericConstants,
                                                           std::numeric_limits<int>::max(), {});
    // A negative voice count becomes 0, since Validate converts the count to an unsigned size.
    return std::make_unique<DispersionPanel>(name, std::max(voices, 0), ids, shared.mGenerator);
}

void DispersionPanel::Validate(int voices)
{
    const auto found = std::find(mParamNames.begin(), mParamNames.end(), kSelectionName);
    const Entry* selection =
        found == mParamNames.end() ? nullptr : &GetEntries()[static_cast<std::size_t>(found - mParamNames.begin())];
    if (selection == nullptr)
        OLOG("gui", CLog::kError, "Cannot find index for ", kSelectionName, " in ", getName().toStdString());
    // Fail throws, so selection and its controller are known to be non-null below this check.
    if (selection == nullptr || !selection->controller || !selection->controller->IsDiscrete())
        Fail(std::string("Dispersion panel must define a discrete parameter named ").append(kSelectionName));
    mSelectionId = selection->paramId;
    mNbSelectionValues = selection->controller->GetItemCount();
    const std::size_t count = mParamIds.size();
    // One id for the selection plus one per target. With 4 targets and 8 voices, either 5 ids (no
    // lamps) or 13 ids (5 + 8 lamps) are accepted.
    const auto targets = static_cast<std::size_t>(mNbSelectionValues) + 1;
    if (count != targets && count != targets + static_cast<std::size_t>(voices))
        Fail("Dispersion panel must define as many parameter as the number of discrete value of "
             "Dispersion_ParameterSelection + 1. It can also defines nb-voices extra parameters for voice led "
             "feedbacks");
}

template <class T>
T* DispersionPanel::Adopt(std::unique_ptr<T> child)
{
    // The raw pointer stays valid after the moves, because only ownership changes hands and the
    // object stays where it is.
    T* raw = child.get();
    child->setVisible(true);
    mUnattached.push_back(std::move(child));
    return raw;
}

void DispersionPanel::BuildChildren(const std::string& name, int voices,
                                    DeclarativeUI::IParameterControllerGenerator* generator)
{
    const float scale = 1.0f; // no drawing context while the panel is being built
    // Validate has left two possible lengths, so more than K + 1 ids means there is one for each
    // voice's lamp. With 4 targets the lamp of voice 0 uses index 5.
    if (mParamIds.size() > static_cast<std::size_t>(mNbSelectionValues) + 1)
        for (int i = 0; i < voices; ++i) {
            auto led = std::make_unique<Led>(name + "_VoiceLed_" + std::to_string(i), generator,
                                             mParamIds[static_cast<std::size_t>(mNbSelectionValues + 1 + i)]);
            led->setBounds(kSliderX + kSliderStep * i, kButtonsY, kLedW, kLedH);
            led->Background().SetColour(juce::Colour(0xff000000u));
            led->Foreground().SetColour(juce::Colour(0xffff0000u));
            mVoiceLeds.push_back(Adopt(std::move(led)));
        }

    auto selection = std::make_unique<Combobox>(name + "_ParameterSelection", generator, std::vector<ParamId>{mSelectionId});
    selection->setBounds(0, 0, 300, 75);
    selection->Text().SetFontSize(30.0f / scale);
    selection->Text().SetColour(juce::Colours::white);
    mParameterSelection = Adopt(std::move(selection));

    const std::pair<const char*, const char*> buttons[] = {{"_ResetButton", "RST"}, {"_ExportButton", "EXP"}, {"_ImportButton", "IMP"}};
    // Runs parallel to the buttons array: entry b receives the button built from buttons[b].
    // onSmartComponentClicked later compares against these pointers to tell the buttons apart.
    Button** members[] = {&mResetButton, &mExportButton, &mImportButton};
    for (int b = 0; b < 3; ++b) {
        auto button = std::make_unique<Button>(name + buttons[b].first, 0);
        button->SetText(buttons[b].second);
        button->setBounds(kButtonW * b, kButtonsY, kButtonW, kButtonH);
        button->Background().SetColour(juce::Colour(0xff000000u));
        button->SetTextColourOfState(false, juce::Colours::white);
        button->SetTextColourOfState(true, juce::Colours::white);
        button->Text().SetFontSize(30.0f / scale);
        button->setEnabled(true);
        button->AddListener(this);
        *members[b] = Adopt(std::move(button));
    }

    for (int j = 0; j < voices; ++j) {
        // The slider keeps the panel pointer and calls back through it on a change, which reads
        // every entry of mVoiceSliders. The sliders are therefore only configured here, without
        // setting a value.
        auto slider = std::make_unique<DispersionSlider>("Dispersion_Voice_" + std::to_string(j), this);
        slider->Background().SetColour(juce::Colour(0xff000000u));
        slider->setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        slider->mFillColour = juce::Colour(0xff555555u);
        slider->SetBorderShown(true);
        slider->Text().SetColour(juce::Colours::white);
        slider->Text().SetFontSize(25.0f / scale);
        slider->setBounds(kSliderX + kSliderStep * j, 0, kSliderW, kSliderH);
        slider->mBipolar = true;
        slider->mOrientation = 1;
        mVoiceSliders.push_back(Adopt(std::move(slider)));
    }
}

void DispersionPanel::UpdateAfterChildrenLoading()
{
    for (auto& child : mUnattached) {
        // The visible state is read before attaching and put back afterwards, so a child hidden in
        // the meantime stays hidden.
        const bool visible = child->isVisible();
        addChildComponent(child.get());
        child->setVisible(visible);
        child->SetContext(GetContext());
        // This comes last because it gives the ownership away; child is null afterwards.
        AddSmartChild(std::move(child));
    }
    // Drops the emptied pointers, so a second call finds nothing to attach.
    mUnattached.clear();
}

ParamId DispersionPanel::SelectedTarget()
{
    const int s = GetParameterController(mSelectionId).GetItemIndex();
    // Item 0 selects mParamIds[1], as place 0 is skipped. The bounds are checked against both the
    // id list and the target count, which keeps a lamp id from being taken for a target.
    if (s < 0 || static_cast<std::size_t>(s) + 1 >= mParamIds.size() || s >= mNbSelectionValues)
        return DeclarativeUI::kNoParamId;
    return mParamIds[static_cast<std::size_t>(s) + 1];
}

std::vector<float> DispersionPanel::TargetValues(ParamId id)
{
    std::vector<float> values;
    if (id == DeclarativeUI::kNoParamId)
        return values;
    const auto [data, size] = GetParameterController(id).GetData();
    if (data == nullptr || size <= 0)
        return values;
    // The size is in bytes and is rounded down to whole floats: 32 bytes give 8 values, while 10
    // bytes give 2 and the last 2 bytes are ignored. Copying with memcpy needs no alignment of the
    // source.
    values.resize(static_cast<std::size_t>(size) / sizeof(float));
    std::memcpy(values.data(), data, values.size() * sizeof(float));
    return values;
}

void DispersionPanel::WriteTarget(ParamId id, const std::vector<float>& values)
{
    if (id == DeclarativeUI::kNoParamId)
        return;
    // The length is passed in bytes, matching what TargetValues reads: 8 voices make 32.
    SetParamIdData(id, values.data(), static_cast<int32_t>(values.size() * sizeof(float)), true);
}

void DispersionPanel::UpdateViewFromModel(ParamId)
{
    const std::vector<float> values = TargetValues(SelectedTarget());
    // While this is set, DispersionSlider::SetValue does not write back. Without it the first
    // slider set would store a mix of the new value and the other sliders' old ones in the target.
    mUpdatingSliders = true;
    // A value longer than the voices gives only what the sliders can show.
    const std::size_t shown = std::min(values.size(), mVoiceSliders.size());
    // Sliders beyond the stored values keep what they showed; with no target or no data, none
    // changes.
    for (std::size_t i = 0; i < shown; ++i)
        mVoiceSliders[i]->SetValue(values[i]);
    mUpdatingSliders = false;
}

void DispersionPanel::WriteSelectedTarget()
{
    std::vector<float> values;
    values.reserve(mVoiceSliders.size());
    // The position in the block is the voice number, so the order of mVoiceSliders decides which
    // voice gets which value.
    for (DispersionSlider* slider : mVoiceSliders)
        values.push_back(slider->GetValue());
    WriteTarget(SelectedTarget(), values);
}

void DispersionPanel::onSmartComponentClicked(SmartComponent* clicked, const juce::MouseEvent&)
{
    if (clicked == mResetButton) {
        // Each SetValue also writes the selected target, so the zeros reach the model without a
        // separate write here. Other targets are left alone.
        for (DispersionSlider* slider : mVoiceSliders)
            slider->SetValue(0.0f);
    } else if (clicked == mExportButton) {
        ExportValues();
    } else if (clicked == mImportButton) {
        ImportValues();
    }
}

void DispersionPanel::ExportValues()
{
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                      juce::FileBrowserComponent::warnAboutOverwriting;
    // The dialog answers later, when the panel may already be deleted; the SafePointer then reads
    // as null and the answer is dropped. An empty file list leaves everything unchanged as well.
    FileDialogRunner::Show({"Export", {}, "*", flags},
                           [panel = SafePointer<DispersionPanel>(this)](const juce::Array<juce::File>& files) {
                               if (panel != nullptr && !files.isEmpty())
                                   panel->ExportTo(files.getFirst());
                           });
}

void DispersionPanel::ImportValues()
{
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    FileDialogRunner::Show({"Import", {}, "*", flags},
                           [panel = SafePointer<DispersionPanel>(this)](const juce::Array<juce::File>& files) {
                               if (panel != nullptr && !files.isEmpty())
                                   panel->ImportFrom(files.getFirst());
                           });
}

bool DispersionPanel::ExportTo(const juce::File& file)
{
    std::string text;
    // Walks the targets only, leaving out the selection and the lamps. A target named "Cutoff"
    // holding 0.5 and -0.25 gives the line "Cutoff : 0.500000, -0.250000".
    for (int t = 0; t < mNbSelectionValues; ++t) {
        const auto place = static_cast<std::size_t>(t) + 1;
        std::string line = mParamNames[place] + kNameSeparator;
        // A target without data still gets its line, with nothing after the separator; ImportFrom
        // skips such a line.
        const std::vector<float> values = TargetValues(mParamIds[place]);
        for (std::size_t i = 0; i < values.size(); ++i)
            line += (i == 0 ? "" : kValueSeparator) + DispersionSlider::Format(values[i]);
        text += line + "\n";
    }
    return ReplaceFileContents(file.getFullPathName().toStdString(), text);
}

bool DispersionPanel::ImportFrom(const juce::File& file)
{
    // An exported panel is a line per value.
    constexpr std::uintmax_t kMaxImportFileBytes = std::uintmax_t{1} << 20;
    std::string text;
    // Files over 1 MiB (1 << 20 bytes) are not imported. Nothing has been written to a target at
    // this point, so a failed read leaves all values as they were.
    if (BoundedFile::Read(file.getFullPathName().toStdString(), kMaxImportFileBytes, text)
        != BoundedFile::Status::kRead)
        return false;
    juce::StringArray lines;
    lines.addLines(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
    for (const juce::String& text : lines) {
        const std::string line = text.toStdString();
        const std::size_t separator = line.find(kNameSeparator);
        if (separator == std::string::npos) {
            if (!line.empty())
                OLOG("gui", CLog::kWarning, getName().toStdString(), ": import line without name skipped: ", line);
            continue;
        }
        // Only targets: the selection and the lamps are not per-voice values.
        const std::string name = line.substr(0, separator);
        // The range covers places 1 to K: begin() + 1 steps over the selection, and last stops
        // before any lamp names. A name outside it is skipped without a log entry.
        const auto first = mParamNames.begin() + 1;
        const auto last = first + mNbSelectionValues;
        const auto found = std::find(first, last, name);
        if (found == last)
            continue;
        const std::string valuesText = line.substr(separator + std::strlen(kNameSeparator));
        // A line's values are parsed completely before anything is written, so one bad part leaves
        // that target untouched instead of half updated.
        const auto values = valuesText.empty() ? std::nullopt : ParseValues(valuesText);
        if (!values) {
            OLOG("gui", CLog::kWarning, getName().toStdString(), ": import line with a value that is no number skipped: ",
                 line);
            continue;
        }
        // The distance is taken from begin(), not from first, because mParamIds also counts the
        // selection at place 0.
        WriteTarget(mParamIds[static_cast<std::size_t>(found - mParamNames.begin())], *values);
    }
    // Skipped lines do not count as failure; false is returned only when the file could not be
    // read.
    return true;
}

} // namespace Ondrel::JuceOndrelLib
