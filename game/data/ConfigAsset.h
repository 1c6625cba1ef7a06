// Reads a configuration asset (assets/config/*.json) into a record by field name.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Json.h"

namespace Tierfall {

// Members present overwrite the record; a missing or unusable asset is logged and leaves the record as it
// was (its constructor's defaults), so play goes on.
template <engine::JsonRecord T>
bool LoadConfigAsset(const std::string& relative, T& record) {
    std::optional<std::string> text = engine::Assets::ReadText(relative);
    if (text && engine::FromJson(*text, record, relative)) return true;
    engine::Debug::LogError("Configuration asset " + relative + " could not be used; built-in defaults apply");
    return false;
}

}  // namespace Tierfall
