// The kinds of the request service: task types, channels, outcomes, and the two interfaces a channel and its
// tasks offer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tierfall {

class HttpForm;

enum class NetworkTaskType : int32_t { get = 0, post = 1, downLoadRes = 2 };

// A channel: one first-in first-out queue that runs one task at a time. Other values name further channels.
enum class HttpLayerType : int32_t { ordinary = 0, dowLoadRes = 1 };

enum class HttpMessage : int32_t { err = -1, succeed = 0, defeated = 1, unauthorized = 401, serverError = 500 };

class INetworkTask {
public:
    virtual ~INetworkTask() = default;
    virtual NetworkTaskType GetTaskType() const = 0;
    virtual const std::string& GetUrl() const = 0;
    // Nothing for a task that sends no form.
    virtual const HttpForm* GetFormData() const = 0;
};

class IHttpLayer {
public:
    virtual ~IHttpLayer() = default;
    virtual void StartQueueTask(std::vector<std::shared_ptr<INetworkTask>> tasks) = 0;
    virtual bool ContainsUrl(const std::string& url) const = 0;
    // ContainsUrl, and says "网络繁忙" in the error log when it does.
    virtual bool IsBusy(const std::string& url) const = 0;
    // Tasks waiting behind the running one.
    virtual int QueueTaskCount() const = 0;
};

}  // namespace Tierfall
