// The folders' includes, read from the sources, against the list in the
// README's architecture section: the list names every folder from the bottom
// floor up with the folders it includes, so it can neither leave an include
// out nor hold one that is gone, and no folder includes one on its own line
// or further down. And the program code blind to the simulated PC: the
// include path is the top of the tree for all code, so it is the sources'
// includes that must not reach platform/sim.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/source_tree.h"

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

const fs::path& Top = SourceTop;

bool IsSource(const fs::path& path)
{
    static const std::set<std::string> extensions{".h", ".cpp", ".c", ".S"};
    return extensions.count(path.extension().string()) != 0;
}

// Every C++ and assembly file of a tree, by its path from the top; the
// build's and the user's folders and everything hidden left out.
std::vector<fs::path> SourceFiles(const fs::path& top)
{
    static const std::set<std::string> skipped{"build", "dist", "dos-c", "node_modules"};
    std::vector<fs::path> files;
    for (auto entry = fs::recursive_directory_iterator(top); entry != fs::recursive_directory_iterator(); ++entry) {
        std::string name = entry->path().filename().string();
        if (entry->is_directory() && (name[0] == '.' || skipped.count(name) != 0)) {
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file() && IsSource(entry->path())) {
            files.push_back(fs::relative(entry->path(), top));
        }
    }
    return files;
}

