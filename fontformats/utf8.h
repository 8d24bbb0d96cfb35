// UTF-8, as the text of names and PSF tables holds characters: each character
// in its one shortest form, no UTF-16 surrogate, nothing past U+10FFFF.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fonts {

// The character at bytes[at], at moved past it; nothing, and at unmoved,
// when the bytes there are no character of UTF-8.
std::optional<char32_t> DecodeUtf8(std::span<const uint8_t> bytes, size_t& at);
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& at);

// The bytes of a character (at most U+10FFFF, no surrogate).
std::string EncodeUtf8(char32_t character);

}  // namespace fonts
