// How many units a countdown label shows at most (the maxTypes of TimeUtils::FormatTime).
#pragma once

namespace TovPackages::TimerUtils {

enum class CountdownType { HOURS = 1, HOURS_N_MINUTES = 2, HOURS_MINUTES_N_SECONDS = 3 };

}  // namespace TovPackages::TimerUtils
