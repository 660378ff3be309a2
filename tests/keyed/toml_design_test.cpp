/*
 * Tests reading a keyed design from TOML text: keyed_design_from_toml fills one KeyedDesign field
 * per key, and toml_design_text writes a design back as text. Text goes through parse_toml_design
 * to a KeyedValue table, which keyed_design_from_value turns into the design, so a table edited in
 * between gives the edited design. check_keyed_design is run after reading, and the range refusals
 * checked here come from that path. Every refusal is an InputError whose message must begin with
 * the dotted key, or with a line and column when the text itself cannot be parsed.
 */
#include "design/keyed_writer.h"
#include "keyed/toml_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/keyed_reader.h"
#include "text/list_input.h"

namespace gsd {
namespace {

// Every key of a keyed design file, with a value of its type.
constexpr const char* kEveryKey = R"(
report = "all.rpt"
seed = -5
trials = 250
alpha = 0.025
sides = 1

[looks]
times = [12.0, 18, 24.5]

[[statistics]]
rho = 0.0
tau = 1.0

[[statistics]]
rho = 0.5

[boundary]
method = "error-split"
spending = "pocock"
b = 2.5
error_split = [0.005, 0.01, 0.01]
critical_values = [3.0, 2.5, 2.0]

[control]
times = [6.0, 12.0]
survival = [0.7, 0.5]

[treatment]
hazard_ratios = [1.0, 0.6]
cuts = [6.0, 36.0]

[allocation]
ratio = 2.0

[accrual]
period = 18.0
subjects = 600
durations = [3.0, inf]
rates = [10.0, 20.0]

[censoring.control]
times = [12.0]
survival = [0.98]

[censoring.treatment]
times = [12.0, 24.0]
survival = [0.98, 0.9]
rate = 0.01
dropout = [0.1, 12.0]

[crossover]
drop_in = { times = [6.0], probabilities = [0.1] }
drop_out = { times = [3.0, 6.0], probabilities = [0.05, 0.1] }
model = "hazard-switch"
)";

TEST(TomlDesign, ReadsEveryKeyIntoItsItem) {
  // kEveryKey gives each key one value, so each field is checked against exactly one key; fields
  // whose keys are absent or replaced by an alternative must come out empty.
  const KeyedDesign k = keyed_design_from_toml(kEveryKey);
  EXPECT_EQ(k.report, "all.rpt");
  EXPECT_EQ(k.seed, -5);
  EXPECT_EQ(k.trials, 250);
  EXPECT_EQ(k.alpha, 0.025f);
  EXPECT_EQ(k.sides, 1);
  EXPECT_EQ(k.look_times, (std::vector<float>{12.0f, 18.0f, 24.5f}));  // 18 is a real too
  ASSERT_EQ(k.statistics.size(), 2u);
  EXPECT_EQ(k.statistics[0], (KeyedStatistic{0.0f, 1.0f}));
  EXPECT_EQ(k.statistics[1], (KeyedStatistic{0.5f, 0.0f}));  // tau omitted: 0
  EXPECT_EQ(k.method, BoundaryMethod::kErrorSplit);
  EXPECT_EQ(k.spending, SpendingFunction::kPocock);
  EXPECT_EQ(k.b, 2.5f);
  EXPECT_EQ(k.error_split, (std::vector<float>{0.005f, 0.01f, 0.01f}));
  EXPECT_EQ(k.critical_values, (std::vector<float>{3.0f, 2.5f, 2.0f}));
  EXPECT_EQ(k.control, (KeyedCurve{{6.0f, 12.0f}, {0.7f, 0.5f}}));
  // The control curve is given as times and survival, so the median alternative stays unset.
  EXPECT_FALSE(k.control_median);
  EXPECT_EQ(k.hazard_ratios, (std::vector<float>{1.0f, 0.6f}));
  EXPECT_EQ(k.cuts, (std::vector<float>{6.0f, 36.0f}));
  EXPECT_FALSE(k.hazard_ratio);
  EXPECT_FALSE(k.treatment);
  EXPECT_EQ(k.accrual_period, 18.0f);
  EXPECT_EQ(k.subjects, 600);
  // Accrual is given by period and subjects, so the rate alternative stays unset.
  EXPECT_FALSE(k.accrual_rate);
  EXPECT_EQ(k.control_censoring, (KeyedCurve{{12.0f}, {0.98f}}));
  EXPECT_EQ(k.treatment_censoring, (KeyedCurve{{12.0f, 24.0f}, {0.98f, 0.9f}}));
  EXPECT_EQ(k.drop_in, (KeyedCrossover{{6.0f}, {0.1f}}));
  EXPECT_EQ(k.drop_out, (KeyedCrossover{{3.0f, 6.0f}, {0.05f, 0.1f}}));
  EXPECT_EQ(k.allocation_ratio, 2.0f);
  // A trailing inf is read as INFINITY here, while [inf, 3.0] is refused at its first value in
  // MessagesNameTheKey.
  EXPECT_EQ(k.accrual_durations, (std::vector<float>{3.0f, INFINITY}));
  EXPECT_EQ(k.accrual_rates, (std::vector<float>{10.0f, 20.0f}));
  // Index 0 is the control group and 1 the treatment group: only [censoring.treatment] gives a
  // rate and a dropout, so loss_rate[0] stays empty.
  EXPECT_FALSE(k.loss_rate[0]);
  EXPECT_EQ(k.loss_rate[1], 0.01f);
  EXPECT_EQ(k.dropout[1], (std::vector<float>{0.1f, 12.0f}));
  EXPECT_EQ(k.crossover_model, CrossoverModel::kHazardSwitch);
}

// A leading byte-order mark (editors on Windows write one) is skipped;
// one anywhere else is a character outside ASCII like any other.
TEST(TomlDesign, ALeadingByteOrderMarkIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  // With the mark in front, the text must read to the very same design as without it.
  EXPECT_EQ(keyed_design_from_toml(mark + kEveryKey), keyed_design_from_toml(kEveryKey));
  // A mark at the end lies outside any string or comment, so it is refused like any other
  // character outside ASCII.
  EXPECT_THROW(keyed_design_from_toml(std::string(kEveryKey) + mark), InputError);
  // Only one leading mark is skipped; a second one counts as text and is refused.
  EXPECT_THROW(keyed_design_from_toml(mark + mark + kEveryKey), InputError);
}

// The written text reads back to the same keyed design, reals included
// whose shortest form is long or needs an exponent.
TEST(TomlDesign, WrittenTextReadsBackToTheSameDesign) {
  KeyedDesign k = keyed_design_from_toml(kEveryKey);
  // One third has a long shortest decimal form, so the round trip checks that no digits are lost.
  k.alpha = 1.0f / 3.0f;
  k.b = std::nextafter(3.0f, 4.0f);
  k.look_times = {1e-7f, 2.0f, 3e30f};
  // Quotes and a backslash force escapes in the written string.
  k.report = "say \"hi\"\\";
  // Swapping to the other member of each choice (median for curve, rate for subjects) checks that
  // the writer emits whichever alternative is set.
  k.control.reset();
  k.control_median = 12.25f;
  k.subjects.reset();
  k.accrual_rate = 33.333332f;
  k.look_events = {10, 20};
  k.max_time = 40.0f;
  const std::string text = toml_design_text(k, {"a comment"});
  // Comparing whole designs means every field, not only the changed ones, must survive the round
  // trip.
  EXPECT_EQ(keyed_design_from_toml(text), k) << text;
  EXPECT_NE(text.find("\n# a comment\n"), std::string::npos);
  EXPECT_NE(text.find("b = 3.0000002\n"), std::string::npos) << text;
  EXPECT_NE(text.find("times = [1e-07, 2.0, 3e+30]\n"), std::string::npos) << text;
}

// A table changed after parsing (a sweep replaces values by their dotted
// keys) gives the keyed design of the changed values.
TEST(TomlDesign, AChangedTableGivesTheChangedDesign) {
  // The table is kept as a KeyedValue so single values can be replaced before the design is built.
  KeyedValue table = parse_toml_design(kEveryKey);
  table.get("accrual")->set("subjects", KeyedValue::of_integer(800));
  KeyedValue ratios = KeyedValue::list();
  ratios.items = {KeyedValue::of_real(1.0), KeyedValue::of_real(0.75)};
  table.get("treatment")->set("hazard_ratios", ratios);
  const KeyedDesign k = keyed_design_from_value(table);
  EXPECT_EQ(k.subjects, 800);
  EXPECT_EQ(k.hazard_ratios, (std::vector<float>{1.0f, 0.75f}));
  // Keys not touched by the edit keep their parsed values.
  EXPECT_EQ(k.cuts, (std::vector<float>{6.0f, 36.0f}));
}

// Whole numbers are 64-bit in TOML: every one, the extremes included, is
// either refused by the key's range or written as the positional file reads it.
TEST(TomlDesign, WholeNumbersAtTheEndsOfTheirRangeAreRefusedByTheirKey) {
  struct Case {
    const char* key_value;
    const char* message;
  };
  // The extremes of a signed 64-bit whole number, plus 2147483648, one past the largest 32-bit
  // int, for trials.
  const Case cases[] = {
      {"seed = -9223372036854775808", "seed: -9223372036854775808 is given"},
      {"seed = 9223372036854775807", "seed: 9223372036854775807 is given"},
      {"trials = 2147483648", "trials: 2147483648 is given"},
      {"sides = -9223372036854775808", "sides: -9223372036854775808 is given"},
      {"[accrual]\nperiod = 10.0\nsubjects = -9223372036854775808", "accrual.subjects: -9223372036854775808 is given"},
  };
  for (const Case& c : cases) {
    // The sentinel makes a value that is not refused fail the prefix check below.
    std::string message = "accepted";
    try {
      // A one-line report is enough to read; check_keyed_design then applies each key's range.
      check_keyed_design(keyed_design_from_toml(std::string("report = \"a\"\n") + c.key_value));
    } catch (const InputError& error) {
      message = error.what();
    }
    // rfind with position 0 is true only when the message starts with the expected text.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.key_value << "\n-> " << message;
  }
}

TEST(TomlDesign, StandardAndInlineTablesAreAlike) {
  // Nested standard table headers and an inline table under [censoring].
  const KeyedDesign standard = keyed_design_from_toml(
      "report = \"a\"\n[crossover.drop_in]\ntimes = [1.0]\nprobabilities = [0.5]\n"
      "[censoring]\ncontrol = { times = [2.0], survival = [0.9] }\n");
  // The same values as inline tables and as dotted keys at the top level.
  const KeyedDesign inline_tables = keyed_design_from_toml(
      "report = \"a\"\ncrossover = { drop_in = { times = [1.0], probabilities = [0.5] } }\n"
      "censoring.control.times = [2.0]\ncensoring.control.survival = [0.9]\n");
  EXPECT_EQ(standard, inline_tables);
  // These checks make sure the equality above is not between two designs that both lack the
  // values.
  EXPECT_TRUE(standard.drop_in);
  EXPECT_TRUE(standard.control_censoring);
}

// Returns the InputError message, or "accepted" when reading throws nothing; other exception types
// are not caught.
std::string error_of(const std::string& text) {
  try {
    keyed_design_from_toml(text);
  } catch (const InputError& error) {
    return error.what();
  }
  return "accepted";
}

// Messages name the key, and a misspelt key the nearest known key of its
// table or the table a key of that name belongs to.
TEST(TomlDesign, MessagesNameTheKey) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A misspelt key names its nearest known key, searching other tables too (hazard_ratio under
  // control points to treatment); with nothing near, the known keys of the table are listed. Type
  // mismatches name what was expected and what was found, and list values are counted from 1.
  const Case cases[] = {
      {"alfa = 0.05", "alfa: unknown key (did you mean alpha?)"},
      {"[looks]\ntime = [1.0]", "looks.time: unknown key (did you mean looks.times?)"},
      {"[boundary]\nmethd = \"spending\"", "boundary.methd: unknown key (did you mean boundary.method?)"},
      {"[control]\nhazard_ratio = 0.7", "control.hazard_ratio: unknown key (did you mean treatment.hazard_ratio?)"},
      {"[accrual]\nqqqq = 1", "accrual.qqqq: unknown key (the known keys of [accrual] are period, subjects, rate, durations, rates)"},
      {"[[statistics]]\nrho = 0\nrhoo = 1", "statistics.rhoo: unknown key (did you mean statistics.rho?)"},
      {"[crossover]\ndrop_in = { times = [1.0], probability = [0.1] }",
       "crossover.drop_in.probability: unknown key (did you mean crossover.drop_in.probabilities?)"},
      {"seed = 1.5", "seed: expected a whole number, found a real number"},
      {"report = 5", "report: expected a string, found a whole number"},
      {"looks = [1.0]", "looks: expected a table, found a list"},
      {"statistics = { rho = 1.0 }", "statistics: expected a list, found a table"},
      {"statistics = [1.0]", "statistics (entry 1): expected a table of rho and tau"},
      {"[looks]\ntimes = 12.0", "looks.times: expected a list, found a real number"},
      {"[looks]\nevents = [10, 20.5]", "looks.events (value 2): expected a whole number, found a real number"},
      {"[looks]\ntimes = [1.0, true]", "looks.times (value 2): expected a number, found true or false"},
      {"[looks]\ntimes = [1.0, 1979-05-27]", "looks.times (value 2): expected a number, found a date or time"},
      {"alpha = inf", "alpha: inf is given, but a finite single-precision number is expected"},
      {"[allocation]\nratio = inf", "allocation.ratio: inf is given, but a finite single-precision number is expected"},
      {"[allocation]\nration = 2", "allocation.ration: unknown key (did you mean allocation.ratio?)"},
      {"[accrual]\ndurations = [inf, 3.0]", "accrual.durations (value 1): inf is given, but a finite"},
      {"[crossover]\nmodel = \"switch\"", "crossover.model: \"switch\" is not one of \"same-quantile\" or \"hazard-switch\""},
      {"[censoring.control]\nrate = \"high\"", "censoring.control.rate: expected a number, found a string (\"high\")"},
      {"alpha = nan", "alpha: nan is given, but a finite single-precision number is expected"},
      {"[boundary]\nspending = \"pocok\"", "boundary.spending: \"pocok\" is not one of \"obrien-fleming\", \"pocock\", \"linear\" or \"siegmund\" (did you mean \"pocock\"?)"},
      {"a = 1\n\nb = [1,", "line 3, column "},
      {"report = \"x\"\nreport = \"y\"", "line 2, column "},
      // Characters outside ASCII: in strings and comments only.
      {"report = \"x\"\nsubje\xce\x95s = 40", "line 2, column 6: a character outside ASCII is allowed only in a string or a comment"},
      {"report = \"x\" # \xce\x95\nseed = \xce\x95", "line 2, column 8: a character outside ASCII"},
      {"report = 'x\xce\x95'\nk = \"\"\"\xce\x95\n\\\"\"\" \xce\x95\"\"\"\nq\xce\x95", "line 4, column 2: a character outside ASCII"},
      {"report = \"\xce\x95\\\"\"\n[\xce\x95]", "line 2, column 2: a character outside ASCII"},
      // A check of toml++ that its optimised parser would assume true.
      {"report = \"x\"\n[.control]\ntimes = [1.0]", "line 2, column 2: "},
      // Characters outside ASCII where the scan above sees a string and the
      // parser does not: the parser's own refusal, reached without undefined
      // behaviour (the sanitizer build runs these).
      {"x=1\"\xC3\xA9\"", "line 1, column 4: "},
      {"x = '''a''''\xC3\xA9", "line 1, column 13: "},
      {"x = \"\"\"a\"\"\"\"\xC3\xA9", "line 1, column 13: "},
  };
  for (const Case& c : cases) {
    const std::string message = error_of(c.text);
    // Only the start of each message is compared, so the line-and-column cases fix the position
    // but not the parser's own wording after it.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << "\n-> " << message;
  }
}

}  // namespace
}  // namespace gsd
