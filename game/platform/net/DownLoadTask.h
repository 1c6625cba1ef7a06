// A resumable file download: the task is its request's download handler, appends every chunk to a partial file
// beside the target and moves it into place once the whole file has arrived. Started again, it asks for the
// rest of the partial file ("Range: bytes=<length>-").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "game/platform/net/NetworkTypes.h"

namespace Tierfall {

class DownLoadTask;
using DownLoadCallback = std::function<void(DownLoadTask&)>;

class DownLoadBase : public engine::DownloadHandler {
public:
    NetworkTaskType taskType = NetworkTaskType::downLoadRes;
    std::string downPath;      // the URL
    std::string saveFilePath;  // the target folder
    std::string fileName;
    std::string pathName;      // the partial file
    std::string postfix;
    int64_t sumLength = 0;  // bytes of the whole file, once announced
    int64_t nowLength = 0;  // bytes on disk
    float kb = 0.0f;        // MB per second
    bool isDone = false;
    std::vector<uint8_t> datas;  // the bytes received by this run
    float totalScends = 0.0f;    // seconds since the first chunk
    DownLoadCallback OnContinue;
    DownLoadCallback OnFinish;
    // Called once when the download fails (optional).
    DownLoadCallback OnDefeated;

    float DownloadProgress() const {
        return sumLength == 0 ? 0.0f : static_cast<float>(static_cast<double>(nowLength) / sumLength);
    }
    const std::vector<uint8_t>& data() const { return datas; }
};

class DownLoadTask final : public DownLoadBase, public INetworkTask {
public:
    bool isdown = false;     // accepts data
    float starttime = 0.0f;  // game time of the first chunk
    // Why the download failed, when the failure is the task's own (a refused file name, a disk error, an answer
    // that does not continue the partial file); empty otherwise.
    std::string error;

    NetworkTaskType GetTaskType() const override { return taskType; }
    const std::string& GetUrl() const override { return downPath; }
    const HttpForm* GetFormData() const override { return nullptr; }

    // The file is named after the URL's last path segment. A name that would leave the folder or name nothing
    // (empty, ".", "..", a "\", a NUL, or those percent-encoded) is refused: the task then fails when it runs.
    static std::shared_ptr<DownLoadTask> CreateDownLoad(std::string url, std::string savePath,
                                                        DownLoadCallback _onContinue, DownLoadCallback _onFinish,
                                                        DownLoadCallback _onDefeated = {});

    // The file name of a URL, or empty when it is refused.
    static std::string FileNameOf(const std::string& url);

    bool Valid() const { return !fileName.empty(); }

    bool ReceiveResponse(const engine::HttpResponseHead& head) override;
    bool ReceiveData(std::span<const uint8_t> chunk) override;
    void CompleteContent() override;

private:
    bool _firstChunk = true;
    bool _discardBody = false;  // the answer's body is not part of the file
};

}  // namespace Tierfall
