/*
 * Gives a test its own uniquely named folder and deletes it afterwards; ScopedDataFolder also
 * redirects the data folder there and reloads the preferences after each switch, so that they
 * follow it.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tierfall-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
}

TempFolder::~TempFolder() {
    // With the error code remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

ScopedDataFolder::ScopedDataFolder() {
    engine::DataFolder::SetOverride(_folder.Path());
    engine::PlayerPrefs::Reload();
}

ScopedDataFolder::~ScopedDataFolder() {
    // Runs before _folder is destroyed, so the override is gone by the time the folder is deleted.
    engine::DataFolder::SetOverride("");
    engine::PlayerPrefs::Reload();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testsupport
