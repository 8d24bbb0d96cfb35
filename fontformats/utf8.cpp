#include "fontformats/utf8.h"

namespace fonts {

std::optional<char32_t> DecodeUtf8(std::span<const uint8_t> bytes, size_t& at)
{
    if (at >= bytes.size())
        return std::nullopt;
    uint8_t lead = bytes[at];
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1
                             : (lead & 0xF0) == 0xE0   ? 2
                             : (lead & 0xF8) == 0xF0   ? 3
                                                       : -1;
    if (more < 0 || at + 1 + size_t(more) > bytes.size())
        return std::nullopt;
    char32_t character = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        uint8_t next = bytes[at + size_t(i)];
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        character = character << 6 | (next & 0x3F);
    }
    // The least character that needs each length: a longer form of a smaller
    // one is how filters have been slipped past, so it is no UTF-8.
    constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    if (character < Least[more] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    at += 1 + size_t(more);
    return character;
}

std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& at)
{
    return DecodeUtf8(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), at);
}

std::string EncodeUtf8(char32_t c)
{
    std::string bytes;
    if (c < 0x80) {
        bytes += char(c);
    } else if (c < 0x800) {
        bytes += char(0xC0 | c >> 6);
        bytes += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += char(0xE0 | c >> 12);
        bytes += char(0x80 | (c >> 6 & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    } else {
        bytes += char(0xF0 | c >> 18);
        bytes += char(0x80 | (c >> 12 & 0x3F));
        bytes += char(0x80 | (c >> 6 & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    }
    return bytes;
}

}  // namespace fonts
