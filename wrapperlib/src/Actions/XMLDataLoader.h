#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "xml_data_loader": each item of a discrete source parameter has an
// algorithm file of connections from sources (1 to 6) to destinations (0 to
// 7); choosing the item packs them into a 48-bit matrix written to a data
// parameter.
class XMLDataLoader : public IParamAction {
public:
    static constexpr size_t kMatrixBytes = 6;
    static constexpr int kSourcesPerDestination = 6;
    // Algorithm files are a few hundred bytes; a larger one is refused unread.
    static constexpr uintmax_t kMaxFileSize = 1 << 20;

    XMLDataLoader(uint32_t srcParamId, uint32_t destParamId, std::vector<std::string> paths,
                  BaseController* controller);

    static std::unique_ptr<XMLDataLoader> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                 const ParamNameToId& nameToId, BaseController* controller,
                                                 JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    const std::vector<std::string>& GetPaths() const { return mPaths; }

private:
    // Reads the file into mMatrix and writes it; false when a node has no "id".
    bool LoadAndWrite(const rapidxml::xml_node<char>& root);

    uint32_t mSrcParamId;
    uint32_t mDestParamId;
    std::vector<std::string> mPaths; // one per source item
    BaseController* mController;
    std::vector<uint8_t> mMatrix;
    float mLastValue = -1.0f;
};

} // namespace Ondrel::WrapperLib
