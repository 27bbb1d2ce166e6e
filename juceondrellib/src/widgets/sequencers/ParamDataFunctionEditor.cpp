/*
 * Keeps the points on screen and one data parameter in step. A commit packs the position and
 * tension of each point into the block and writes it out; a change of the parameter empties the
 * point list and rebuilds it, components included, from the block. The flag updatingFromModel
 * joins the two paths: while it is set, CommitFunction returns at once, so a reload is not written
 * back as an edit. A block without points is the exception, as the default function is then built
 * and stored.
 */
#include "widgets/sequencers/ParamDataFunctionEditor.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"

namespace Ondrel::JuceOndrelLib {

ParamDataFunctionEditor::ParamDataFunctionEditor(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
    : FunctionEditor(node, name, shared, {"function-data"})
{
    // This has to follow the base constructor, which fills mPointsLimit. The message is logged
    // before the assignment so that it still shows the number asked for.
    if (mPointsLimit > kMaxPoints) {
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kWarning, name, ": points-limit ", mPointsLimit,
                                                 " above ", kMaxPoints, ", taken as ", kMaxPoints);
        mPointsLimit = kMaxPoints;
    }
}

std::unique_ptr<ParamDataFunctionEditor> ParamDataFunctionEditor::Create(rapidxml::xml_node<char>* node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared)
{
    return std::make_unique<ParamDataFunctionEditor>(node, name, shared);
}

void ParamDataFunctionEditor::CommitFunction()
{
    if (updatingFromModel || !IsBound(kFunctionData))
        return;
    const DeclarativeUI::ParamId id = IdOf(kFunctionData);
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    std::vector<FunctionImage::Record> records;
    records.reserve(points.size());
    // Pixel positions, indices and components are left out because LoadFunction derives them again
    // from these three numbers.
    for (const FunctionPoint& record : points)
        records.push_back({record.position.x, record.position.y, record.tension});
    mFunctionImage.Store(records);
    // The size comes from the controller, not from the number of points, so the length written
    // follows the parameter.
    const std::vector<std::uint8_t> block = mFunctionImage.Block(controller->GetDataSize());
    SetParamIdData(id, block.data(), static_cast<int32_t>(block.size()), false);
}

void ParamDataFunctionEditor::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // The test for no id comes first, so an update without one goes to the base class even if
    // "function-data" is unbound.
    if (id == DeclarativeUI::kNoParamId || id != IdOf(kFunctionData)) {
        FunctionEditor::UpdateViewFromModel(id);
        return;
    }
    // The old flag is restored rather than cleared, so a call made inside an outer update leaves
    // that update guarded.
    const bool previous = updatingFromModel;
    updatingFromModel = true;
    LoadFunction();
    updatingFromModel = previous;
}

void ParamDataFunctionEditor::LoadFunction()
{
    ResetFunction(false);
    ClearSelection();
    const DeclarativeUI::IParameterController* controller = FindParameterController(IdOf(kFunctionData));
    const auto [data, size] =
        controller != nullptr ? controller->GetData() : std::pair<const void*, int32_t>{nullptr, 0};
    // A negative size is taken as 0, since the cast would turn it into a huge count.
    mFunctionImage.Read(data, size > 0 ? static_cast<std::size_t>(size) : 0);
    const std::uint32_t count = mFunctionImage.GetCount();
    if (count == 0) {
        mFunctionImage.Clear();
        ResetFunction(true);
        // The default function is stored at once.
        updatingFromModel = false;
        // The flag is lowered just for this call, which would otherwise return without storing,
        // and raised again because the caller's update is still running.
        CommitFunction();
        updatingFromModel = true;
    } else {
        // Sides are cut to whole pixels: a size of 9 at scale 1.5 gives 13.
        const int pointSide = static_cast<int>(static_cast<float>(mPointSize) * points.scale);
        const int handleSide = static_cast<int>(static_cast<float>(mSegmentHandleSize) * points.scale);
        for (std::uint32_t i = 0; i < count; ++i) {
            const FunctionImage::Record stored = mFunctionImage.GetRecord(i);
            FunctionPoint record;
            const juce::Point<float> pixel = points.ToScreen({stored.x, stored.y});
            const auto index = static_cast<int>(i);
            record.point = std::make_unique<DraggablePoint>(
                "Point", this, index, juce::Point<int>(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), 26);
            record.point->setSize(pointSide, pointSide);
            record.segment = std::make_unique<BendableSegment>("Segment", this, index);
            record.segment->setSize(handleSide, handleSide);
            record.index = index;
            record.screen = &points;
            record.position = {stored.x, stored.y};
            record.screenPosition = pixel;
            record.tension = stored.tension;
            record.segment->SetBend(FunctionImage::CurvatureOf(stored.tension, GetMaxBend()));
            // The component was built at the truncated pixel and now moves to the rounded one:
            // 10.7 gives 10, then 11. The exact value stays in screenPosition.
            record.point->SetPosition(pixel.roundToInt());
            points.push_back(std::move(record));
        }
        // These passes wait until the whole list exists, and the components are added after their
        // handles have been placed.
        points.Renumber();
        for (std::size_t i = 0; i < points.size(); ++i)
            points.UpdateSegmentHandle(static_cast<int>(i));
        points.ApplyLastSegmentRule();
        for (FunctionPoint& record : points)
            AddComponents(record);
        RefreshPointColours();
        MarkRenderDirty();
    }
    points.ApplyLastSegmentRule();
    ReadLoopIndexFromParam(kSustainPoint);
    ReadLoopIndexFromParam(kLoopStartPoint);
    MarkRenderDirty();
}

} // namespace Ondrel::JuceOndrelLib
