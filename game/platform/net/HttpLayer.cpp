/*
 * Runs queued tasks one after another: `now` holds the running one and networkTask the rest.
 * DoNext takes the front task, Start hands a routine for it to MainThreadCallTools, and the
 * routine polls the request at each frame's end until it can report an outcome through the task's
 * callbacks. Each routine ends by calling Drop, which frees the channel for the next task; a path
 * that skipped it would block the queue. Finished and HttpMsg judge JSON answers, while a download
 * handles its own data and the routine watches isDone and error.
 */
#include "game/platform/net/HttpLayer.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "game/platform/net/HttpAnswer.h"
#include "game/platform/net/MainThreadCallTools.h"
#include "game/platform/net/NetworkManage.h"

namespace Tierfall {

namespace {

// The order matters: 401 must be tested before the general 400 range, and 500 before 400. So 404
// gives defeated, 503 serverError, and anything below 400 succeed.
HttpMessage MessageOfStatus(int status) {
    if (status == 401) return HttpMessage::unauthorized;
    if (status >= 500) return HttpMessage::serverError;
    if (status >= 400) return HttpMessage::defeated;
    return HttpMessage::succeed;
}

}  // namespace

void HttpLayer::StartQueueTask(std::vector<std::shared_ptr<INetworkTask>> tasks) {
    // Null entries are left out here, which lets the other methods use queued tasks without a
    // check.
    for (auto& task : tasks)
        if (task) networkTask.push_back(std::move(task));
    if (!now) DoNext();
}

bool HttpLayer::ContainsUrl(const std::string& url) const {
    if (now && now->GetUrl() == url) return true;
    for (const auto& task : networkTask)
        if (task->GetUrl() == url) return true;
    return false;
}

bool HttpLayer::IsBusy(const std::string& url) const {
    if (!ContainsUrl(url)) return false;
    httpErr.NetworkBusy();
    return true;
}

void HttpLayer::DoNext() {
    while (!now && !networkTask.empty()) {
        now = networkTask.front();
        networkTask.pop_front();
        if (Start(now)) return;
        // `now` stays set while Fail runs, so a task queued by OnDefeated is only appended instead
        // of starting a nested DoNext. The loop then reaches it in its turn.
        auto failed = now;
        Fail(failed, "unknown task type " + std::to_string(static_cast<int>(failed->GetTaskType())));
        if (now == failed) now = nullptr;
    }
}

bool HttpLayer::Start(const std::shared_ptr<INetworkTask>& task) {
    // The type value and the object's class must agree; a download type on an HttpTask, for
    // example, returns false and DoNext fails it.
    switch (task->GetTaskType()) {
        case NetworkTaskType::downLoadRes:
            if (auto download = std::dynamic_pointer_cast<DownLoadTask>(task)) {
                MainThreadCallTools::Instance()->StartRoutine("DownloadRoutine", DownloadRoutine(download));
                return true;
            }
            return false;
        case NetworkTaskType::get:
        case NetworkTaskType::post:
            if (auto request = std::dynamic_pointer_cast<HttpTask>(task)) {
                MainThreadCallTools::Instance()->StartRoutine("RequestRoutine", RequestRoutine(request));
                return true;
            }
            return false;
    }
    return false;
}

void HttpLayer::Fail(const std::shared_ptr<INetworkTask>& task, const std::string& why) {
    engine::Debug::LogError("Http: " + why + " for " + task->GetUrl() + "; dropped");
    if (auto request = std::dynamic_pointer_cast<HttpTask>(task)) {
        request->message = HttpMessage::err;
        request->error = why;
        if (request->OnDefeated) request->OnDefeated(*request);
    } else if (auto download = std::dynamic_pointer_cast<DownLoadTask>(task)) {
        download->error = why;
        if (download->OnDefeated) download->OnDefeated(*download);
    }
}

// Acts only for the task that is still current. The routines call it after their callbacks, so a
// task queued inside a callback waits behind those already in the queue.
void HttpLayer::Drop(const INetworkTask* task) {
    if (now.get() != task) return;
    now = nullptr;
    DoNext();
}

// Takes the shared_ptr by value: the coroutine's own copy keeps the task alive across every
// suspension, even if the caller lets go of it.
engine::Routine HttpLayer::RequestRoutine(std::shared_ptr<HttpTask> task) {
    const bool post = task->type == NetworkTaskType::post;
    auto request = std::make_shared<engine::HttpRequest>(post ? engine::HttpMethod::Post : engine::HttpMethod::Get,
                                                         task->url);
    if (post && !task->bodyContentType.empty())
        request->SetBody(task->body, task->bodyContentType);
    else if (post)
        request->SetBody(engine::DumpJson(task->formData.data), "application/json; charset=utf-8");
    for (const auto& [name, value] : task->requestHeaders) request->SetRequestHeader(name, value);
    request->SetTimeout(task->timeout);
    task->_www = request;
    engine::HttpClient::Current().Send(request);
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        task->consumeTime += engine::Time::UnscaledDeltaTime();
        // The time-out counts the frames the game has seen, so that a frame never waits for it.
        if (!request->IsDone() && task->timeout > 0 && task->consumeTime >= static_cast<float>(task->timeout))
            request->Abort(engine::HttpErrorKind::Timeout);
        // Only a network error is handled here. A request that ended with an error status such as
        // 404 goes on to Finished, where its body is read.
        if (request->IsDone() && request->IsNetworkError()) {
            task->message = HttpMessage::err;
            task->error = request->ErrorText();
            if (!httpErr.IsTimeOut(task->consumeTime, static_cast<float>(task->timeout), task->error)) {
                engine::Debug::Log("网络超时");
                httpErr.Err(*task);
            }
            if (task->OnDefeated) task->OnDefeated(*task);
            Drop(task.get());
            co_return;
        }
        if (request->IsDone()) {
            Finished(*task);
            Drop(task.get());
            co_return;
        }
        if (task->OnContinue) task->OnContinue(*task);
    }
}