// The folder-to-folder includes of a tree. Every quoted include names its
// header from the top of the tree ("console/files.h"), but for two kinds that
// lead to no folder of it: backend.h in platform/platform.h, which each
// backend has and which the build's include path picks, and the headers that
// the build writes (generated/). Any other include that is not a file from
// the top is a failure: the reader could not tell which folder it is from.
Graph IncludeGraph(const fs::path& top)
{
    const std::regex include(R"re(^[ \t]*#[ \t]*include[ \t]+"([^"]+)")re");
    Graph graph;
    for (const fs::path& file : SourceFiles(top)) {
        std::string folder = file.parent_path().generic_string();
        graph[folder];
        std::istringstream lines(ReadText(top / file));
        std::smatch match;
        for (std::string line; std::getline(lines, line);) {
            if (!std::regex_search(line, match, include)) continue;
            fs::path header = fs::path(match[1].str()).lexically_normal();
            if (header == "backend.h" && file == "platform/platform.h") continue;
            if (*header.begin() == "generated") continue;
            if (*header.begin() == ".." || !fs::is_regular_file(top / header)) {
                ADD_FAILURE() << file.generic_string() << " includes \"" << match[1]
                              << "\", which is not a file named from the top of the tree";
                continue;
            }
            std::string other = header.parent_path().generic_string();
            if (other != folder) graph[folder].insert(other);
        }
    }
    return graph;
}

// The program libraries, which run on a real PC and so must see nothing of
// the simulated one: for each that reaches platform/sim (or a folder in it)
// through the folders' includes, the chain of folders that gets there.
std::vector<std::string> ProgramFoldersThatSeeTheSimulatedPc(const Graph& graph)
{
    static const std::vector<std::string> programs{"console", "screens", "vga", "fontfile",
                                                   "glyphedit", "loadfont", "logoglow"};
    std::vector<std::string> chains;
    for (const std::string& program : programs) {
        std::map<std::string, std::string> reached{{program, program}};
        std::vector<std::string> next{program};
        while (!next.empty()) {
            std::string folder = next.back();
            next.pop_back();
            auto entry = graph.find(folder);
            if (entry == graph.end()) continue;
            for (const std::string& other : entry->second) {
                if (reached.count(other) != 0) continue;
                reached[other] = reached[folder] + " -> " + other;
                if (other == "platform/sim" || other.rfind("platform/sim/", 0) == 0) {
                    chains.push_back(reached[other]);
                } else {
                    next.push_back(other);
                }
            }
        }
    }
    return chains;
}

// The indented block after the line that starts "Includes between the
// folders": "folder -> other, other" or "folder -> nothing", a line each.
std::vector<std::pair<std::string, std::set<std::string>>> ListedFloors()
{
    std::istringstream readme(ReadText(Top / "README.md"));
    std::string line;
    while (std::getline(readme, line) && line.rfind("Includes between the folders", 0) != 0) {
    }
    std::vector<std::pair<std::string, std::set<std::string>>> floors;
    while (std::getline(readme, line) && line.rfind("    ", 0) != 0) {
    }
    for (; readme && line.rfind("    ", 0) == 0; std::getline(readme, line)) {
        size_t arrow = line.find("->");
        if (arrow == std::string::npos) {
            ADD_FAILURE() << "not a line of the list: " << line;
            break;
        }
        std::istringstream words(line.substr(arrow + 2));
        std::set<std::string> includes;
        for (std::string word; std::getline(words >> std::ws, word, ',');) {
            while (!word.empty() && word.back() == ' ') word.pop_back();
            if (word != "nothing") includes.insert(word);
        }
        std::istringstream left(line.substr(0, arrow));
        std::string folder;
        left >> folder;
        floors.emplace_back(folder, includes);
    }
    return floors;
}

TEST(IncludeGraph, IsTheReadmesListExactly)
{
    Graph derived = IncludeGraph(Top);
    auto floors = ListedFloors();
    ASSERT_FALSE(floors.empty()) << "README.md has no list after \"Includes between the folders\"";
    Graph listed;
    for (const auto& [folder, includes] : floors) {
        EXPECT_EQ(listed.count(folder), 0u) << folder << " is listed twice";
        listed[folder] = includes;
    }
    for (const auto& [folder, includes] : derived) {
        auto entry = listed.find(folder);
        if (entry == listed.end()) {
            ADD_FAILURE() << folder << " holds sources but is not in the README's list";
            continue;
        }
        for (const std::string& include : includes)
            EXPECT_EQ(entry->second.count(include), 1u) << folder << " includes " << include << ", which the README does not list";
        for (const std::string& include : entry->second)
            EXPECT_EQ(includes.count(include), 1u) << "the README lists " << folder << " -> " << include << ", which no include makes";
    }
    for (const auto& [folder, includes] : listed)
        EXPECT_EQ(derived.count(folder), 1u) << "the README lists " << folder << ", which holds no sources";
}

TEST(IncludeGraph, NoFolderIncludesOneAboveIt)
{
    std::set<std::string> below;
    for (const auto& [folder, includes] : ListedFloors()) {
        for (const std::string& include : includes)
            EXPECT_EQ(below.count(include), 1u) << folder << " includes " << include << ", which is not below it";
        below.insert(folder);
    }
}

TEST(Layering, ProgramCodeDoesNotSeeTheSimulatedPc)
{
    for (const std::string& chain : ProgramFoldersThatSeeTheSimulatedPc(IncludeGraph(Top)))
        ADD_FAILURE() << "program code reaches the simulated PC: " << chain;
}

// The check above on small trees of its own, where a program file includes a
// header of the simulated PC itself or through a folder below it.
TEST(Layering, FindsProgramCodeThatIncludesTheSimulatedPc)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;  // path, text
        std::vector<std::string> chains;
    };
    const Case cases[] = {
        {{{"platform/sim/pc.h", "#pragma once\n"}, {"console/probe.cpp", "#include \"platform/sim/pc.h\"\n"}},
         {"console -> platform/sim"}},
        {{{"platform/sim/models/vector.h", "#pragma once\n"},
          {"fontformats/reader.h", "#include \"platform/sim/models/vector.h\"\n"},
          {"glyphedit/probe.cpp", "  #  include \"fontformats/reader.h\"\n"}},
         {"glyphedit -> fontformats -> platform/sim/models"}},
        {{{"platform/sim/pc.h", "#pragma once\n"},
          {"platform/sim/pc.cpp", "#include \"platform/sim/pc.h\"\n"},
          {"tests/probe.cpp", "#include \"platform/sim/pc.h\"\n"},
          {"console/probe.cpp", "// #include \"platform/sim/pc.h\" is what it must not do\n"}},
         {}},
    };
    fs::path top = fs::path(::testing::TempDir()) / "layering_probe";
    for (const Case& test : cases) {
        fs::remove_all(top);
        for (const auto& [path, text] : test.files) {
            fs::create_directories((top / path).parent_path());
            std::ofstream(top / path) << text;
        }
        EXPECT_EQ(ProgramFoldersThatSeeTheSimulatedPc(IncludeGraph(top)), test.chains) << test.files.back().first;
    }
    fs::remove_all(top);
}

}  // namespace
