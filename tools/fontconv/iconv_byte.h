// The character that one byte stands for in an iconv character set: what the
// generators of the character-set and code-page tables both ask of iconv.
#pragma once

#include <iconv.h>

#include <cstdint>

// The tables' mark for a byte that stands for no character.
constexpr char32_t NoCharacter = 0xFFFF;

// The character that one byte alone stands for, or NoCharacter: a byte that
// begins a longer sequence, or stands for none, or for two. The state is
// flushed after the byte, since a set with combining accents (CP1258,
// TCVN) keeps a letter back until it knows no accent follows.
inline char32_t CharacterOfByte(iconv_t converter, unsigned char byte)
{
    char in = char(byte);
    unsigned char out[32];
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == size_t(-1))
        return NoCharacter;
    if (iconv(converter, nullptr, nullptr, &outAt, &outLeft) == size_t(-1) || sizeof out - outLeft != 4)
        return NoCharacter;
    return char32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
}
