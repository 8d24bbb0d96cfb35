#include "tests/support/pascal_check.h"

#include <fstream>
#include <stdexcept>

#include "tests/support/process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<uint8_t> PascalArrayBytes(const std::vector<uint8_t>& source, const std::string& identifier,
                                      const fs::path& workFolder)
{
    fs::path folder = workFolder / "pascal";
    // Clears what an earlier run left, so an old font.bin cannot pass for the new result.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // compiler starts.
    std::ofstream(folder / "font.inc", std::ios::binary)
        .write(reinterpret_cast<const char*>(source.data()), std::streamsize(source.size()));
    std::ofstream(folder / "fontchk.pas") << "program FontChk;\n"
                                             "{$I font.inc}\n"
                                             "var F: file;\n"
                                             "begin\n"
                                             "  Assign(F, 'font.bin');\n"
                                             "  Rewrite(F, 1);\n"
                                             "  BlockWrite(F, "
                                          << identifier << ", SizeOf(" << identifier << "));\n"
                                                                                        "  Close(F);\n"
                                                                                        "end.\n";
    std::string log = (folder / "fpc.log").string();
    // The folder reaches the script as $0 and so needs no quoting of its own. The && chain gives a
    // non-zero status if the change of folder, the compiler or the program fails.
    int status = RunCommand({"sh", "-c", "cd \"$0\" && fpc -v0 fontchk.pas && ./fontchk", folder.string()}, {},
                            log, 60s);
    if (status != 0) {
        std::ifstream in(log);
        std::string messages((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        throw std::runtime_error("Free Pascal did not take the exported source:\n" + messages);
    }
    std::ifstream in(folder / "font.bin", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
