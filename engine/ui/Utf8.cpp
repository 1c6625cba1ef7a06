/*
 * Reads and writes UTF-8 around one strict sequence reader. Decode, IsValid and ByteOffset all
 * walk the text through DecodeOne; Decode and ByteOffset step one byte past anything it rejects,
 * so an index into Decode's output and the offset found by ByteOffset agree even in damaged text.
 * Encoding goes the other way, one code point at a time through Append.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

namespace {

// Length of the sequence at text[i] and its value; 0 when the bytes there are not a valid sequence.
int DecodeOne(std::string_view text, size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this length; a lower result is an overlong form, such as C0
    // 80, which would give 0.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (i + static_cast<size_t>(length) > text.size()) return 0;
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

}  // namespace

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int n = DecodeOne(text, i, c);
        out.push_back(n ? c : U'\uFFFD');
        // Moving on by one byte after a failure keeps the loop advancing and lets a valid sequence
        // right behind the bad byte still be found.
        i += n ? static_cast<size_t>(n) : 1;
    }
    return out;
}

void Append(std::string& out, char32_t c) {
    // Surrogates and values that are too large are replaced, so what is appended always passes
    // IsValid.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Encode(const std::vector<char32_t>& codepoints) {
    std::string out;
    for (char32_t c : codepoints) Append(out, c);
    return out;
}

int Length(std::string_view text) { return static_cast<int>(Decode(text).size()); }

bool IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int n = DecodeOne(text, i, c);
        if (n == 0) return false;
        i += static_cast<size_t>(n);
    }
    return true;
}

size_t ByteOffset(std::string_view text, int index) {
    size_t i = 0;
    // A zero or negative index skips the loop and gives offset 0.
    for (int k = 0; k < index && i < text.size(); ++k) {
        char32_t c = 0;
        const int n = DecodeOne(text, i, c);
        i += n ? static_cast<size_t>(n) : 1;
    }
    return i;
}

}  // namespace engine::utf8
