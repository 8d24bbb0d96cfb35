// The identifier of a font's array in Pascal and C: a name that the language
// keeps for itself or for its standard library would not compile, or would
// take the place of the library's own.
#pragma once

#include <string>

namespace fonts {

enum class SourceLanguage { Pascal,
                            C };

// Why the language will not take name for a program's own array ("a keyword
// of Pascal", "a standard name of C", ...), or "" when it will. Pascal's words
// are matched whatever their case, as Pascal matches them.
std::string ReservedUse(const std::string& name, SourceLanguage language);

// Throws FontError unless name is an identifier (letters, digits and _, not
// first a digit, at most MaxFontNameLength) that the language does not keep.
void CheckIdentifier(const std::string& name, SourceLanguage language);

}  // namespace fonts
