/*
 * Gives the debug editors one target component and a list of named text rows to show and read it
 * by. Attaching or forgetting a target ends in the subclass's Refresh, which can fill the rows
 * through SetRowText; typed values come back through GetRowInt. The target is not owned. The
 * editor listens to it from AttachTarget until another target, null or the destructor takes it
 * off; after ForgetTarget nothing here touches the old pointer.
 */
#include "Debug/DebugComponentEditor.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"

#include <cmath>
#include <map>

namespace Ondrel::JuceOndrelLib::Debug {

DebugComponentEditor::DebugComponentEditor(const std::string& name) : SmartComponent(name)
{
    ISmartComponentListener::name = name;
}

DebugComponentEditor::~DebugComponentEditor()
{
    if (mTarget != nullptr)
        mTarget->RemoveListener(this);
    // The fields let go of this editor before the rows are destroyed, last row first.
    for (const auto& row : mRows)
        row->Field().removeListener(this);
    while (!mRows.empty())
        mRows.pop_back();
}

void DebugComponentEditor::AttachTarget(DeclarativeUI::SmartComponent* target)
{
    if (mTarget != nullptr && mTarget != target)
        mTarget->RemoveListener(this);
    mTarget = target;
    if (mTarget != nullptr)
        mTarget->AddListener(this);
    Refresh();
}

void DebugComponentEditor::ForgetTarget()
{
    // No RemoveListener here: the target is on its way out, and with the pointer null the
    // destructor skips it too.
    mTarget = nullptr;
    Refresh();
}

ComponentAttributeEditor* DebugComponentEditor::FindRow(std::string_view name) const
{
    for (const auto& row : mRows)
        if (row->getName().toStdString() == name)
            return row.get();
    return nullptr;
}

void DebugComponentEditor::SetRowText(std::string_view name, const std::string& text)
{
    if (ComponentAttributeEditor* row = FindRow(name))
        row->Field().setText(juce::String::fromUTF8(text.c_str()), true);
}

int DebugComponentEditor::GetRowInt(std::string_view name) const
{
    const ComponentAttributeEditor* row = FindRow(name);
    if (row == nullptr)
        return 0;
    const std::string text = row->Field().getText().toStdString();
    if (text.empty())
        return 0;
    // The expression gets no variables. A result of 3.9 gives 3, and -3.9 gives -3.
    const std::map<std::string, double> none;
    return static_cast<int>(std::trunc(ArithmeticExpression(text).Evaluate(none)));
}

void DebugComponentEditor::SetUpTitleLabel(DeclarativeUI::SmartComponent& label, juce::Component& parent,
                                           const std::string& text)
{
    label.SetTextColour(AColour::GetInstance()->GetColour("popupmenu-text"));
    label.Text().SetJustification(juce::Justification::left);
    // The text part divides by its drawing scale.
    label.Text().SetFontSize(16.0f);
    label.SetText(text);
    label.setVisible(true);
    parent.addAndMakeVisible(label);
}

ComponentAttributeEditor& DebugComponentEditor::AddRow(const std::string& name, bool listen)
{
    ComponentAttributeEditor& row = *mRows.emplace_back(std::make_unique<ComponentAttributeEditor>(name));
    if (listen)
        row.Field().addListener(this);
    addAndMakeVisible(row);
    return row;
}

void DebugComponentEditor::PlaceTitleAndRows(DeclarativeUI::SmartComponent& title)
{
    title.setBounds(25, 0, getWidth(), 50);
    int top = 50;
    for (const auto& row : mRows) {
        // A row not laid out yet has height 0 and counts as kRowHeight, so the first rows land at
        // y 50, 90 and 130.
        const int height = row->getHeight() > 0 ? row->getHeight() : ComponentAttributeEditor::kRowHeight;
        row->setBounds(50, top, std::max(row->getWidth(), kMinRowWidth), ComponentAttributeEditor::kRowHeight);
        top += height;
    }
    repaint();
}

ComponentAttributeEditor* DebugComponentEditor::RowOfField(const juce::TextEditor& field) const
{
    // Compared by address, so rows of the same name are told apart.
    for (const auto& row : mRows)
        if (&row->Field() == &field)
            return row.get();
    return nullptr;
}

} // namespace Ondrel::JuceOndrelLib::Debug
