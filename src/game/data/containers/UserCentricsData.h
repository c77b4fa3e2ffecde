#pragma once

#include <string_view>

#include "game/data/containers/IDataContainer.h"

namespace Torvane::Data {

// Whether the consent platform has been asked once on this install.
class UserCentricsData final : public IDataContainer {
public:
    static constexpr std::string_view FILE_NAME = "ucdata";

    bool processed = false;

    void Load() override;
    void Save() override;
    void ResetData() override { processed = false; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("processed", self.processed);
    }
};

} // namespace Torvane::Data
