// UTF-8 helpers for text input: code point boundaries and validation, so edits never split a character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Decodes the whole text; invalid bytes become U+FFFD.
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codepoint);
std::string Encode(const std::vector<char32_t>& codepoints);
// Number of code points (invalid bytes count one each).
int Length(std::string_view text);
// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool IsValid(std::string_view text);
// Byte offset of code point `index` (the text's size when index is at or past the end).
size_t ByteOffset(std::string_view text, int index);

}  // namespace engine::utf8
