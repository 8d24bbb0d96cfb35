/*
 * Decides whether a name can stand as the identifier of an array in Pascal or C source.
 * CheckIdentifier first tests the shape of the name, then asks ReservedUse for a reason to refuse
 * it, and throws FontError on either failure; a normal return is the only sign of approval.
 * ReservedUse looks the name up in fixed word lists, one pair for each language. Pascal names are
 * lowered before the search and C names are searched as written, so the Pascal lists must stay in
 * lower case.
 */
#include "fontformats/identifiers.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "fontformats/font_formats.h"

namespace fonts {

namespace {

// The reserved words of Turbo Pascal and of Free Pascal in any of its modes.
constexpr std::string_view PascalKeywords[] = {
    "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor", "destructor",
    "dispinterface", "div", "do", "downto", "else", "end", "except", "exports", "file", "finalization", "finally",
    "for", "function", "goto", "if", "implementation", "in", "inherited", "initialization", "inline", "interface",
    "is", "label", "library", "mod", "nil", "not", "object", "of", "operator", "or", "packed",
    "procedure", "program", "property", "raise", "record", "repeat", "resourcestring", "set",
    "shl", "shr", "string", "then", "threadvar", "to", "try", "type", "unit", "until", "uses", "var", "while", "with",
    "xor"};

// The names that the System unit declares and every program sees: its types,
// constants, files, procedures and functions.
constexpr std::string_view PascalStandardNames[] = {
    "abs", "addr", "ansichar", "ansistring", "append", "arctan", "assign", "assigned", "blockread", "blockwrite",
    "boolean", "break", "byte", "cardinal", "char", "chdir", "chr", "close", "comp", "concat", "continue", "copy",
    "cos", "currency", "dec", "delete", "dispose", "double", "eof", "eoln", "erase", "exclude", "exit", "exp",
    "extended", "false", "filepos", "filesize", "fillchar", "flush", "frac", "freemem", "getdir", "getmem", "halt",
    "hi", "high", "inc", "include", "input", "insert", "int", "int64", "integer", "ioresult", "length", "ln", "lo",
    "longint", "longword", "low", "mark", "maxavail", "maxint", "maxlongint", "memavail", "mkdir", "move", "new",
    "odd", "ofs", "ord", "output", "paramcount", "paramstr", "pchar", "pi", "pointer", "pos", "pred", "ptr", "qword",
    "random", "randomize", "read", "readln", "real", "release", "rename", "reset", "result", "rewrite", "rmdir",
    "round", "runerror", "seek", "seekeof", "seekeoln", "seg", "setlength", "settextbuf", "shortint", "shortstring",
    "sin", "single", "sizeof", "smallint", "sqr", "sqrt", "str", "succ", "swap", "system", "text", "true", "trunc",
    "truncate", "upcase", "val", "widechar", "widestring", "word", "write", "writeln"};

// The keywords of C up to C23.
constexpr std::string_view CKeywords[] = {
    "alignas", "alignof", "auto", "bool", "break", "case", "char", "const", "constexpr", "continue", "default", "do",
    "double", "else", "enum", "extern", "false", "float", "for", "goto", "if", "inline", "int", "long", "nullptr",
    "register", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert", "struct", "switch",
    "thread_local", "true", "typedef", "typeof", "typeof_unqual", "union", "unsigned", "void", "volatile", "while"};

// The objects, macros, types and functions of the C library's common
// headers, which a program that includes the font beside them would lose.
constexpr std::string_view CStandardNames[] = {
    "BUFSIZ", "CHAR_BIT", "EOF", "EXIT_FAILURE", "EXIT_SUCCESS", "FILE", "INT_MAX", "INT_MIN", "NULL", "RAND_MAX",
    "SIZE_MAX", "abort", "abs", "acos", "asctime", "asin", "assert", "atan", "atan2", "atexit", "atof", "atoi", "atol",
    "bsearch", "calloc", "ceil", "clearerr", "clock", "complex", "cos", "cosh", "ctime", "difftime", "div", "errno",
    "exit", "exp", "fabs", "fclose", "feof", "ferror", "fflush", "fgetc", "fgets", "floor", "fmod", "fopen",
    "fprintf", "fputc", "fputs", "fread", "free", "frexp", "fscanf", "fseek", "ftell", "fwrite", "getc", "getchar",
    "getenv", "gets", "gmtime", "imaginary", "int16_t", "int32_t", "int64_t", "int8_t", "intptr_t", "isalnum",
    "isalpha", "iscntrl", "isdigit", "isgraph", "islower", "isprint", "ispunct", "isspace", "isupper", "isxdigit",
    "jmp_buf", "labs", "ldexp", "ldiv", "localtime", "log", "log10", "longjmp", "main", "malloc", "memchr", "memcmp",
    "memcpy", "memmove", "memset", "mktime", "modf", "offsetof", "perror", "pow", "printf", "ptrdiff_t", "putc",
    "putchar", "puts", "qsort", "raise", "rand", "realloc", "remove", "rename", "rewind", "scanf", "setbuf",
    "setjmp", "setvbuf", "signal", "sin", "sinh", "size_t", "snprintf", "sprintf", "sqrt", "srand", "sscanf",
    "stderr", "stdin", "stdout", "strcat", "strchr", "strcmp", "strcpy", "strcspn", "strerror", "strftime", "strlen",
    "strncat", "strncmp", "strncpy", "strpbrk", "strrchr", "strspn", "strstr", "strtod", "strtok", "strtol",
    "strtoul", "system", "tan", "tanh", "time", "tmpfile", "tmpnam", "tolower", "toupper", "uint16_t", "uint32_t",
    "uint64_t", "uint8_t", "uintptr_t", "ungetc", "va_list", "wchar_t"};

// Compares whole words with their case, so a caller that wants case ignored must lower name first.
// N is deduced from the array passed, so a list can grow without a count to update. The search is
// linear, so the order of a list does not matter to it.
template <size_t N>
bool Holds(const std::string_view (&words)[N], const std::string& name)
{
    return std::find(std::begin(words), std::end(words), name) != std::end(words);
}

std::string Lower(std::string text)
{
    // std::tolower is defined only for EOF and the values of unsigned char; taking c as unsigned
    // char keeps a byte such as E9h from arriving as a negative number where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

// Returns the first reason that applies and leaves the shape of name unexamined: "8x16" or an
// empty name gives "" here and is caught by CheckIdentifier. Case can change the answer: "Int" is
// refused for Pascal, where it is looked up as "int", but accepted for C.
std::string ReservedUse(const std::string& name, SourceLanguage language)
{
    if (language == SourceLanguage::Pascal) {
        std::string lower = Lower(name);
        if (Holds(PascalKeywords, lower))
            return "a keyword of Pascal";
        return Holds(PascalStandardNames, lower) ? "a standard name of Pascal" : "";
    }
    // Keywords that start with _, such as _Bool, are not in the list; the test for a leading _ at
    // the end refuses them.
    if (Holds(CKeywords, name))
        return "a keyword of C";
    if (Holds(CStandardNames, name))
        return "a standard name of C";
    // C keeps every name with a leading _ at file scope, where the array is.
    return name.starts_with('_') ? "a name that C keeps for itself (a leading _)" : "";
}

void CheckIdentifier(const std::string& name, SourceLanguage language)
{
    // The tests run left to right, so name[0] is looked at only once the name is known not to be
    // empty. A length of exactly MaxFontNameLength still passes.
    bool valid = !name.empty() && name.size() <= MaxFontNameLength && !std::isdigit(static_cast<unsigned char>(name[0]));
    // One bad character is enough: once valid is false, the && keeps it false to the end of the
    // name. "my_font2" passes, "my-font" fails at the hyphen.
    for (char c : name)
        valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!valid)
        throw FontError("\"" + name + "\" is no identifier (letters, digits and _, not first a digit, at most " +
                        std::to_string(MaxFontNameLength) + ")");
    // Reached only by a well-formed name; an empty answer means that the language leaves the name
    // free.
    std::string reserved = ReservedUse(name, language);
    if (!reserved.empty())
        throw FontError("\"" + name + "\" is " + reserved);
}

}  // namespace fonts
