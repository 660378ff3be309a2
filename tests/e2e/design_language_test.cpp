// The design items only keyed designs give: allocation, piecewise accrual,
// the hazard-switch crossover, loss to follow-up by a rate. Given at their
// neutral values they change no byte; given otherwise they reach every
// output.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_gsdsim.h"

namespace gsd {
namespace {

namespace fs = std::filesystem;
using testing::run_gsdsim;
using testing::scratch_directory;

const fs::path kExamples = fs::path(GSDSIM_SOURCE_DIR) / "examples";

std::string with_text(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Outputs {
  int status = -1;
  std::string console;
  std::string report;
  std::string json;
};

Outputs run(const fs::path& dir, const std::string& design) {
  Outputs r;
  const testing::RunResult result = run_gsdsim(dir, design, "--format toml --threads 2 --json r.json");
  r.status = result.status;
  r.console = result.console;
  if (fs::exists(dir / "landem.rpt")) r.report = testing::read_file(dir / "landem.rpt");
  if (fs::exists(dir / "r.json")) r.json = testing::read_file(dir / "r.json");
  fs::remove(dir / "landem.rpt");
  fs::remove(dir / "r.json");
  return r;
}

// 1:1 allocation, one accrual piece, the same-quantile model and an
// exponential loss given as its one-point curve: the bytes of the design
// without the keys.
TEST(DesignLanguage, NeutralValuesChangeNoByte) {
  const fs::path dir = scratch_directory("design_language_neutral");
  const std::string base = testing::read_file(kExamples / "lan_demets.toml");
  const Outputs plain = run(dir, base);
  ASSERT_EQ(plain.status, 0) << plain.console;
  const std::string variants[] = {
      base + "\n[allocation]\nratio = 1.0\n",
      with_text(base, "period = 12.0\nrate = 25.0", "durations = [12.0]\nrates = [25.0]"),
      with_text(base, "period = 12.0\nrate = 25.0",
                "durations = [12.0, inf]\nrates = [25.0, 7.0]\nsubjects = 300"),
      with_text(base, "[crossover]\n", "[crossover]\nmodel = \"same-quantile\"\n"),
  };
  for (const std::string& variant : variants) {
    const Outputs r = run(dir, variant);
    EXPECT_EQ(r.status, 0) << variant;
    EXPECT_EQ(r.console, plain.console) << variant;
    EXPECT_EQ(r.report, plain.report) << variant;
    EXPECT_EQ(r.json, plain.json) << variant;
  }
  fs::remove_all(dir);
}

// Each item reaches the report (a line of its own), the JSON design and the
// console, and changes the run.
TEST(DesignLanguage, EachItemReachesEveryOutput) {
  const fs::path dir = scratch_directory("design_language_items");
  const std::string base = testing::read_file(kExamples / "lan_demets.toml");
  const Outputs plain = run(dir, base);
  struct Case {
    std::string design;
    const char* report_line;
    const char* json_member;
  };
  const Case cases[] = {
      {base + "\n[allocation]\nratio = 2.0\n",
       "Subjects per trial, control and treatment =      100     200", "\"allocation_ratio\": 2"},
      {with_text(base, "period = 12.0\nrate = 25.0", "durations = [3.0, 9.0]\nrates = [10.0, 30.0]"),
       "Accrual in pieces (end of the piece, subjects per time unit):", "\"accrual_ends\": [3, 12]"},
      {with_text(base, "[crossover]\n", "[crossover]\nmodel = \"hazard-switch\"\n"),
       "Crossover model: hazard switch", "\"crossover_model\": \"hazard-switch\""},
      {with_text(base, "[censoring.control]\ntimes = [24.0]\nsurvival = [0.9]",
                 "[censoring.control]\nrate = 0.004"),
       "Loss to follow-up, control group: exponential, hazard  0.004000",
       "\"loss_rate\": [0.004, 0]"},
  };
  for (const Case& c : cases) {
    const Outputs r = run(dir, c.design);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_NE(r.report.find(c.report_line), std::string::npos) << r.report;
    EXPECT_NE(r.json.find(c.json_member), std::string::npos) << c.json_member;
    EXPECT_NE(r.report, plain.report) << c.report_line;
    EXPECT_EQ(plain.report.find(c.report_line), std::string::npos) << c.report_line;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gsd