// The body is judged before the status: text that is not JSON defeats the task even with status
// 200. Once it parses, OnFinish runs whatever the status, so callbacks must look at `message`; a
// 500 with an empty body arrives there as serverError with null JSON.
void HttpLayer::Finished(HttpTask& task) {
    if (task.useEnvelope) {
        HttpMsg(task);
        return;
    }
    HttpAnswer answer = ReadJsonAnswer(task._www->Text());
    task.jsonData = std::move(answer.json);
    if (!answer.ok) {
        task.message = HttpMessage::err;
        task.error = answer.problem;
        engine::Debug::LogError("Http: " + answer.problem + " (" + task.url + ")");
        if (task.OnDefeated) task.OnDefeated(task);
        return;
    }
    task.message = MessageOfStatus(task._www->ResponseCode());
    if (task.OnFinish) task.OnFinish(task);
}

void HttpLayer::HttpMsg(HttpTask& httpTask) {
    // The status code plays no part here, only the text. A task without a request gives empty text
    // and so ends as err.
    const std::string text = httpTask.data();
    HttpEnvelope envelope = ReadEnvelope(text);
    if (!httpTask.quietAnswer) engine::Debug::Log(text);
    httpTask.message = envelope.message;
    httpTask.jsonData = std::move(envelope.json);
    if (envelope.message == HttpMessage::succeed) {
        httpTask.error.clear();
        if (httpTask.OnFinish) httpTask.OnFinish(httpTask);
        return;
    }
    httpTask.error = envelope.problem;
    if (envelope.message == HttpMessage::err)
        engine::Debug::LogError("Http: " + envelope.problem + " (" + httpTask.url + ")");
    if (httpTask.OnDefeated) httpTask.OnDefeated(httpTask);
    httpErr.ErrHint(httpTask);
}

engine::Routine HttpLayer::DownloadRoutine(std::shared_ptr<DownLoadTask> task) {
    // A refused file name ends the task before a folder is made or a request is sent.
    if (!task->Valid()) {
        engine::Debug::LogError("-----> " + task->error);
        if (task->OnDefeated) task->OnDefeated(*task);
        Drop(task.get());
        co_return;
    }
    std::error_code ec;
    std::filesystem::create_directories(task->saveFilePath, ec);
    auto request = std::make_shared<engine::HttpRequest>(engine::HttpMethod::Get, task->downPath);
    request->SetDownloadHandler(task);
    // Byte positions count from zero, so the length on disk is also the position of the first
    // absent byte: 1000 bytes give "bytes=1000-", and 0 asks for the whole file.
    request->SetRequestHeader("Range", "bytes=" + std::to_string(task->nowLength) + "-");
    engine::HttpClient::Current().Send(request);
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        // Tested before request->IsDone(), because a completed download may satisfy both and would
        // otherwise be reported as failed.
        if (task->isDone) {
            engine::Debug::Log("-----> 下载完成！");
            if (task->OnFinish) task->OnFinish(*task);
            Drop(task.get());
            co_return;
        }
        if (request->IsDone()) {
            // Ended without the file in place: the network, the server, or the task's own refusal.
            const std::string err = !task->error.empty() ? task->error : request->ErrorText();
            const bool transferFailed = request->IsNetworkError() || request->IsHttpError();
            // IsTimeOut logs its own message when it returns true, so the error is logged here
            // only when it returns false. If the transfer itself did not fail, the call is skipped
            // and the task's own error is always logged.
            if (!transferFailed ||
                !httpErr.IsTimeOut(task->totalScends, static_cast<float>(NetworkManage::timeout), err))
                engine::Debug::LogError("-----> " + err);
            if (task->OnDefeated) task->OnDefeated(*task);
            Drop(task.get());
            co_return;
        }
        // With all bytes counted, say 1000 of 1000, progress is 1 and OnContinue stops, though the
        // loop still waits for isDone. An unknown total counts as unfinished.
        if (task->sumLength == 0 || task->DownloadProgress() < 1.0f)
            if (task->OnContinue) task->OnContinue(*task);
    }
}

}  // namespace Tierfall
