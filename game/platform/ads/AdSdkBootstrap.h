// The initialisation callback types of the ad SDK.
#pragma once

#include <functional>
#include <string>

namespace Tierfall::AdSdkBootstrap {

// Called once when initialisation has finished.
using InitializeCallBack = std::function<void(bool success, const std::string& message)>;
// Starts the initialisation.
using InitializeSDK = std::function<void(InitializeCallBack callback)>;

}  // namespace Tierfall::AdSdkBootstrap
