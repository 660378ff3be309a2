// The folders of src/ depend only downward. Bottom up: text (input and
// output utilities), design (the design, its capacities, errors, layout and
// positional reader), keyed (the keyed design files, read into a design),
// model (curves and trial generation), stats and bounds (the statistics of
// a look; the boundaries), sim and analytic (the engines), report (every
// text of the report, JSON or HTML), sweep (scenario tables and sizing, on
// the engine), driver (the command line). A file may include headers of its own folder and of folders on
// lower floors only; folders on one floor do not include each other, so
// the graph has no cycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace gsd {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kFloors = {
    {"text", 0}, {"design", 1}, {"keyed", 2},    {"model", 3},  {"stats", 4}, {"bounds", 4},
    {"sim", 5},  {"analytic", 5}, {"report", 6}, {"sweep", 7}, {"driver", 8},
};

struct Include {
  std::string file;  // relative to src/
  int line;
  std::string folder;
};

// The project includes ("folder/name.h") of every file under `src`, files
// relative to `src`. A folder named in `skipped` is not scanned.
std::vector<Include> project_includes(const fs::path& src,
                                      const std::vector<std::string>& skipped = {}) {
  std::vector<Include> includes;
  for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::directory_entry& entry = *it;
    if (entry.is_directory() &&
        std::find(skipped.begin(), skipped.end(), entry.path().filename()) != skipped.end()) {
      it.disable_recursion_pending();
      continue;
    }
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      const std::size_t at = text.find("#include \"");
      if (at == std::string::npos || text.find_first_not_of(" \t") != at) continue;
      const std::size_t begin = at + 10;
      const std::size_t slash = text.find('/', begin);
      const std::size_t quote = text.find('"', begin);
      if (slash == std::string::npos || slash > quote) {
        includes.push_back({fs::relative(entry.path(), src).string(), number, ""});
      } else {
        includes.push_back(
            {fs::relative(entry.path(), src).string(), number, text.substr(begin, slash - begin)});
      }
    }
  }
  return includes;
}

TEST(Architecture, NoFolderIncludesAHeaderOfAFolderAboveItOrBesideIt) {
  const fs::path src = fs::path(GSDSIM_SOURCE_DIR) / "src";
  const std::vector<Include> includes = project_includes(src);
  ASSERT_GT(includes.size(), 100u) << "src/ was not scanned";
  for (const Include& include : includes) {
    const std::string own = include.file.substr(0, include.file.find('/'));
    const std::string where = include.file + ":" + std::to_string(include.line);
    ASSERT_EQ(kFloors.count(own), 1u) << "src/" << own << " has no floor in this test";
    ASSERT_FALSE(include.folder.empty()) << where << ": a project include names its folder";
    ASSERT_EQ(kFloors.count(include.folder), 1u) << where << ": unknown folder " << include.folder;
    if (include.folder == own) continue;
    EXPECT_LT(kFloors.at(include.folder), kFloors.at(own))
        << where << ": " << own << " includes a header of " << include.folder
        << ", which is not below it";
  }
}

// Only the command line itself includes driver/ headers.
TEST(Architecture, NothingOutsideTheDriverIncludesIt) {
  const fs::path src = fs::path(GSDSIM_SOURCE_DIR) / "src";
  for (const Include& include : project_includes(src)) {
    if (include.folder != "driver") continue;
    EXPECT_EQ(include.file.rfind("driver/", 0), 0u)
        << include.file << ":" << include.line << " includes a driver/ header";
  }
}

// The code around src/ (the R package's C++, the benchmarks, the fuzz
// targets, the tests and their support) includes the floors of src/ by
// their folders, and only the command line's tests and its benchmark
// include driver/: the R package, the fuzz targets and the tests' support
// reach the engine as a library caller does.
TEST(Architecture, TheCodeAroundSrcIncludesItsFloorsByFolder) {
  const fs::path root = GSDSIM_SOURCE_DIR;
  struct Tree {
    const char* path;
    bool driver_allowed;
    std::vector<std::string> own;  // folders of its own it may include
  };
  const Tree trees[] = {
      {"r/src", false, {""}},
      {"fuzz", false, {}},
      {"bench", true, {}},
      {"tests/support", false, {"support"}},
      {"tests", true, {"support"}},
  };
  for (const Tree& tree : trees) {
    const std::vector<Include> includes =
        project_includes(root / tree.path, {"engine", "support"});
    if (std::string(tree.path) != "tests/support") {
      ASSERT_GT(includes.size(), 0u) << tree.path << " was not scanned";
    }
    for (const Include& include : includes) {
      if (include.file == "RcppExports.cpp") continue;
      const std::string where = std::string(tree.path) + "/" + include.file + ":" +
                                std::to_string(include.line);
      if (std::find(tree.own.begin(), tree.own.end(), include.folder) != tree.own.end()) continue;
      EXPECT_EQ(kFloors.count(include.folder), 1u) << where << ": unknown folder " << include.folder;
      if (!tree.driver_allowed) {
        EXPECT_NE(include.folder, "driver") << where << " includes driver/";
      }
    }
  }
  for (const Include& include : project_includes(root / "tests" / "support")) {
    EXPECT_TRUE(include.folder == "support" || kFloors.count(include.folder) == 1)
        << "tests/support/" << include.file << ":" << include.line;
    EXPECT_NE(include.folder, "driver") << "tests/support/" << include.file << ":" << include.line;
  }
}

// The TOML library is compiled with one set of settings: keyed/toml_library.h
// includes it, and only keyed/toml_design.cpp includes that header. No
// public header, no other unit, no R code and no test includes either.
TEST(Architecture, TheTomlLibraryIsIncludedInOnePlace) {
  const fs::path root = GSDSIM_SOURCE_DIR;
  const std::regex library(R"(^\s*#\s*include\s*[<"]toml\+\+/)");
  const std::regex guarded(R"(^\s*#\s*include\s*"keyed/toml_library\.h")");
  int found = 0;
  for (const char* tree : {"src", "r/src", "tests", "bench", "fuzz"}) {
    for (auto it = fs::recursive_directory_iterator(root / tree);
         it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path().filename() == "engine") {
        it.disable_recursion_pending();
        continue;
      }
      const std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = fs::relative(it->path(), root).string();
      std::ifstream in(it->path());
      std::string line;
      while (std::getline(in, line)) {
        if (std::regex_search(line, library)) {
          ++found;
          EXPECT_EQ(file, "src/keyed/toml_library.h") << file << " includes the TOML library";
        }
        if (std::regex_search(line, guarded)) {
          EXPECT_EQ(file, "src/keyed/toml_design.cpp") << file << " includes keyed/toml_library.h";
        }
      }
    }
  }
  EXPECT_GT(found, 0) << "the TOML library's include was not found";
}

}  // namespace
}  // namespace gsd
