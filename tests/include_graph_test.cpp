// The folders' includes, read from the sources, against the list in the
// README's architecture section: the list names every folder from the bottom
// floor up with the folders it includes, so it can neither leave an include
// out nor hold one that is gone, and no folder includes one on its own line
// or further down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

const fs::path& Top = SourceTop;

bool IsSource(const fs::path& path)
{
    static const std::set<std::string> extensions{".h", ".cpp", ".c", ".S"};
    return extensions.count(path.extension().string()) != 0;
}

// Every C++ and assembly file of the tree, by its path from the top; the
// build's and the user's folders and everything hidden left out.
std::vector<fs::path> SourceFiles()
{
    static const std::set<std::string> skipped{"build", "dist", "dos-c", "node_modules"};
    std::vector<fs::path> files;
    for (auto entry = fs::recursive_directory_iterator(Top); entry != fs::recursive_directory_iterator(); ++entry) {
        std::string name = entry->path().filename().string();
        if (entry->is_directory() && (name[0] == '.' || skipped.count(name) != 0)) {
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file() && IsSource(entry->path())) {
            files.push_back(fs::relative(entry->path(), Top));
        }
    }
    return files;
}

// The folder-to-folder includes. A header is found beside the file that
// includes it or else by its name, which is unique in the tree but for
// backend.h: each backend has its own, and platform.h takes the one of the
// build it is compiled in, through the build's include path.
Graph IncludeGraph()
{
    std::vector<fs::path> files = SourceFiles();
    std::multimap<std::string, fs::path> byName;
    for (const fs::path& file : files) byName.emplace(file.filename().string(), file);
    const std::regex include(R"re(^[ \t]*#[ \t]*include[ \t]+"([^"]+)")re");
    Graph graph;
    for (const fs::path& file : files) {
        std::string folder = file.parent_path().generic_string();
        graph[folder];
        std::istringstream lines(ReadText(Top / file));
        std::smatch match;
        for (std::string line; std::getline(lines, line);) {
            if (!std::regex_search(line, match, include)) continue;
            fs::path beside = file.parent_path() / match[1].str();
            if (fs::exists(Top / beside)) {
                std::string other = beside.lexically_normal().parent_path().generic_string();
                if (other != folder) graph[folder].insert(other);
                continue;
            }
            std::string name = beside.filename().string();
            if (name == "backend.h" && folder == "platform") continue;
            auto [first, last] = byName.equal_range(name);
            if (first == last) continue;  // a generated header or one the probe must not find
            EXPECT_EQ(std::distance(first, last), 1) << file << " includes " << name << ", of which the tree has several";
            graph[folder].insert(first->second.parent_path().generic_string());
        }
    }
    return graph;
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
    Graph derived = IncludeGraph();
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

}  // namespace
