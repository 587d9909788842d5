// Every relative link of the README and the guides in docs/ leads somewhere:
// the file it names exists, and an anchor (#...) names a heading of that file
// as GitHub makes anchors of headings.
#include "test_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// GitHub's anchor for a heading: lower case, punctuation dropped, blanks made
// hyphens; a repeated heading gets -1, -2, ... Bytes beyond ASCII are kept
// as they are (GitHub keeps letters and drops symbols; the guides' headings
// hold no symbols beyond ASCII).
std::string anchorOf(const std::string& heading) {
  std::string anchor;
  bool inCode = false;
  for (const char c : heading) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '`') {
      inCode = !inCode;
      continue;
    }
    if (std::isalnum(u) || c == '-' || c == '_' || u >= 0x80)
      anchor += static_cast<char>(std::tolower(u));
    else if (c == ' ')
      anchor += '-';
  }
  return anchor;
}

// The Markdown of a file with its fenced code blocks and code spans blanked,
// so that what they show is not taken for links or headings.
std::string withoutCode(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  bool fenced = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      fenced = !fenced;
      out += '\n';
      continue;
    }
    if (!fenced)
      out += std::regex_replace(line, std::regex("`[^`]*`"), "``");
    out += '\n';
  }
  return out;
}

// The anchors of a Markdown text's headings, fenced code blocks skipped.
// Code spans stay: their text is part of the anchor.
std::set<std::string> headingAnchors(const std::string& markdown) {
  std::istringstream in(markdown);
  std::string kept, line;
  bool fenced = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0)
      fenced = !fenced;
    else if (!fenced && line.rfind('#', 0) == 0)
      kept += line + '\n';
  }
  std::set<std::string> anchors;
  std::map<std::string, int> seen;
  std::istringstream headings(kept);
  const std::regex heading("^#{1,6} +(.*?) *$");
  std::smatch m;
  while (std::getline(headings, line)) {
    if (!std::regex_match(line, m, heading))
      continue;
    const std::string base = anchorOf(m[1]);
    const int n = seen[base]++;
    anchors.insert(n == 0 ? base : base + "-" + std::to_string(n));
  }
  return anchors;
}

// Link targets of a Markdown text: [text](target), ![alt](target), and the
// src and href attributes of inline HTML.
std::vector<std::string> linksOf(const std::string& markdown) {
  const std::string text = withoutCode(markdown);
  std::vector<std::string> links;
  const std::regex patterns[] = {std::regex(R"(\]\(([^)\s]+)(?:\s+"[^"]*")?\))"),
                                 std::regex(R"((?:src|href)="([^"]+)\")")};
  for (const std::regex& pattern : patterns) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
      links.push_back((*it)[1]);
  }
  return links;
}

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The links of `file` that lead nowhere, each with why.
std::vector<std::string> brokenLinks(const fs::path& file) {
  std::vector<std::string> broken;
  const std::string markdown = contentsOf(file);
  for (const std::string& link : linksOf(markdown)) {
    if (link.find("://") != std::string::npos || link.rfind("mailto:", 0) == 0)
      continue; // not a file of the repository
    const std::size_t hash = link.find('#');
    const std::string path = link.substr(0, hash);
    const fs::path target = path.empty() ? file : file.parent_path() / path;
    if (!fs::exists(target)) {
      broken.push_back(file.filename().string() + ": " + link + " (no such file)");
      continue;
    }
    if (hash == std::string::npos)
      continue;
    const std::string anchor = link.substr(hash + 1);
    if (target.extension() != ".md" || headingAnchors(contentsOf(target)).count(anchor) == 0)
      broken.push_back(file.filename().string() + ": " + link + " (no such heading)");
  }
  return broken;
}

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(DocsLinks, AnchorsAreMadeAsGitHubMakesThem) {
  const struct {
    const char* heading;
    const char* anchor;
  } cases[] = {
      {"Fonts and mktxf", "fonts-and-mktxf"},
      {"Using the TXF library in your own program", "using-the-txf-library-in-your-own-program"},
      {"`txf.h`: calls, units & costs", "txfh-calls-units--costs"},
      {"Waiting between steps (idle_cpu)", "waiting-between-steps-idle_cpu"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(anchorOf(c.heading), c.anchor) << c.heading;
  EXPECT_EQ(headingAnchors("# Tests\n## Tests\n```\n# not a heading\n```\n## Tests\n"),
            (std::set<std::string>{"tests", "tests-1", "tests-2"}));
}

TEST(DocsLinks, BrokenLinksAreFoundAndCodeIsNotTakenForLinks) {
  const fs::path dir = harness::makeTestDirectory("docs-links/fixture");
  write(dir / "docs/guide.md", "# A guide\n\n## Second part\n");
  write(dir / "docs/picture.png", "");
  write(dir / "README.md", "# Front\n"
                           "[guide](docs/guide.md) [part](docs/guide.md#second-part)\n"
                           "[here](#front) <img src=\"docs/picture.png\">\n"
                           "[gone](docs/missing.md) [bad part](docs/guide.md#third-part)\n"
                           "<a href=\"docs/nothing.png\">x</a> [web](https://example.org/x)\n"
                           "`[in code](nowhere.md)`\n"
                           "```\n[in a block](nowhere.md)\n```\n");
  EXPECT_EQ(brokenLinks(dir / "README.md"),
            (std::vector<std::string>{"README.md: docs/missing.md (no such file)",
                                      "README.md: docs/guide.md#third-part (no such heading)",
                                      "README.md: docs/nothing.png (no such file)"}));
}

TEST(DocsLinks, EveryRelativeLinkOfTheReadmeAndTheGuidesResolves) {
  const fs::path source(GLTOUR_SOURCE_DIR);
  std::vector<fs::path> files{source / "README.md"};
  for (const auto& entry : fs::directory_iterator(source / "docs"))
    if (entry.path().extension() == ".md")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 1u) << "no guides in docs/";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    for (const std::string& broken : brokenLinks(file))
      ADD_FAILURE() << broken;
  }
}
