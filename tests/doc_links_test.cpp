// The relative links of the README and of docs/: each names a file of the
// tree, and a link into a page's section names a heading that page has.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/source_tree.h"

namespace {

namespace fs = std::filesystem;

// Reads the README and the pages of docs, picks out their Markdown links and checks that each
// relative one leads to an existing file and, after a '#', to a heading there. Pages supplies the
// files, and Anchors turns a page's headings into the names that Anchor forms, which the test
// looks up.
const fs::path& Top = SourceTop;

std::vector<fs::path> Pages()
{
    std::vector<fs::path> pages{Top / "README.md"};
    // The iterator doesn't descend, so pages in folders below docs are not read.
    for (const auto& entry : fs::directory_iterator(Top / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    return pages;
}

// A heading's anchor as the web's Markdown renderers make it: lower case,
// spaces to hyphens, other punctuation dropped.
std::string Anchor(const std::string& heading)
{
    // "Set-up & use" becomes "set-up--use": the '&' goes, and the blanks on both sides of it each
    // leave a hyphen.
    std::string anchor;
    for (unsigned char c : heading) {
        if (std::isalnum(c) || c == '-' || c == '_') {
            anchor += char(std::tolower(c));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

std::set<std::string> Anchors(const fs::path& page)
{
    std::set<std::string> anchors;
    std::istringstream lines(ReadText(page));
    bool fenced = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) fenced = !fenced;
        // This counts the leading hashes: "## Use" gives 2, with the blank at 2 and the text from
        // 3. An empty line gives npos, and a '#' line inside a code fence is no heading.
        size_t hashes = line.find_first_not_of('#');
        if (!fenced && hashes != 0 && hashes != std::string::npos && line[hashes] == ' ')
            anchors.insert(Anchor(line.substr(hashes + 1)));
    }
    return anchors;
}

TEST(DocLinks, EveryRelativeLinkReachesItsFileAndSection)
{
    const std::regex link(R"(\]\(([^)\s]+)\))");
    size_t checked = 0;
    for (const fs::path& page : Pages()) {
        std::string text = ReadText(page);
        // The iterators point into text, which therefore has to be a named string that outlives
        // the loop.
        for (std::sregex_iterator match(text.begin(), text.end(), link), end; match != end; ++match) {
            std::string target = (*match)[1].str();
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
            size_t hash = target.find('#');
            // Without a '#', hash is npos and the whole target is the file. "#use" leaves file
            // empty and means the page itself.
            std::string file = target.substr(0, hash);
            fs::path linked = file.empty() ? page : page.parent_path() / file;
            ++checked;
            if (!fs::exists(linked)) {
                ADD_FAILURE() << fs::relative(page, Top) << " links to " << target << ", which is not there";
                continue;
            }
            if (hash != std::string::npos) {
                EXPECT_EQ(Anchors(linked).count(target.substr(hash + 1)), 1u)
                    << fs::relative(page, Top) << " links to " << target << ", a section that page does not have";
            }
        }
    }
    EXPECT_GT(checked, 0u) << "no relative link found: the pages were not read";
}

}  // namespace
