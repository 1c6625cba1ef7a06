// The JSON object a POST sends as its body.
#pragma once

#include <string>
#include <utility>

#include "engine/io/Json.h"

namespace Tierfall {

class HttpForm {
public:
    engine::Json data = engine::Json::object();

    // Sets member `keyName`: numbers, strings, bools, JSON values, or anything nlohmann can convert.
    template <class T>
    void AddValue(const std::string& keyName, T&& value) {
        data[keyName] = engine::Json(std::forward<T>(value));
    }
};

}  // namespace Tierfall
