// One channel of the request service: a first-in first-out queue that runs one task at a time. Requests and
// downloads run as routines of the main-thread dispatcher and look at their request once per frame, at the end
// of the frame; a task's callbacks come from there.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/platform/net/DownLoadTask.h"
#include "game/platform/net/HttpErr.h"
#include "game/platform/net/HttpTask.h"
#include "game/platform/net/NetworkTypes.h"

namespace Tierfall {

class HttpLayer final : public IHttpLayer {
public:
    std::deque<std::shared_ptr<INetworkTask>> networkTask;
    HttpErr httpErr;
    std::shared_ptr<INetworkTask> now;

    void StartQueueTask(std::vector<std::shared_ptr<INetworkTask>> tasks) override;
    bool ContainsUrl(const std::string& url) const override;
    bool IsBusy(const std::string& url) const override;
    int QueueTaskCount() const override { return static_cast<int>(networkTask.size()); }

    // The server's envelope rule on a finished task: "code" 0 finishes it with "data" as its JSON; any other code
    // defeats it with the whole envelope as its JSON and logs the envelope's error hint. A task with useEnvelope
    // set goes through it; a caller may also run it on a task of its own.
    void HttpMsg(HttpTask& httpTask);

private:
    void DoNext();
    // False for a task this channel cannot run.
    bool Start(const std::shared_ptr<INetworkTask>& task);
    void Fail(const std::shared_ptr<INetworkTask>& task, const std::string& why);
    // Clears the running task and starts the next one.
    void Drop(const INetworkTask* task);

    engine::Routine RequestRoutine(std::shared_ptr<HttpTask> task);
    engine::Routine DownloadRoutine(std::shared_ptr<DownLoadTask> task);
    void Finished(HttpTask& task);
};

}  // namespace Tierfall
