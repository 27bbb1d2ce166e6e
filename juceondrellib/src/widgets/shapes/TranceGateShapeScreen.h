#pragma once

#include "widgets/shapes/EnvelopeShapeScreen.h"

#include <memory>

namespace Ondrel::JuceOndrelLib {

// "trancegateshapescreen": the envelope of one gate step, one of five
// shapes (triangle, decay, attack, trapezoid, pulse).
class TranceGateShapeScreen : public EnvelopeShapeScreen {
public:
    static constexpr std::size_t kMaxShapes = 5;
    static constexpr float kCoverAlpha = 50.0f / 255.0f;
    static constexpr float kVerticalMargin = 0.1f;

    TranceGateShapeScreen(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                          std::vector<int32_t> order);

    static std::unique_ptr<TranceGateShapeScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);

    float ShapeValue(int32_t shape, float t, float x) const override;

protected:
    void UpdateMargins() override;
};

} // namespace Ondrel::JuceOndrelLib
