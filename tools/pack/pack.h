// The packer of .COM programs: the program image, its calls' displacements
// turned into target addresses, compressed as one LZ4 block at the highest
// level, behind the start code of platform/dos/packed_start.S, which unpacks
// it to 0100h and turns the addresses back when DOS starts the file.
#pragma once

#include <cstdint>
#include <vector>

// The packed file of an image, with the start code given. memoryEnd is the
// offset in the program's segment past its data and stack, which the start
// code checks DOS has given the program. Throws std::runtime_error with a
// one-line reason when the program, the copy of the packed file that it is
// unpacked from and the start code's stack do not fit into the 64 KB segment.
std::vector<uint8_t> PackProgram(const std::vector<uint8_t>& start, const std::vector<uint8_t>& image,
                                 uint32_t memoryEnd);
