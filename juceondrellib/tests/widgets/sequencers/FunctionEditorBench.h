#pragma once

// A data-parameter function editor built from inline GUI XML over fake
// parameters, for the function editor's tests.
#include "ButtonTestSupport.h"

#include "widgets/sequencers/ParamDataFunctionEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::FunctionEditor;
using Ondrel::JuceOndrelLib::FunctionImage;
using Ondrel::JuceOndrelLib::ParamDataFunctionEditor;

// A "function-data" block of the given size holding the records.
inline std::vector<char> BlockOf(const std::vector<FunctionImage::Record>& records, std::size_t size = 868)
{
    std::vector<char> block(size, 0);
    const auto count = static_cast<std::uint32_t>(records.size());
    std::memcpy(block.data(), &count, 4);
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(block.data() + 4 + 12 * i, &records[i], 12);
    return block;
}

// An editor of 420 x 220 with "point-size" 20 (margin 10, usable 400 x 200) on a "function-data"
// parameter of 868 bytes, and the roles given; children, when given, are built inside it.
class EditorBench : public ButtonBench {
public:
    EditorBench() : ButtonBench(nullptr, 500, 300) {}
    // A text role: a data parameter of size bytes.
    EditorBench& TextRole(const std::string& role, std::size_t size)
    {
        FakeParameter parameter{"p_" + role};
        parameter.dataSize = size;
        parameter.data.assign(size, 0);
        mParameters.push_back(parameter);
        mRoles.push_back(role);
        return *this;
    }
    // Components built before the editor, beside it (popups).
    EditorBench& Before(const std::string& xml)
    {
        mBefore += xml;
        return *this;
    }
    EditorBench& Size(int width, int height)
    {
        mSize = "w='" + std::to_string(width) + "' h='" + std::to_string(height) + "'";
        return *this;
    }
    EditorBench& Role(const std::string& role, float value = 0.0f, std::vector<std::string> items = {})
    {
        FakeParameter parameter{"p_" + role};
        parameter.value = value;
        parameter.items = std::move(items);
        mParameters.push_back(parameter);
        mRoles.push_back(role);
        return *this;
    }
    ParamDataFunctionEditor& Editor(const std::string& attributes = "", std::vector<char> block = BlockOf({}),
                                    const std::string& children = "")
    {
        FakeParameter data{"p_function-data"};
        data.dataSize = block.size();
        data.data = std::move(block);
        mParameters.push_back(data);
        mRoles.push_back("function-data");
        std::string xml = mBefore + "<paramdata-functioneditor title='F' x='0' y='0' " + mSize + " point-size='20' " +
                          attributes + ">";
        for (const std::string& role : mRoles)
            xml += "<multiple_params param='p_" + role + "' title='" + role + "'/>";
        if (!Build(xml + children + "</paramdata-functioneditor>"))
            throw std::runtime_error(Error());
        auto& editor = Get<ParamDataFunctionEditor>("F");
        editor.UpdateViewFromModel(editor.mParamIds[ParamDataFunctionEditor::kFunctionData]);
        return editor;
    }
    static FakeController& Of(FunctionEditor& e, int entry)
    {
        return dynamic_cast<FakeController&>(e.GetParameterController(e.mParamIds[static_cast<std::size_t>(entry)]));
    }
    // The block the editor last wrote.
    FunctionImage Written(ParamDataFunctionEditor& e)
    {
        const auto [data, size] = Of(e, ParamDataFunctionEditor::kFunctionData).GetData();
        FunctionImage image;
        image.Read(data, static_cast<std::size_t>(size));
        return image;
    }
    std::vector<float> Xs(const FunctionEditor& e) const
    {
        std::vector<float> xs;
        for (const auto& record : e.points)
            xs.push_back(record.position.x);
        return xs;
    }

    // The id of a role's parameter.
    static Ondrel::JuceOndrelLib::DeclarativeUI::ParamId IdOf(const FunctionEditor& e, int entry)
    {
        return e.mParamIds[static_cast<std::size_t>(entry)];
    }
    // The normalised positions of the points, in list order.
    static std::vector<juce::Point<float>> Positions(const FunctionEditor& e)
    {
        std::vector<juce::Point<float>> positions;
        for (const auto& record : e.points)
            positions.push_back(record.position);
        return positions;
    }

private:
    std::vector<std::string> mRoles;
    std::string mSize = "w='420' h='220'";
    std::string mBefore;
};

// The point's centre in editor coordinates.
inline juce::Point<float> CentreOf(const juce::Component& component)
{
    return component.getBounds().getCentre().toFloat();
}

// A press, a drag by delta and a release on a point or a handle (its own coordinates).
inline void DragBy(juce::Component& component, juce::Point<float> delta,
                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const juce::Point<float> down(static_cast<float>(component.getWidth()) / 2.0f,
                                  static_cast<float>(component.getHeight()) / 2.0f);
    component.mouseDown(MouseAtFrom(component, down.x, down.y, mods, down));
    component.mouseDrag(MouseAtFrom(component, down.x + delta.x, down.y + delta.y, mods, down));
    component.mouseUp(MouseAtFrom(component, down.x + delta.x, down.y + delta.y, mods, down));
}

// The items ("text#id") of a menu, submenus' items included.
inline std::vector<std::string> Items(const juce::PopupMenu& menu)
{
    std::vector<std::string> items;
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        items.push_back(it.getItem().text.toStdString() + "#" + std::to_string(it.getItem().itemID));
    return items;
}

} // namespace OrvexTest
