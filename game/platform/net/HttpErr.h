// The request service's failure messages, written to the error log in the service's own words.
#pragma once

#include <string>

namespace Tierfall {

class HttpTask;

class HttpErr {
public:
    // True (and the reason logged) when a failed request counts as a time-out: the device has no network
    // ("无网络"), or less than a second of its time-out was left, or the error is the time-out ("无法连接服务器").
    bool IsTimeOut(float consumeTime, float timeout, const std::string& err) const;
    void NetworkBusy() const;
    // Logs "error"."message" of the task's JSON, when it has one.
    void ErrHint(const HttpTask& task) const;
    // Logs the answer's text.
    void Err(const HttpTask& task) const;
};

}  // namespace Tierfall
