// The characters that a BDF font's encodings stand for, by its
// CHARSET_REGISTRY and CHARSET_ENCODING: Unicode for ISO10646-1, otherwise
// the byte's character in that character set as the host build's iconv
// (glibc's) knows it, from its tables in charset_tables.h. A set that is one
// of the DOS code pages (IBM-CP850, IBM-850) is that code page, with the
// pictures of codes 1 to 31 and 127 where iconv has controls.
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
    int codePage = 0;  // the DOS code page that the set is, or 0
};

// Throws FontError when iconv knows no character set of that name.
BdfCharset CharsetNamed(const std::string& registry, const std::string& encoding);
std::optional<char32_t> CharacterOfEncoding(const BdfCharset& charset, long encoding);

}  // namespace fonts
