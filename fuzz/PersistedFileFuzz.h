// The check that every persisted player-data file goes through: the bytes are put where the game keeps the
// file and loaded as the game loads it at start-up. Afterwards the bytes must still exist (kept, or moved
// aside when unusable), the object must satisfy `check`, and what it saves must read back to the same text.
// Then `play` takes a step or two of play on a fresh load, as the game steps what it read (counters go up,
// values merge), so that a value that only breaks once stepped is found too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

struct NoPlay {
    template <class T>
    void operator()(T&) const {}
};

template <class T, class Check, class Play = NoPlay>
void FuzzPersistedFile(const uint8_t* data, size_t size, Check check, Play play = {}) {
    const Scratch& scratch = Scratch::Get();
    scratch.ClearData();
    const std::string bytes = AsText(data, size);
    const std::string path = scratch.WriteData(T::DATA_PATH, bytes);

    std::string saved;
    {
        T loaded;
        bool repaired = false;
        {
            engine::LogCapture log(false);
            loaded.Init(5.0f, true);
            repaired = log.Contains(engine::LogLevel::Info, "the values put right are written back");
        }
        // A file put right is written back in its place (and logged); any other is kept or moved aside.
        FUZZ_CHECK(repaired || FolderHolds(scratch.DataDir(), bytes),
                   "the file's bytes were lost instead of kept or moved aside");
        check(loaded);
        loaded.ForceSave();
        saved = ReadFile(path).value_or("<missing>");
    }
    const std::optional<engine::Json> parsed = engine::ParseJson(saved);
    FUZZ_CHECK(parsed && parsed->is_object(), "the saved file is not a JSON object: " + saved);

    scratch.ClearData();
    scratch.WriteData(T::DATA_PATH, saved);
    T reread;
    reread.Init(5.0f, true);
    check(reread);
    reread.ForceSave();
    const std::string again = ReadFile(path).value_or("<missing>");
    FUZZ_CHECK(again == saved, "saving what was read changed the file:\n" + saved + "\n" + again);

    scratch.ClearData();
    scratch.WriteData(T::DATA_PATH, bytes);
    T played;
    played.Init(5.0f, true);
    play(played);
}

}  // namespace fuzz
