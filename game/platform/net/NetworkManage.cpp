/*
 * Entry point of the request service: it creates tasks and hands them to channels that are made on
 * first use, one per HttpLayerType. Post and Get build an HttpTask and pass it to Queue;
 * DownLoadRes does the same steps for its own task type. Each returns the task it made, which the
 * caller then shares with the channel. Tasks on one channel wait for each other, while different
 * channels advance independently.
 */
#include "game/platform/net/NetworkManage.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/net/HttpLayer.h"

namespace Tierfall {

NetworkManage& NetworkManage::Instance() {
    static std::unique_ptr<NetworkManage> g_this;
    static int generation = -1;
    // The channels' routines belong to one world; a new world starts with fresh channels.
    if (!g_this || generation != engine::World::Generation()) {
        // Replacing the manager destroys the old one with its channels, so neither a reference
        // from Instance() nor a pointer from GetLayer() may be kept across worlds.
        g_this = std::make_unique<NetworkManage>();
        generation = engine::World::Generation();
    }
    return *g_this;
}

IHttpLayer* NetworkManage::GetLayer(HttpLayerType layer) {
    auto found = layers.find(layer);
    // Looked up before the limit is tested: at maxLayer, existing channels stay usable and only a
    // new one is refused.
    if (found != layers.end()) return found->second.get();
    if (static_cast<int32_t>(layers.size()) >= maxLayer) {
        engine::Debug::LogError("用了太多通道");
        return nullptr;
    }
    // The map owns the channel; callers get a plain pointer they must not delete.
    return layers.emplace(layer, std::make_unique<HttpLayer>()).first->second.get();
}

// When the channel is refused, OnDefeated runs inside this call, before Post or Get has returned
// the task. A callback should therefore use its argument, not a variable that is to receive the
// return value.
void NetworkManage::Queue(std::shared_ptr<HttpTask> task, HttpLayerType layer) {
    IHttpLayer* channel = GetLayer(layer);
    if (!channel) {
        task->message = HttpMessage::err;
        task->error = "用了太多通道";
        if (task->OnDefeated) task->OnDefeated(*task);
        return;
    }
    channel->StartQueueTask({std::move(task)});
}

std::shared_ptr<HttpTask> NetworkManage::Post(const std::string& url, HttpForm form, HttpTaskCallback _onContinue,
                                              HttpTaskCallback _onFinish, HttpTaskCallback _onDefeated,
                                              int32_t _timeout, HttpLayerType layer) {
    engine::Debug::Log("Post：" + url);
    auto task = HttpTask::CreatePost(url, std::move(form), std::move(_onContinue), std::move(_onFinish),
                                     std::move(_onDefeated), _timeout);
    Queue(task, layer);
    return task;
}

std::shared_ptr<HttpTask> NetworkManage::Post(HttpForm form, const std::string& url, HttpTaskCallback _onFinish,
                                              HttpTaskCallback _onDefeated, int32_t _timeout, HttpLayerType layer) {
    // The empty braces stand for OnContinue; the per-frame check in RequestRoutine skips an empty
    // callback.
    return Post(url, std::move(form), {}, std::move(_onFinish), std::move(_onDefeated), _timeout, layer);
}

std::shared_ptr<HttpTask> NetworkManage::Get(const std::string& url, HttpTaskCallback _onContinue,
                                             HttpTaskCallback _onFinish, HttpTaskCallback _onDefeated,
                                             int32_t _timeout, HttpLayerType layer) {
    engine::Debug::Log("Get：" + url);
    auto task = HttpTask::CreateGet(url, std::move(_onContinue), std::move(_onFinish), std::move(_onDefeated),
                                    _timeout);
    Queue(task, layer);
    return task;
}

std::shared_ptr<HttpTask> NetworkManage::Get(HttpTaskCallback _onFinish, HttpTaskCallback _onDefeated,
                                             const std::string& url, int32_t _timeout, HttpLayerType layer) {
    return Get(url, {}, std::move(_onFinish), std::move(_onDefeated), _timeout, layer);
}

std::shared_ptr<DownLoadTask> NetworkManage::DownLoadRes(const std::string& url, const std::string& savePath,
                                                         DownLoadCallback _onContinue, DownLoadCallback _onFinish,
                                                         int32_t /*_timeout*/, HttpLayerType layer,
                                                         DownLoadCallback _onDefeated) {
    engine::Debug::Log("资源下载：" + url);
    auto task = DownLoadTask::CreateDownLoad(url, savePath, std::move(_onContinue), std::move(_onFinish),
                                             std::move(_onDefeated));
    // Queue takes an HttpTask, so its steps are repeated here. A download has no `message` field,
    // and a refused channel shows only in `error` and OnDefeated, again before the task is
    // returned.
    IHttpLayer* channel = GetLayer(layer);
    if (!channel) {
        task->error = "用了太多通道";
        if (task->OnDefeated) task->OnDefeated(*task);
        return task;
    }
    channel->StartQueueTask({task});
    return task;
}

}  // namespace Tierfall
