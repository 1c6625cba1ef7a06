// The request service's front door: JSON GET and POST and resumable downloads, each queued on a channel. One
// shared instance lives for the process (a new engine world starts a fresh one, as a new process would).
//
//   NetworkManage::Instance().Get("https://host/api/config", {}, [](HttpTask& t) { use t.jsonData; },
//                                 [](HttpTask& t) { log t.error; });
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/platform/net/DownLoadTask.h"
#include "game/platform/net/HttpForm.h"
#include "game/platform/net/HttpTask.h"
#include "game/platform/net/NetworkTypes.h"

namespace Tierfall {

class NetworkManage {
public:
    static constexpr int32_t timeout = 5;  // seconds, the default of every request
    int32_t maxLayer = 10;                 // channels at most
    std::map<HttpLayerType, std::unique_ptr<IHttpLayer>> layers;

    static NetworkManage& Instance();

    // Each logs what it queues and returns the task; a task that finds no channel is defeated at once.
    std::shared_ptr<HttpTask> Post(const std::string& url, HttpForm form, HttpTaskCallback _onContinue = {},
                                   HttpTaskCallback _onFinish = {}, HttpTaskCallback _onDefeated = {},
                                   int32_t _timeout = timeout, HttpLayerType layer = HttpLayerType::ordinary);
    std::shared_ptr<HttpTask> Post(HttpForm form, const std::string& url, HttpTaskCallback _onFinish = {},
                                   HttpTaskCallback _onDefeated = {}, int32_t _timeout = timeout,
                                   HttpLayerType layer = HttpLayerType::ordinary);
    std::shared_ptr<HttpTask> Get(const std::string& url, HttpTaskCallback _onContinue = {},
                                  HttpTaskCallback _onFinish = {}, HttpTaskCallback _onDefeated = {},
                                  int32_t _timeout = timeout, HttpLayerType layer = HttpLayerType::ordinary);
    std::shared_ptr<HttpTask> Get(HttpTaskCallback _onFinish, HttpTaskCallback _onDefeated, const std::string& url,
                                  int32_t _timeout = timeout, HttpLayerType layer = HttpLayerType::ordinary);
    // The time-out is not used: a download runs as long as data comes.
    std::shared_ptr<DownLoadTask> DownLoadRes(const std::string& url, const std::string& savePath,
                                              DownLoadCallback _onContinue = {}, DownLoadCallback _onFinish = {},
                                              int32_t _timeout = timeout,
                                              HttpLayerType layer = HttpLayerType::dowLoadRes,
                                              DownLoadCallback _onDefeated = {});

    // The channel, created on first use; nothing (and "用了太多通道" in the error log) when a new channel would
    // be one more than maxLayer.
    IHttpLayer* GetLayer(HttpLayerType layer);

private:
    void Queue(std::shared_ptr<HttpTask> task, HttpLayerType layer);
};

}  // namespace Tierfall
