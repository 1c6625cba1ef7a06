/*
 * Builds GET and POST tasks and gives access to the answer's body. Both factories fill a task
 * through Create without sending anything; it has to be queued on a channel, which sets _www when
 * it runs the task. Until then both body readers return empty results.
 */
#include "game/platform/net/HttpTask.h"

namespace Tierfall {

// The span does not own its bytes; copy them if they must outlive the request.
std::span<const uint8_t> HttpTaskBask::datas() const {
    if (!_www) return {};
    return _www->ResponseBytes();
}

// Copies the whole body on each call, so the string stays valid on its own.
std::string HttpTaskBask::data() const {
    if (!_www) return {};
    return std::string(_www->Text());
}

namespace {

std::shared_ptr<HttpTask> Create(NetworkTaskType type, std::string url, HttpForm form, HttpTaskCallback onContinue,
                                 HttpTaskCallback onFinish, HttpTaskCallback onDefeated, int32_t timeout) {
    auto task = std::make_shared<HttpTask>();
    task->type = type;
    task->url = std::move(url);
    task->formData = std::move(form);
    task->OnContinue = std::move(onContinue);
    task->OnFinish = std::move(onFinish);
    task->OnDefeated = std::move(onDefeated);
    task->timeout = timeout;
    return task;
}

}  // namespace

std::shared_ptr<HttpTask> HttpTask::CreatePost(std::string _url, HttpForm _form, HttpTaskCallback _onContinue,
                                               HttpTaskCallback _onFinish, HttpTaskCallback _onDefeated,
                                               int32_t _timeout) {
    return Create(NetworkTaskType::post, std::move(_url), std::move(_form), std::move(_onContinue),
                  std::move(_onFinish), std::move(_onDefeated), _timeout);
}

std::shared_ptr<HttpTask> HttpTask::CreateGet(std::string _url, HttpTaskCallback _onContinue,
                                              HttpTaskCallback _onFinish, HttpTaskCallback _onDefeated,
                                              int32_t _timeout) {
    // The empty form only fills the field: RequestRoutine sets a body for a POST alone.
    return Create(NetworkTaskType::get, std::move(_url), HttpForm{}, std::move(_onContinue), std::move(_onFinish),
                  std::move(_onDefeated), _timeout);
}

}  // namespace Tierfall
