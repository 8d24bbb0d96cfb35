#include "fontformats/bdf_charset.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "fontformats/charset_tables.h"
#include "fontformats/code_pages.h"
#include "fontformats/font_set.h"

namespace fonts {

namespace {

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The names iconv might know the set by: X11 joins registry and encoding
// ("KOI8" "R", "ISO8859" "1"); a vendor's registry names the set in the
// encoding ("MICROSOFT" "CP1251"); a year after the registry's dot is
// X11's alone. Two sets iconv knows by other names: JIS X0201's Roman half
// by its old name JIS C 6220 (its katakana half has nothing of code page
// 437), and ISO 646's international version.
std::vector<std::string> IconvNames(const std::string& registry, const std::string& encoding)
{
    const std::pair<const char*, const char*> Renamed[] = {
        {"JISX0201.1976-0", "JIS_C6220-1969-RO"},
        {"ISO646.1991-IRV", "ISO_646.IRV:1991"},
    };
    std::string joined = registry + "-" + encoding, bare = registry.substr(0, registry.find('.'));
    for (const auto& [x11, iconv] : Renamed)
        if (joined == x11)
            return {iconv};
    return {joined, bare + "-" + encoding, encoding, registry};
}

// The table of a name as iconv takes it (in capitals), or none.
const char16_t* CharactersNamed(const std::string& name)
{
    const CharsetName* end = CharsetNames + CharsetNameCount;
    const CharsetName* at = std::lower_bound(CharsetNames, end, name, [](const CharsetName& entry, const std::string& key) {
        return std::strcmp(entry.name, key.c_str()) < 0;
    });
    return at != end && name == at->name ? CharsetCharacters[at->table] : nullptr;
}

}  // namespace

BdfCharset CharsetNamed(const std::string& registryName, const std::string& encodingName)
{
    std::string registry = Upper(registryName), encoding = Upper(encodingName);
    BdfCharset charset;
    if (registry == "ISO10646" && (encoding == "1" || encoding.empty()))
        return charset;
    const char16_t* characters = nullptr;
    for (const std::string& name : IconvNames(registry, encoding))
        if (!characters && !name.empty() && name != "-")
            characters = CharactersNamed(name);
    if (!characters)
        throw FontError("the character set " + registryName + "-" + encodingName +
                        " (CHARSET_REGISTRY, CHARSET_ENCODING) is none that iconv knows");
    charset.unicode = false;
    for (int byte = 0; byte < 256; ++byte) {
        if (characters[byte] == NoCharacter)
            continue;
        charset.characters[size_t(byte)] = characters[byte];
        charset.known.set(size_t(byte));
    }
    // iconv gives a DOS code page's bytes 1 to 31 and 127 as the controls,
    // which no font draws; a font in that set holds the code page's
    // pictures there, as the adapter shows them.
    for (int number : CodePageNumbers()) {
        const CodePage& page = CodePageNumbered(number);
        bool same = true;
        for (int byte = 32; byte < 256 && same; ++byte)
            same = byte == 127 || page.CharacterOf(uint8_t(byte)) ==
                                      (charset.known[size_t(byte)] ? std::optional<char32_t>(charset.characters[size_t(byte)])
                                                                   : std::nullopt);
        if (!same)
            continue;
        charset.codePage = number;
        for (int byte = 0; byte < 256; ++byte) {
            charset.known[size_t(byte)] = page.CharacterOf(uint8_t(byte)).has_value();
            charset.characters[size_t(byte)] = page.CharacterOf(uint8_t(byte)).value_or(0);
        }
        break;
    }
    return charset;
}

std::optional<char32_t> CharacterOfEncoding(const BdfCharset& charset, long encoding)
{
    if (charset.unicode)
        return encoding >= 0 && encoding <= 0x10FFFF ? std::optional<char32_t>(char32_t(encoding)) : std::nullopt;
    if (encoding < 0 || encoding > 255 || !charset.known[size_t(encoding)])
        return std::nullopt;
    return charset.characters[size_t(encoding)];
}

}  // namespace fonts
