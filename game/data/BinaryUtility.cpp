/*
 * Maps a key to one file directly inside the data folder and moves a value through that file.
 * Setting and getting both turn the key into a path first; an empty path means the key was
 * refused, and then no file is touched. A write encodes the value and replaces the file, and a
 * read by key ends in the same routine that reads by path. Nothing is remembered between calls,
 * and a failed read or write is logged before false or nothing is returned.
 */
#include "game/data/BinaryUtility.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileIO.h"

namespace Tierfall {

namespace {

// A key as it may be shown in the log: control bytes (a NUL among them) written as \xNN.
std::string PrintableKey(const std::string& key) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    // Bytes are taken as unsigned so that the high half, c >> 4, stays within 0 to 15 as an index;
    // a newline (0x0A) comes out as \x0a. Bytes from 0x80 up pass unchanged, which keeps UTF-8
    // text readable.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come first: for a shorter text the unsigned subtraction would wrap
    // around.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The first problem found is the one reported, so "../a" is refused for its separator, not for its
// dots.
const char* BinaryUtility::KeyProblem(const std::string& key) {
    if (key.empty()) return "is empty";
    if (key.find('\0') != std::string::npos) return "holds a NUL";
    if (key.find('/') != std::string::npos || key.find('\\') != std::string::npos) return "holds a path separator";
    // Two dots are refused anywhere in the key, so "a..b" is no valid key either.
    if (key.find("..") != std::string::npos) return "holds \"..\"";
    return nullptr;
}

bool BinaryUtility::CheckKey(const std::string& key) {
    const char* problem = KeyProblem(key);
    if (!problem) return true;
    engine::Debug::LogError("BinaryPrefs: the key \"" + PrintableKey(key) + "\" " + problem +
                            " and cannot name a file of the data folder; refused");
    return false;
}

std::string BinaryUtility::GetFilePathFromKey(const std::string& key) {
    if (!CheckKey(key)) return "";
    return engine::DataFolder::Path() + "/" + key + EXTENSION;
}

std::string BinaryUtility::GetKeyFromPath(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // One extension is removed at most: "a.kesusave.kesusave" gives "a.kesusave", and a name
    // without it is returned whole.
    if (EndsWith(name, EXTENSION)) name.resize(name.size() - std::char_traits<char>::length(EXTENSION));
    return name;
}

bool BinaryUtility::BinaryProcessSet(const std::string& key, const BinaryValue& value) {
    const std::string path = GetFilePathFromKey(key);
    if (path.empty()) {
        engine::Debug::LogError("Failed to serialize. Reason : the key \"" + PrintableKey(key) + "\" is refused");
        return false;
    }
    if (!engine::WriteFileAtomic(path, Nrbf::Write(value))) {
        engine::Debug::LogError("Failed to serialize. Reason : " + path + " could not be written");
        return false;
    }
    return true;
}

std::optional<BinaryValue> BinaryUtility::BinaryProcessGet(const std::string& key) {
    const std::string path = GetFilePathFromKey(key);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // With the error code this call does not throw; a folder or a path that cannot be examined is
    // reported like a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::Debug::LogError("You're trying to load data from a not exiting file");
        return std::nullopt;
    }
    return ReadFile(path);
}

std::optional<BinaryValue> BinaryUtility::ReadFile(const std::string& path) {
    // Read at most one byte past the limit, so that a huge or growing file costs no more than that.
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // On failure file_size returns the largest uintmax_t, so ec has to be tested before the size
    // means anything.
    if (!ec && size > Nrbf::MAX_BYTES) {
        engine::Debug::LogError("BinaryPrefs: " + path + " cannot be read: it has " + std::to_string(size) +
                                " bytes, more than a stored value may have; its key is skipped");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) {
        bytes.resize(ec ? Nrbf::MAX_BYTES + 1 : static_cast<size_t>(size) + 1);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Cuts the buffer to what was really read: for a 10-byte file 11 bytes are asked for and
        // 10 are kept.
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    // A normal read runs into the end and sets both the fail and the end bit, so a failed stream
    // alone is no error here. A file that did not open has the fail bit without the end bit.
    if (!in && !in.eof()) {
        engine::Debug::LogError("BinaryPrefs: " + path + " cannot be read; its key is skipped");
        return std::nullopt;
    }
    Nrbf::ReadResult result = Nrbf::Read(bytes);
    if (!result.Value) {
        engine::Debug::LogError("BinaryPrefs: " + path + " cannot be read: " + result.Error + "; its key is skipped");
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return; without std::move the value would be
    // copied.
    return std::move(result.Value);
}

}  // namespace Tierfall
