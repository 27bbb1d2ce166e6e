#pragma once

namespace Ondrel {

// The user-side state of a factory preset (its ".info" side file).
class PresetDataFactoryModified {
public:
    static constexpr unsigned kClassVersion = 7;

    bool favorite = false;

    // One layout for every stored version.
    template <typename Archive>
    void Serialize(Archive& archive, unsigned version);
};

} // namespace Ondrel
