// The characters that a BDF font's encodings stand for, by its
// CHARSET_REGISTRY and CHARSET_ENCODING: Unicode for ISO10646-1, otherwise
// the byte's character in that character set as the host build's iconv
// (glibc's) knows it, from its tables in charset_tables.h.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>

namespace fonts {

struct BdfCharset {
    bool unicode = true;
    std::array<char32_t, 256> characters{};  // of the single bytes
    std::bitset<256> known;
};

// Throws FontError when iconv knows no character set of that name.
BdfCharset CharsetNamed(const std::string& registry, const std::string& encoding);
std::optional<char32_t> CharacterOfEncoding(const BdfCharset& charset, long encoding);

}  // namespace fonts
