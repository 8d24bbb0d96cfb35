// pack_com START IMAGE MEMORY_END PACKED: writes the packed form of the .COM
// image IMAGE, with the start code START, to PACKED. MEMORY_END (decimal, or
// hex with 0x) is the offset in the segment past the program's data and
// stack. A program that does not fit is refused: exit code 1, a one-line
// reason, and no file written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/pack/pack.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: pack_com START IMAGE MEMORY_END PACKED\n";
        return 2;
    }
    try {
        std::vector<uint8_t> packed = PackProgram(ReadFile(argv[1]), ReadFile(argv[2]), std::stoul(argv[3], nullptr, 0));
        std::string temporary = std::string(argv[4]) + ".part";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
            if (!out.flush())
                throw std::runtime_error("cannot write " + temporary);
        }
        if (std::rename(temporary.c_str(), argv[4]) != 0)
            throw std::runtime_error("cannot rename " + temporary + " to " + argv[4]);
    } catch (const std::exception& e) {
        std::cerr << "pack_com: " << argv[2] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
