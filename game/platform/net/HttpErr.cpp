/*
 * Sorts and logs failures for the request service; it keeps no state and only reads the task it is
 * given.
 */
#include "game/platform/net/HttpErr.h"

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "game/platform/net/HttpAnswer.h"
#include "game/platform/net/HttpTask.h"

namespace Tierfall {

bool HttpErr::IsTimeOut(float consumeTime, float timeout, const std::string& err) const {
    if (!engine::Reachability::HasNetwork()) {
        engine::Debug::LogError("无网络");
        return true;
    }
    // Compares the time left, not the error alone: with a 5 s time-out, a failure at 4.2 s leaves
    // 0.8 s and counts, one at 3 s does not.
    if (timeout - consumeTime < 1.0f || err == "Request timeout") {
        engine::Debug::LogError("无法连接服务器");
        return true;
    }
    return false;
}

void HttpErr::NetworkBusy() const { engine::Debug::LogError("网络繁忙"); }

void HttpErr::ErrHint(const HttpTask& task) const {
    if (task.quietAnswer) return;
    std::string hint = ErrorHintOf(task.jsonData);
    if (!hint.empty()) engine::Debug::LogError(hint);
}

void HttpErr::Err(const HttpTask& task) const {
    if (!task.quietAnswer) engine::Debug::Log(task.data());
}

}  // namespace Tierfall
