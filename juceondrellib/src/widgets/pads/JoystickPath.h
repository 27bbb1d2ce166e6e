#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/curves/DraggablePoint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "joystick-path": a path of up to N points in a square XY area for a
// modulation source that travels from point to point. Each point has an X
// and a Y parameter (Y upwards) and optional synced and unsynced rates; a
// stepped parameter counts the active points; "edited" parameters mirror the
// point under edit for ordinary knobs; two engine outputs (the next point and
// the position in the segment) move a feedback dot. A click on the empty area
// adds a point, a right click (or ctrl) removes the last one. The component
// only writes parameters and redraws when they come back. Message thread.
class JoystickPath : public DraggablePoint::Owner,
                     public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IViewControlled {
public:
    static constexpr uint32_t kMaxPoints = 128;
    static constexpr int kPointSizeAtScaleOne = 80;
    static constexpr juce::uint32 kDefaultSegmentColour = 0xFF358ABE;
    static constexpr juce::uint32 kPointColour = 0xFFD3D3D3;
    static constexpr float kSnapDistance = 0.05f;
    static constexpr float kFeedbackDotSize = 25.0f;
    // The raw modifier bits of a removal (right button or ctrl) and of the left button.
    static constexpr int kRemoveMask = 0x22;
    static constexpr int kLeftButton = 0x10;

    // Places of the single entries after the four blocks of N.
    enum Single : uint32_t {
        kLastActive = 0, kFeedbackNext, kFeedbackPosition, kEditedPoint, kEditedX, kEditedY, kEditedRateSynced,
        kEditedRateUnSynced, kSingleCount
    };

    struct Settings {
        uint32_t minPoints = 1;
        juce::Colour segmentColour{kDefaultSegmentColour};
    };

    // table: 4N + 8 ids, -1 where no parameter is bound.
    JoystickPath(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t pointCount,
                 const std::vector<int>& table, const Settings& settings);
    ~JoystickPath() override;

    // Throws std::logic_error for a point without X or Y and for a missing
    // feedback parameter, Ondrel::CException for more than kMaxPoints points.
    static std::unique_ptr<JoystickPath> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);
    // The parameter table from role names and ids.
    static std::vector<int> BuildTable(uint32_t pointCount, const std::vector<std::string>& names,
                                       const std::vector<DeclarativeUI::ParamId>& ids);

    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointPressed(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    virtual void ConstrainPoint(float& x, float& y) const;
    virtual int GetPointSize() const;
    void PlacePoint(uint32_t index, float x, float v);

    // Slots "ResetPath" and "GenerateRandomPath".
    void ResetPath();
    void GenerateRandomPath();

    // The parameter values of a screen position (clamped).
    juce::Point<float> ValuesAt(juce::Point<int> position) const;
    // Where the feedback dot is painted; none when it is not.
    std::optional<juce::Point<float>> FeedbackDotCentre() const;
    juce::Point<float> PointCentre(uint32_t index) const;

    uint32_t GetPointCount() const { return mPointCount; }
    uint32_t GetLastActivePoint() const { return mLastActive; }
    uint32_t GetEditedPoint() const { return mEditedPoint; }
    uint32_t GetMinPoints() const { return mMinPoints; }
    const std::vector<int>& GetTable() const { return mTable; }
    DraggablePoint& GetPoint(uint32_t index) { return *mPoints[index]; }
    juce::Colour GetSegmentColour() const { return mSegmentColour; }

    // Table positions.
    uint32_t XAt(uint32_t i) const { return i; }
    uint32_t YAt(uint32_t i) const { return mPointCount + i; }
    uint32_t RateSyncedAt(uint32_t i) const { return 2 * mPointCount + i; }
    uint32_t RateUnSyncedAt(uint32_t i) const { return 3 * mPointCount + i; }
    uint32_t SingleAt(Single single) const { return 4 * mPointCount + single; }

private:
    DeclarativeUI::IParameterController* At(uint32_t position) const;
    bool IsBound(uint32_t position) const { return At(position) != nullptr; }
    float Read(uint32_t position) const;
    void Write(uint32_t position, float value, bool notify);
    // A stepped index, limited to 0 .. N - 1.
    uint32_t StepIndexAt(uint32_t position) const;
    // The value of step index k.
    float StepValue(uint32_t index) const;
    bool RemoveLastPoint();
    void AddPoint(juce::Point<int> position);
    void SelectEditedPoint(uint32_t index);
    void ShowActivePoints();

    uint32_t mPointCount;
    std::vector<int> mTable;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    uint32_t mMinPoints;
    uint32_t mLastActive = 0;
    uint32_t mEditedPoint = 0;
    uint32_t mFeedbackNext = 0;
    float mFeedbackPosition = 0.0f;
    juce::Colour mSegmentColour;
    float mPointScale = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib
