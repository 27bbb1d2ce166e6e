#pragma once

#include "DrivenEditor.h"

#include <sstream>
#include <string>
#include <vector>

// A place in pixels of a window, as the driven editor reports it.
struct Area {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool IsEmpty() const { return w <= 0 || h <= 0; }
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
};

inline Area ReadArea(std::istringstream& stream)
{
    Area area;
    stream >> area.x >> area.y >> area.w >> area.h;
    return area;
}

// A component as the editor's probe describes it (a row of a list or a child: its place and texts).
struct ComponentView {
    struct Part {
        Area area;
        std::string name;
        std::string text;
    };
    bool found = false;
    std::string name;
    std::string window;
    bool showing = false;
    bool enabled = false;
    bool reached = false;
    bool focused = false;
    Area bounds;
    int toggle = -1;
    std::string text;
    // The pixel height of the font its text is drawn with; 0 when it draws none.
    double fontHeight = 0.0;
    // What a screen reader reads: title, description and help, joined by tabs.
    std::string accessible;
    int rowCount = -1;
    std::vector<Part> rows; // name: the row's number, text: its cells
    std::vector<int> selectedRows; // the selected row of a column browser's column
    std::vector<Part> children;

    const Part* ChildWithText(const std::string& wanted) const
    {
        for (const Part& child : children)
            if (child.text == wanted)
                return &child;
        return nullptr;
    }
    const Part* ChildNamed(const std::string& wanted) const
    {
        for (const Part& child : children)
            if (child.name == wanted)
                return &child;
        return nullptr;
    }
    // The first row whose cells hold the text.
    const Part* RowHolding(const std::string& wanted) const
    {
        for (const Part& row : rows)
            if (row.text.find(wanted) != std::string::npos)
                return &row;
        return nullptr;
    }
};

inline ComponentView ParseView(const DrivenEditor::Reply& reply)
{
    ComponentView view;
    view.found = reply.ok;
    for (const std::string& line : reply.lines) {
        const std::string key = line.substr(0, line.find(' '));
        const std::string rest = line.size() > key.size() ? line.substr(key.size() + 1) : std::string();
        std::istringstream stream(rest);
        if (key == "name") {
            view.name = rest;
        } else if (key == "accessible") {
            view.accessible = rest;
        } else if (key == "window") {
            view.window = rest;
        } else if (key == "showing") {
            view.showing = rest == "1";
        } else if (key == "enabled") {
            view.enabled = rest == "1";
        } else if (key == "reached") {
            view.reached = rest == "1";
        } else if (key == "focused") {
            view.focused = rest == "1";
        } else if (key == "bounds") {
            view.bounds = ReadArea(stream);
        } else if (key == "toggle") {
            view.toggle = std::stoi(rest);
        } else if (key == "text") {
            view.text = rest;
        } else if (key == "font") {
            view.fontHeight = std::stod(rest);
        } else if (key == "rows") {
            view.rowCount = std::stoi(rest);
        } else if (key == "selected") {
            for (int row = 0; stream >> row;)
                view.selectedRows.push_back(row);
        } else if (key == "row" || key == "child") {
            // "row i x y w h<TAB>cells", "child x y w h<TAB>name<TAB>text"
            ComponentView::Part part;
            const std::size_t tab = rest.find('\t');
            std::istringstream place(rest.substr(0, tab));
            if (key == "row")
                place >> part.name;
            part.area = ReadArea(place);
            const std::string texts = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
            if (key == "row") {
                part.text = texts;
                view.rows.push_back(part);
            } else {
                const std::size_t second = texts.find('\t');
                part.name = texts.substr(0, second);
                part.text = second == std::string::npos ? std::string() : texts.substr(second + 1);
                view.children.push_back(part);
            }
        }
    }
    return view;
}

