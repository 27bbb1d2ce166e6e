#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "xml/XmlForward.h"

#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "data_dispatcher": in block mode the source is a data parameter whose blob
// is cut into consecutive blocks, each feeding one destination (a 4-byte
// float, a byte / 255, or raw bytes), and optionally rebuilt from them when a
// destination changes. In forward mode a single destination follows an
// ordinary source, optionally only while it holds a given value and with an
// offset on discrete steps. Message thread only.
class DataDispatcher : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener {
public:
    // (destination id, bytes); the id kGap marks bytes no destination reads.
    using Blocks = std::vector<std::pair<unsigned int, int>>;
    static constexpr unsigned int kGap = 0xFFFFFFFFu;
    static constexpr const char* kLogCategory = "parameters";

    struct Options {
        float ifDestEquals = -1.0f;
        float destOffset = 0.0f;
        bool buildDataWhenChildrenChanged = false;
    };

    // Throws Ondrel::CException on a declaration error.
    static DataDispatcher* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                  DeclarativeUI::SShared& shared);
    // The "data_block" children in order.
    static void GetDispatchDataBlocks(rapidxml::xml_node<char>* node, const std::string& name,
                                      DeclarativeUI::SShared& shared, Blocks& blocks,
                                      std::vector<unsigned char>& checkValues);

    DataDispatcher(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   unsigned int sourceParamId, bool hasBlocks, Blocks blocks, std::vector<unsigned char> checkValues,
                   const Options& options);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // The source blob rebuilt from the destinations.
    void UpdateViewWhenChildrenChange();

    const Blocks& GetBlocks() const { return mBlocks; }

private:
    static std::vector<DeclarativeUI::ParamId> BoundIds(unsigned int source, const Blocks& blocks);
    // The controller of a bound entry: the source is entry 0, the blocks that are no gap follow in order.
    DeclarativeUI::IParameterController* DestinationAt(std::size_t entry) const;
    void SplitSource();
    void Forward();

    unsigned int mSourceParamId;
    bool mHasBlocks;
    Blocks mBlocks;
    std::vector<unsigned char> mCheckValues;
    float mIfDestEquals;
    float mDestOffset;
    bool mBuildDataWhenChildrenChanged;
    bool mUpdating = false;
    // The rebuilt blob, kept between rebuilds so that its storage is reused.
    std::vector<char> mRebuilt;
};

} // namespace Ondrel::JuceOndrelLib
