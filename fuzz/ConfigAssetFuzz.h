// The check that every configuration asset goes through: the bytes are put at the asset's path under the
// assets root and read by the game's own loader. Afterwards the record must satisfy `check`, and its text
// written back as the asset must load to the same text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/Json.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

template <class T, class Load, class Check>
void FuzzConfigAsset(const uint8_t* data, size_t size, const std::string& relative, Load load, Check check) {
    const Scratch& scratch = Scratch::Get();
    scratch.WriteAsset(relative, AsText(data, size));
    T loaded;
    load(loaded, relative);
    check(loaded);
    const std::string first = engine::ToJson(loaded);

    scratch.WriteAsset(relative, first);
    T reread;
    load(reread, relative);
    check(reread);
    const std::string second = engine::ToJson(reread);
    FUZZ_CHECK(first == second, "reading the written asset changed it:\n" + first + "\n" + second);
}

}  // namespace fuzz
