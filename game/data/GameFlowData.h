// What happens after a lost level is declined (configuration record of the configuration root).
#pragma once

#include <cstdint>

#include "game/data/SerializableData.h"

namespace Tierfall {

class GameFlowData : public SerializableDataOf<GameFlowData> {
public:
    static constexpr const char* CLASS_NAME = "GameFlowData";

    // RESET_PROGRESSION restarts the whole progression; RESTART_LEVEL clears the board and plays it again.
    enum class LoseFlow : int32_t { RESET_PROGRESSION = 0, RESTART_LEVEL = 1 };

    LoseFlow loseFlow = LoseFlow::RESET_PROGRESSION;

    template <class V>
    void Fields(V& v) {
        v("loseFlow", loseFlow);
    }
};

}  // namespace Tierfall
