// The block operations that the compiler emits calls to for copies,
// clears and comparisons. ES = DS in a .COM, so the string instructions
// reach the program's own data.
#include <stddef.h>

extern "C" {

void* memcpy(void* to, const void* from, size_t count)
{
    void* result = to;
    asm volatile("rep movsb"
                 : "+D"(to), "+S"(from), "+c"(count)
                 :
                 : "memory");
    return result;
}

void* memmove(void* to, const void* from, size_t count)
{
    if (to <= from || static_cast<const char*>(from) + count <= to) {
        return memcpy(to, from, count);
    }
    // Overlap with the target above the source: copy from the top down.
    void* result = to;
    char* lastTo = static_cast<char*>(to) + count - 1;
    const char* lastFrom = static_cast<const char*>(from) + count - 1;
    asm volatile("std\n\t"
                 "rep movsb\n\t"
                 "cld"
                 : "+D"(lastTo), "+S"(lastFrom), "+c"(count)
                 :
                 : "memory");
    return result;
}

void* memset(void* to, int value, size_t count)
{
    void* result = to;
    asm volatile("rep stosb"
                 : "+D"(to), "+c"(count)
                 : "a"(value)
                 : "memory");
    return result;
}

int memcmp(const void* a, const void* b, size_t count)
{
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (; count != 0; --count, ++x, ++y) {
        if (*x != *y) {
            return *x - *y;
        }
    }
    return 0;
}
}
