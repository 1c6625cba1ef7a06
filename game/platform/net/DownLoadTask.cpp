#include "game/platform/net/DownLoadTask.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tierfall {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoded text; nothing when an escape is broken.
std::optional<std::string> PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// A name that stays a plain file inside its folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::string StemOf(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string DownLoadTask::FileNameOf(const std::string& url) {
    // The query and the fragment are not part of the path.
    std::string path = url.substr(0, url.find_first_of("?#"));
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto decoded = PercentDecoded(name);
    if (!IsPlainName(name) || !decoded || !IsPlainName(*decoded) || !IsPlainName(StemOf(name))) return {};
    return name;
}

std::shared_ptr<DownLoadTask> DownLoadTask::CreateDownLoad(std::string url, std::string savePath,
                                                           DownLoadCallback _onContinue, DownLoadCallback _onFinish,
                                                           DownLoadCallback _onDefeated) {
    auto task = std::make_shared<DownLoadTask>();
    task->downPath = std::move(url);
    task->saveFilePath = std::move(savePath);
    task->OnContinue = std::move(_onContinue);
    task->OnFinish = std::move(_onFinish);
    task->OnDefeated = std::move(_onDefeated);
    task->taskType = NetworkTaskType::downLoadRes;
    task->fileName = FileNameOf(task->downPath);
    if (!task->Valid()) {
        task->error = "refused file name in " + task->downPath;
        return task;
    }
    task->pathName = task->saveFilePath + "/" + StemOf(task->fileName);
    task->isdown = true;
    std::error_code ec;
    if (std::filesystem::is_regular_file(task->pathName, ec)) {
        auto size = std::filesystem::file_size(task->pathName, ec);
        if (!ec) task->nowLength = static_cast<int64_t>(size);
    }
    return task;
}

bool DownLoadTask::ReceiveResponse(const engine::HttpResponseHead& head) {
    const int status = head.Status();
    // A length no file can have counts as not announced.
    const uint64_t length = head.ContentLength().value_or(0);
    const int64_t announced = length > (uint64_t{1} << 62) ? 0 : static_cast<int64_t>(length);
    if (status == 206) {
        // The answer must say that it continues the partial file where it ends.
        auto range = engine::ParseContentRange(head.Header("Content-Range"));
        if (!range || static_cast<int64_t>(range->first) != nowLength) {
            error = "the server's range does not continue " + pathName;
            return false;
        }
        sumLength = announced + nowLength;
        return true;
    }
    if (status == 200) {
        // The whole file again: what is on disk is dropped, else it would be written twice.
        if (nowLength > 0) {
            engine::Debug::LogWarning("Download: " + downPath + " came whole; restarting " + pathName);
            std::error_code ec;
            std::filesystem::remove(pathName, ec);
            nowLength = 0;
        }
        sumLength = announced;
        return true;
    }
    if (status == 416 && nowLength > 0) {
        // Nothing is left to send: the partial file is whole when it has the server's length (a run stopped
        // before the move), and stale otherwise.
        auto total = engine::ParseUnsatisfiedRange(head.Header("Content-Range"));
        if (total && static_cast<int64_t>(*total) == nowLength) {
            sumLength = nowLength;
            _discardBody = true;
            return true;
        }
        engine::Debug::LogWarning("Download: " + pathName + " does not match " + downPath + "; removed");
        std::error_code ec;
        std::filesystem::remove(pathName, ec);
        nowLength = 0;
    }
    // An error page is no part of the file.
    return false;
}

bool DownLoadTask::ReceiveData(std::span<const uint8_t> chunk) {
    const float now = static_cast<float>(engine::Time::CurrentTime());
    if (_firstChunk) {
        _firstChunk = false;
        starttime = now;
    }
    if (!isdown) return false;
    if (_discardBody) return true;
    datas.insert(datas.end(), chunk.begin(), chunk.end());
    nowLength += static_cast<int64_t>(chunk.size());
    totalScends = now - starttime;
    FILE* file = std::fopen(pathName.c_str(), "ab");
    bool written = file && std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
    if (file) written = std::fflush(file) == 0 && written;
    if (file) written = std::fclose(file) == 0 && written;
    if (!written) {
        error = "cannot write " + pathName;
        isdown = false;
        return false;
    }
    const double perSecond = totalScends > 0.0f ? nowLength / static_cast<double>(totalScends)
                                                : static_cast<double>(nowLength);
    kb = static_cast<float>(perSecond / 1024.0 / 1024.0);
    return true;
}

void DownLoadTask::CompleteContent() {
    const std::string target = saveFilePath + "/" + fileName;
    std::error_code ec;
    if (!std::filesystem::exists(pathName, ec)) {
        // An empty file sends no chunk.
        FILE* file = std::fopen(pathName.c_str(), "ab");
        if (file) std::fclose(file);
    }
    // rename replaces the target in one step.
    std::filesystem::rename(pathName, target, ec);
    if (ec) {
        error = "cannot move " + pathName + " to " + target + ": " + ec.message();
        return;
    }
    isDone = true;
}

}  // namespace Tierfall
