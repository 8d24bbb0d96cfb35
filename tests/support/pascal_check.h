// Free Pascal as the judge of an exported declaration: a small program that
// includes it and writes the array's bytes to a file, compiled and run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The bytes of the array constant named identifier that source declares, as
// the compiled program holds them; throws with the compiler's messages when
// fpc does not accept the source. workFolder gets a folder of its own.
std::vector<uint8_t> PascalArrayBytes(const std::vector<uint8_t>& source, const std::string& identifier,
                                      const std::filesystem::path& workFolder);
