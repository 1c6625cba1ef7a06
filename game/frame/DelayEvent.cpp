/*
 * Calls the optional _endEvent, then DelayEnded, when the countdown ends.
 */
#include "game/frame/DelayEvent.h"

namespace TovPackages::TimerUtils {

void DelayEvent::EndOfCountdown(Timer& timer) {
    if (_endEvent) _endEvent();
    DelayEnded.Invoke(timer);
}

}  // namespace TovPackages::TimerUtils
