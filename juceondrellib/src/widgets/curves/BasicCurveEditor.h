#pragma once

#include "widgets/curves/DraggablePoint.h"

#include <deque>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "basiccurveeditor": a polyline of draggable points kept in x order, filled below with a fading
// gradient. A left click on empty space adds a point and drags it at once; ctrl-click or a right
// click on a point removes it; the first and the last point always stay. No parameters of its
// own (the velocity curve editor ties the points to parameters). Message thread only.
class BasicCurveEditor : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner {
public:
    static constexpr int kMaxPoints = 32;
    static constexpr int kDefaultPointSize = 50;

    explicit BasicCurveEditor(const std::string& name);
    ~BasicCurveEditor() override;

    static std::unique_ptr<BasicCurveEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);
    // "seqxaxisconstraint", "firstxaxisfixed", "lastxaxisfixed" (each on only for 1) and "gap-size", from the node.
    void ReadCurveAttributes(const rapidxml::xml_node<char>* node);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;

    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointPressed(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    virtual void OnPointDragged(int index, juce::Point<int> position);
    virtual void OnPointPressed(int index, const juce::MouseEvent& e);
    // A point centred at (x, y) pixels, inserted in x order; its index.
    virtual int AddPoint(float x, float y);
    // The first and the last point stay.
    virtual void RemovePoint(int index);
    virtual void UpdatePath();
    // Back to the two points (0, 1) and (1, 0).
    virtual void ResetPoints();

    int GetPointCount() const { return static_cast<int>(mPoints.size()); }
    DraggablePoint& GetPoint(int index) { return *mPoints[static_cast<std::size_t>(index)]; }
    juce::Point<int> GetCentre(int index) const;
    const juce::Path& GetLinePath() const { return mLinePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    int GetPointSize() const { return mPointSize; }

    bool mXOrder = false;          // "seqxaxisconstraint": read and kept; the x order always holds
    bool mFirstPointFixed = false; // "firstxaxisfixed"
    bool mLastPointFixed = false;  // "lastxaxisfixed"
    int mGapSize = 0;              // "gap-size", pixels at the height at load
    int mMaxPoints = kMaxPoints;   // a click adds no point beyond this many

protected:
    // Takes every point away (the editor then holds none).
    void RemoveAllPoints();
    void PlacePoint(int index, int x, int y);
    void PlaceAllPoints();
    int ScaledPointSize() const;
    float HeightScale() const;

private:
    void Renumber();

    juce::Path mLinePath;
    juce::Path mFillPath;
    int mInitialHeight = 0;
    int mPointSize = kDefaultPointSize;
    juce::Rectangle<int> mStoredBounds;
    int mDraggedIndex = -1;
    std::deque<std::unique_ptr<DraggablePoint>> mPoints;
};

} // namespace Ondrel::JuceOndrelLib
