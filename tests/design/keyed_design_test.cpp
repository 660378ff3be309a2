/*
 * Checks that a KeyedDesign read through read_keyed_design gives the same Design and the same
 * console notes as the positional text it stands for, and that check_keyed_design refuses
 * out-of-range values with messages that begin with the key. Each test starts from base_keyed()
 * and changes only what it tests, so a difference comes from that change. read_keyed and
 * read_positional run both readers under console capture and return the Design with the captured
 * notes. value_line writes float lists for positional lines at full precision, so the text side
 * loses nothing in the comparison.
 */
#include "design/keyed_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_input.h"
#include "model/generate_trial.h"
#include "support/console_capture.h"
#include "support/design_text.h"
#include "text/list_input.h"

namespace gsd {
namespace {

using testing::captured_console;
using testing::design_text;

// The keyed form of testing::base_design_values(): the same design item by
// item.
KeyedDesign base_keyed() {
  // Every test takes a fresh copy of this design. Optional fields are cleared with reset() or
  // clear() to test defaults and the other forms of an item.
  KeyedDesign k;
  k.report = "test.rpt";
  k.seed = 1234;
  k.look_times = {10.0f, 20.0f, 30.0f};
  k.statistics = {{0.0f, 0.0f}};
  k.trials = 100;
  k.alpha = 0.05f;
  k.sides = 2;
  k.method = BoundaryMethod::kUseFunction;
  k.b = 3.0f;
  k.spending = SpendingFunction::kObrienFleming;
  // A KeyedCurve holds equal-length times and survival lists: here one point, survival 0.5 at time
  // 10. A later case refuses lists of unequal length.
  k.control = KeyedCurve{{10.0f}, {0.5f}};
  k.accrual_period = 10.0f;
  k.accrual_rate = 20.0f;
  k.hazard_ratio = 0.7f;
  k.control_censoring = KeyedCurve{{30.0f}, {0.9f}};
  k.treatment_censoring = KeyedCurve{{30.0f}, {0.9f}};
  return k;
}

// Both what was read and what was printed while reading are kept, since a mapping must match the
// positional reader in both.
struct Read {
  Design design;
  std::string notes;
};

// The empty lambda ignores the Design it is handed. Only the filled r.design and the console text
// are kept.
Read read_keyed(const KeyedDesign& k) {
  Read r;
  r.notes = captured_console(
      [&](std::FILE* console) { read_keyed_design(k, console, r.design, [](const Design&) {}); });
  return r;
}

// Uses the same console capture as read_keyed, so the notes of the two readers can be compared as
// whole strings.
Read read_positional(const std::string& text) {
  Read r;
  r.notes = captured_console([&](std::FILE* console) {
    std::istringstream input(text);
    read_design(input, console, r.design, [](const Design&) {});
  });
  return r;
}

// %.9g gives enough significant digits that a float read back from the text is the same float.
// Each value ends with a blank, e.g. {1.5f, 3.0f} gives "1.5 3 ".
std::string value_line(const std::vector<float>& values) {
  std::string text;
  char buffer[32];
  for (const float v : values) {
    std::snprintf(buffer, sizeof buffer, "%.9g ", static_cast<double>(v));
    text += buffer;
  }
  return text;
}

// The mappings of keyed items that have no positional line of their own,
// each against the positional design it must be: the same Design and the
// same console notes.
TEST(KeyedDesign, EachMappingIsItsPositionalEquivalent) {
  // median = 12 up to the last look 30: x_i = 1.5 i, S_i = 0.5^(x_i / 12).
  std::vector<float> median_x;
  // Twenty points evenly spaced up to the last look time 30. For example, i = 8 gives x = 12 and S
  // = 0.5 (the median), and i = 20 gives x = 30 and S = 0.5^2.5 ≈ 0.177.
  std::vector<float> median_s;
  for (int i = 1; i <= 20; ++i) {
    median_x.push_back(static_cast<float>(1.5 * i));
    median_s.push_back(static_cast<float>(std::pow(0.5, 1.5 * i / 12.0)));
  }
  // Event-driven looks: the median curve runs up to max_time.
  std::vector<float> event_x;
  // With event-driven looks the curve runs up to max_time 40 and uses a median of 8: x_i = 2i, so
  // i = 4 gives x = 8 and S = 0.5.
  std::vector<float> event_s;
  for (int i = 1; i <= 20; ++i) {
    event_x.push_back(static_cast<float>(40.0 * i / 20.0));
    event_s.push_back(static_cast<float>(std::pow(0.5, 2.0 * i / 8.0)));
  }
  // change edits the base keyed design. positional holds replacement lines for the positional
  // text, keyed by line number and passed to design_text.
  struct Case {
    const char* name;
    std::function<void(KeyedDesign&)> change;
    std::map<int, std::string> positional;
  };
  // The first case changes nothing on either side, which checks the base mapping itself.
  const Case cases[] = {
      {"the base design", [](KeyedDesign&) {}, {}},
      {"median", [](KeyedDesign& k) { k.control.reset(), k.control_median = 12.0f; },
       {{74, "20"}, {78, value_line(median_x)}, {83, value_line(median_s)}}},
      {"median with event-driven looks",
       [](KeyedDesign& k) {
         // look_events replaces look_times. The positional side then holds placeholder times 20
         // and 40, which are max_time * i / K for K = 2 and max_time 40.
         k.control.reset(), k.control_median = 8.0f;
         k.look_times.clear();
         k.look_events = {20, 50};
         k.max_time = 40.0f;
       },
       {{20, "2"}, {23, "20 40"}, {49, "0 0"}, {61, "0 0"}, {74, "20"},
        {78, value_line(event_x)}, {83, value_line(event_s)}, {96, "40"}}},
      {"hazard_ratio: one interval up to the last look",
       [](KeyedDesign& k) { k.look_times = {12.0f, 18.0f, 24.5f}, k.hazard_ratio = 0.65f; },
       {{23, "12 18 24.5"}, {93, "1"}, {96, "24.5"}, {101, "2"}, {106, "0.65"}}},
      {"hazard_ratios with cuts",
       [](KeyedDesign& k) {
         // Two hazard ratios need two cut points. Giving the list while hazard_ratio is still set
         // is refused, as a later case shows.
         k.hazard_ratio.reset();
         k.hazard_ratios = {1.0f, 0.6f};
         k.cuts = {6.0f, 36.0f};
       },
       {{93, "2"}, {96, "6 36"}, {106, "1 0.6"}}},
      {"the treatment group's own curve",
       [](KeyedDesign& k) {
         // A treatment curve replaces the hazard ratio. On the positional side its times fill the
         // cut-point line and its survival fills the values line.
         k.hazard_ratio.reset();
         k.treatment = KeyedCurve{{6.0f, 12.0f}, {0.8f, 0.6f}};
       },
       {{93, "2"}, {96, "6 12"}, {101, "1"}, {106, "0.8 0.6"}}},
      {"subjects", [](KeyedDesign& k) { k.accrual_rate.reset(), k.subjects = 200; },
       {{88, "10 20"}}},
      {"omitted censoring: nobody is lost",
       [](KeyedDesign& k) { k.control_censoring.reset(), k.treatment_censoring.reset(); },
       {{111, "1"}, {114, "1"}, {117, "1"}, {122, "1"}, {125, "1"}, {128, "1"}}},
      {"crossover lists given",
       [](KeyedDesign& k) {
         // Crossover lists pair times with probabilities: two drop-in points and one drop-out
         // point.
         k.drop_in = KeyedCrossover{{6.0f, 12.0f}, {0.1f, 0.2f}};
         k.drop_out = KeyedCrossover{{3.0f}, {0.05f}};
       },
       {{133, "2"}, {135, "6 12"}, {137, "0.1 0.2"}, {143, "3"}, {145, "0.05"}}},
      {"omitted items take the positional defaults with their notes",
       [](KeyedDesign& k) {
         // Each reset item must take the positional default and print the same note as the
         // positional reader. The positional lines for these items are set to 0.
         k.method.reset(), k.seed.reset(), k.trials.reset(), k.alpha.reset(), k.sides.reset();
         k.b.reset(), k.spending.reset(), k.statistics.clear(), k.look_times.clear();
         k.hazard_ratio.reset(), k.control.reset();
       },
       {{11, "0"}, {17, "0"}, {20, "0"}, {23, "0"}, {26, "0"}, {37, "0"}, {40, "0"},
        {43, "0"}, {49, "0"}, {54, "0"}, {61, "0"}, {70, "0"}, {74, "0"}, {78, "0"},
        {83, "0"}, {93, "0"}, {96, "0"}, {101, "0"}, {106, "0"}}},
  };
  // Each case is read both ways from a fresh base, and the two results are compared.
  for (const Case& c : cases) {
    KeyedDesign keyed = base_keyed();
    c.change(keyed);
    const Read from_keyed = read_keyed(keyed);
    const Read from_positional = read_positional(design_text(c.positional));
    // Event targets and max_time have no positional line, so they are copied into the expected
    // Design before the comparison.
    Design expected = from_positional.design;
    for (std::size_t i = 0; i < keyed.look_events.size(); ++i) {
      // The targets are stored from index 1: the first keyed target goes to look_events[1].
      expected.keyed.look_events[i + 1] = static_cast<int>(keyed.look_events[i]);
    }
    // max_time is copied only when the case set it. Otherwise the expected value stays what the
    // positional read gave.
    if (keyed.max_time) expected.keyed.max_time = *keyed.max_time;
    EXPECT_TRUE(from_keyed.design == expected) << c.name;
    EXPECT_EQ(from_keyed.notes, from_positional.notes) << c.name;
  }
}

// A last survival value below 0.00001 is the positional file's: it becomes
// 0.00001 with the note, and the curve still never rises.
TEST(KeyedDesign, ALastSurvivalValueBelowTheSmallestTakesThePositionalCorrection) {
  // The last value 1e-7 lies below 1e-5 and is raised to 1e-5, the same correction and note as the
  // positional reader. Index 2 is the second point, so the curve arrays count from 1.
  KeyedDesign k = base_keyed();
  k.control = KeyedCurve{{6.0f, 12.0f}, {1e-5f, 1e-7f}};
  const Read r = read_keyed(k);
  EXPECT_EQ(r.design.baseline_curve.S[2], 1e-5f);
  EXPECT_NE(r.notes.find(" Since your last survival value is <.00001."), std::string::npos);
  // 199 is 199 / 12 ≈ 16.58 medians, where 0.5^16.58 ≈ 1.02e-5. The median curve is therefore
  // accepted, and point 19 at 189.05 lies above 1e-5.
  k.look_times = {10.0f, 20.0f, 199.0f};  // just under 16.6 medians of 12
  k.control.reset();
  k.control_median = 12.0f;
  EXPECT_GT(read_keyed(k).design.baseline_curve.S[19], 1e-5f);
}

// With 20 points up to the last look at 24, x_i = 1.2 i. Point 10 falls exactly on the median 12
// and point 20 on twice the median, so S is exactly 0.5 and 0.25.
TEST(KeyedDesign, TheMedianCurveIsExponentialAtItsPoints) {
  KeyedDesign k = base_keyed();
  k.control.reset();
  k.control_median = 12.0f;
  k.look_times = {12.0f, 24.0f};
  const Design d = read_keyed(k).design;
  ASSERT_EQ(d.baseline_curve.n, 20);
  EXPECT_EQ(d.baseline_curve.x[10], 12.0f);
  EXPECT_EQ(d.baseline_curve.S[10], 0.5f);   // the median itself
  EXPECT_EQ(d.baseline_curve.S[20], 0.25f);  // twice the median
  EXPECT_EQ(d.baseline_curve.x[20], 24.0f);
}

// N / period rounded to single precision can give one subject too few;
// the rate is then raised by single-precision steps, and only as far as
// needed.
TEST(KeyedDesign, SubjectsGiveExactlyThatManySubjectsWithTheSmallestRate) {
  // Counts the pairs where the rate from rate_for_subjects differs from the plain quotient n /
  // period rounded to float.
  int raised = 0;
  // The periods include values near both ends of the float range, where n / period rounds most
  // coarsely.
  for (const float period : {3.0f, 7.0f, 12.0f, 18.0f, 0.3f, 24.7f, 100.0f, 3.4e38f, 1e-30f}) {
    // n grows by 1 + n / 7 in integer division: 1, 2, …, 7, 9, 11, 13, … up to kSubjectCapacity.
    // This covers every small count and a spread of large ones.
    for (long long n = 1; n <= kSubjectCapacity; n += 1 + n / 7) {
      const float rate = rate_for_subjects(n, period);
      Design d;
      d.accrual_rate = rate;
      d.accrual_period = period;
      ASSERT_EQ(subject_count(d), n) << n << " in " << period;
      // One float step below the rate must give fewer subjects whenever the rate was raised. This
      // shows the raise went no further than needed.
      d.accrual_rate = std::nextafter(rate, 0.0f);
      // When the rate equals the plain quotient, no raise happened, and the step-below check does
      // not apply.
      if (rate != static_cast<float>(static_cast<double>(n) / period)) {
        ++raised;
        EXPECT_LT(subject_count(d), n) << n << " in " << period;
      }
    }
  }
  EXPECT_GT(raised, 0);  // the table holds cases that need the raise
}

// Values with no short decimal form read back to the same single-precision
// value through the positional text.
TEST(KeyedDesign, RealsSurviveThePositionalText) {
  // 1/3 and 2/3, values one float step off a round number, and 0.123456789f have no short decimal
  // form. The read must still return exactly these floats.
  KeyedDesign k = base_keyed();
  k.alpha = 1.0f / 3.0f;
  k.look_times = {1e-3f, 0.1f, std::nextafter(30.0f, 31.0f)};
  k.control = KeyedCurve{{2.0f / 3.0f}, {0.123456789f}};
  k.hazard_ratio = std::nextafter(0.7f, 1.0f);
  // classic_design_text writes the positional text that the keyed design maps to. That text has
  // 145 line ends.
  const std::string text = classic_design_text(k);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 145);
  const Design d = read_keyed(k).design;
  EXPECT_EQ(d.alpha, 1.0f / 3.0f);
  EXPECT_EQ(d.look_times[1], 1e-3f);
  EXPECT_EQ(d.look_times[3], std::nextafter(30.0f, 31.0f));
  // With a single hazard ratio the one cut point is the last look time, so it must carry the same
  // float step.
  EXPECT_EQ(d.hazard_cutpoints[1], std::nextafter(30.0f, 31.0f));
  EXPECT_EQ(d.baseline_curve.x[1], 2.0f / 3.0f);
  EXPECT_EQ(d.baseline_curve.S[1], 0.123456789f);
  EXPECT_EQ(d.hazard_ratios[1], std::nextafter(0.7f, 1.0f));
}

// Blanks, apostrophes, commas and double quotes in the report name are kept exactly. A name
// containing '/' is refused with InputError.
TEST(KeyedDesign, AReportNameWithBlanksOrQuotesIsKept) {
  for (const char* name : {"my report", "it's.rpt", "a,b/", "\"q\""}) {
    KeyedDesign k = base_keyed();
    k.report = name;
    if (std::string(name).find('/') != std::string::npos) {
      EXPECT_THROW(read_keyed(k), InputError) << name;
      continue;
    }
    EXPECT_STREQ(read_keyed(k).design.report_name, name);
  }
}

// Without look_times, the times are placeholders max_time * i / K: 36 * 1 / 3 = 12 and 36 * 3 / 3
// = 36. The fourth target slot, past the three given, stays 0.
TEST(KeyedDesign, EventTargetsAndMaxTimeReachTheDesign) {
  KeyedDesign k = base_keyed();
  k.look_times.clear();
  k.look_events = {30, 60, 90};
  k.max_time = 36.0f;
  const Design d = read_keyed(k).design;
  EXPECT_EQ(d.look_count, 3);
  EXPECT_EQ(d.keyed.look_events[1], 30);
  EXPECT_EQ(d.keyed.look_events[3], 90);
  EXPECT_EQ(d.keyed.look_events[4], 0);
  EXPECT_EQ(d.keyed.max_time, 36.0f);
  EXPECT_EQ(d.look_times[3], 36.0f);  // placeholders max_time * i / K
  EXPECT_EQ(d.look_times[1], 12.0f);
  EXPECT_EQ(d.hazard_cutpoints[1], 36.0f);
  EXPECT_TRUE(uses_event_looks(d));
}

// A refusal of the completion names the key that gave the item; the
// positional reader's line numbers play no part in a keyed design.
TEST(KeyedDesign, CompletionRefusalsNameTheKeyOfTheirItem) {
  // Each case gives a prefix of the expected message. The refusal must also carry the place at key
  // "alpha" and no line.
  struct Case {
    std::function<void(KeyedDesign&)> change;
    const char* message;
  };
  const Case cases[] = {
      {[](KeyedDesign& k) { k.alpha = 1e-4f; },
       "alpha: the type-I error is 0.0001, but the boundaries of method 2 with the O'Brien & "
       "Fleming-type use function are computed correctly only for a type-I error of at least "
       "0.001, the smallest served"},
      {[](KeyedDesign& k) { k.alpha = 1e-6f, k.method = BoundaryMethod::kHaybittle; },
       "alpha: the type-I error is 1e-06, but the boundaries of method 3"},
  };
  for (const Case& c : cases) {
    KeyedDesign k = base_keyed();
    c.change(k);
    try {
      read_keyed(k);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const InputError& error) {
      // rfind with position 0 matches only at the start, so this checks that what() begins with
      // the message. Any text after it is not checked.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
      EXPECT_EQ(error.place(), InputPlace::at_key("alpha"));
    }
  }
}

// Each item is placed at the key that gave it, whichever form the key took.
TEST(KeyedDesign, ItemsArePlacedAtTheKeyThatGaveThem) {
  // design_items_of records the key each item came from. The same item maps to a different key
  // depending on which keyed form supplied it.
  KeyedDesign k = base_keyed();
  k.control.reset();
  k.control_median = 12.0f;
  k.hazard_ratio = 0.7f;
  k.look_times.clear();
  k.look_events = {30, 60};
  k.max_time = 36.0f;
  const DesignItems median = design_items_of(k);
  EXPECT_EQ(median.place(DesignItem::kBaselineSurvival).key, "control.median");
  EXPECT_EQ(median.place(DesignItem::kAlternativeValues).key, "treatment.hazard_ratio");
  EXPECT_EQ(median.place(DesignItem::kLookTimes).key, "looks.events");
  EXPECT_EQ(median.place(DesignItem::kSeed).key, "seed");
  // The point-list forms replace the median and the hazard ratio. The baseline and alternative
  // items then name the times and survival keys.
  k.control = KeyedCurve{{6.0f, 12.0f}, {0.7f, 0.5f}};
  k.control_median.reset();
  k.hazard_ratio.reset();
  k.treatment = KeyedCurve{{6.0f, 12.0f}, {0.8f, 0.6f}};
  const DesignItems points = design_items_of(k);
  EXPECT_EQ(points.place(DesignItem::kBaselineSurvival).key, "control.survival");
  EXPECT_EQ(points.place(DesignItem::kBaselineTimes).key, "control.times");
  EXPECT_EQ(points.place(DesignItem::kAlternativeValues).key, "treatment.survival");
  EXPECT_EQ(points.place(DesignItem::kCutpoints).key, "treatment.times");
}

// Refusals of values no positional design can stand for, each naming its key.
TEST(KeyedDesign, RefusesValuesOutOfRangeNamingTheKey) {
  // Each case breaks one value of the base design. The expected text is a prefix of the message,
  // beginning with the key.
  struct Case {
    std::function<void(KeyedDesign&)> change;
    const char* message;
  };
  // Some worked numbers from these cases: rate 720 over period 10 gives 7200 subjects, above 7100.
  // Pieces of 3 at rates 10 and 20 accrue 30 + 60 = 90, fewer than 91. A median of 12 with a last
  // look at 240 puts point 19 at 228, where 0.5^19 ≈ 1.907e-6 falls below 1e-5.
  const Case cases[] = {
      {[](KeyedDesign& k) { k.report.clear(); }, "report: missing"},
      {[](KeyedDesign& k) { k.report = "thirteen.char"; }, "report: \"thirteen.char\" has 13 characters"},
      {[](KeyedDesign& k) { k.report = ".."; }, "report: \"..\" is not a file name"},
      {[](KeyedDesign& k) { k.seed = 161803399; }, "seed: 161803399 is given, but its magnitude"},
      {[](KeyedDesign& k) { k.trials = 0; }, "trials: 0 is given"},
      {[](KeyedDesign& k) { k.alpha = 1.5f; }, "alpha: 1.5 is given, but the type-I error must lie in (1e-10, 1)"},
      {[](KeyedDesign& k) { k.sides = 3; }, "sides: 3 is given, but it must be 1 (one-sided) or 2"},
      {[](KeyedDesign& k) { k.look_times.assign(16, 1.0f); }, "looks.times: 16 values are given, but at most 15 looks"},
      {[](KeyedDesign& k) { k.look_times = {10, 30, 20}; }, "looks.times: value 3 is 20, but the values must increase (value 2 is 30)"},
      {[](KeyedDesign& k) { k.look_times = {0, 10}; }, "looks.times: value 1 is 0, but each must be positive"},
      {[](KeyedDesign& k) { k.look_events = {10}; }, "looks.times: given together with looks.events"},
      {[](KeyedDesign& k) { k.look_times.clear(), k.look_events = {10}; }, "looks.max_time: missing"},
      {[](KeyedDesign& k) { k.max_time = 5.0f; }, "looks.max_time: given without looks.events"},
      {[](KeyedDesign& k) { k.look_times.clear(), k.look_events = {10, 10}, k.max_time = 9.0f; },
       "looks.events: value 2 is 10, but the targets must increase"},
      {[](KeyedDesign& k) { k.look_times.clear(), k.look_events = {10, 201}, k.max_time = 9.0f; },
       "looks.events: value 2 is 201, but a trial has only 200 subjects"},
      {[](KeyedDesign& k) { k.statistics.assign(6, {}); }, "statistics: 6 tables are given, but at most 5"},
      {[](KeyedDesign& k) { k.statistics = {{0, 0}, {-1, 0}}; }, "statistics.rho: table 2 has -1"},
      {[](KeyedDesign& k) { k.critical_values = {2.9f, 2.3f}; }, "boundary.critical_values: 2 values are given, but one per look (3) is needed"},
      {[](KeyedDesign& k) { k.method = BoundaryMethod::kErrorSplit; }, "boundary.error_split: missing: method \"error-split\""},
      {[](KeyedDesign& k) { k.error_split = {0.01f, 0.02f, 1.5f}; }, "boundary.error_split: value 3 is 1.5, but each must lie in [0, 1]"},
      {[](KeyedDesign& k) { k.control_median = 12.0f; }, "control.median: given together with control.times"},
      {[](KeyedDesign& k) { k.control = KeyedCurve{{6, 12}, {0.7f}}; }, "control.survival: 1 values are given, but control.times has 2"},
      {[](KeyedDesign& k) { k.control = KeyedCurve{{6}, {1.2f}}; }, "control.survival: value 1 is 1.2, but a survival probability must lie in (0, 1]"},
      {[](KeyedDesign& k) { k.control = KeyedCurve{{6, 12}, {0.5f, 0.7f}}; }, "control.survival: value 2 is 0.7, but survival must not increase"},
      {[](KeyedDesign& k) { k.control = KeyedCurve{{}, {0.5f}}; }, "control.times: missing"},
      {[](KeyedDesign& k) { k.hazard_ratios = {0.7f}; }, "treatment.hazard_ratio: given together with treatment.hazard_ratios"},
      {[](KeyedDesign& k) { k.hazard_ratio.reset(), k.hazard_ratios = {0.7f}; }, "treatment.cuts: missing"},
      {[](KeyedDesign& k) { k.hazard_ratio = 0.0f; }, "treatment.hazard_ratio: value 1 is 0, but each must exceed 1e-10 (a smaller one means 1)"},
      {[](KeyedDesign& k) { k.critical_values = {2.9f, 2.3f, 1e-6f}; }, "boundary.critical_values: value 3 is 1e-06, but each must be at least 1e-05 (a smaller one means 1.96)"},
      {[](KeyedDesign& k) { k.control = KeyedCurve{{1e-11f}, {0.5f}}; }, "control.times: the last value is 1e-11, but it must exceed 1e-10"},
      {[](KeyedDesign& k) { k.control_censoring = KeyedCurve{{1e-9f}, {0.5f}}; }, "censoring.control.times: the last value is 1e-09, but it must exceed 1e-08"},
      {[](KeyedDesign& k) { k.look_times = {1e-44f}, k.control.reset(), k.control_median = 12.0f; }, "control.median: the curve runs up to the last look time 1e-44, but that must exceed 1e-10"},
      {[](KeyedDesign& k) { k.look_times = {1e-11f}; }, "treatment.hazard_ratio: the curve runs up to the last look time 1e-11"},
      {[](KeyedDesign& k) { k.control = KeyedCurve{{6, 12, 18}, {0.5f, 5e-6f, 1e-6f}}; }, "control.survival: value 2 is 5e-06, but only the last value may lie below 1e-05"},
      {[](KeyedDesign& k) { k.look_times = {240.0f}, k.control.reset(), k.control_median = 12.0f; }, "control.median: the exponential curve falls to 1.9073486e-06 at time 228, below 1e-05"},
      {[](KeyedDesign& k) { k.alpha = 1e-11f; }, "alpha: 1e-11 is given, but the type-I error must lie in (1e-10, 1)"},
      {[](KeyedDesign& k) { k.subjects = 100; }, "accrual.subjects: given together with accrual.rate"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_period.reset(), k.subjects = 100; }, "accrual.period: missing"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.subjects = 7101; }, "accrual.subjects: 7101 is given, but from 1 to 7100"},
      {[](KeyedDesign& k) { k.accrual_rate = 720.0f; }, "accrual.rate: rate x period gives 7200 subjects per trial, but at most 7100"},
      // Allocation and piecewise accrual.
      {[](KeyedDesign& k) { k.allocation_ratio = 0.0f; }, "allocation.ratio: 0 is given, but it must be positive"},
      {[](KeyedDesign& k) { k.allocation_ratio = -2.0f; }, "allocation.ratio: -2 is given, but it must be positive"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_period.reset(), k.accrual_durations = {3, 3}, k.accrual_rates = {10}; },
       "accrual.rates: 1 values are given, but accrual.durations has 2; one is needed for each"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_period.reset(), k.accrual_durations = {12}, k.accrual_rates = {0}; },
       "accrual.rates: the pieces accrue 0 subjects, but a trial needs at least 1"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_period.reset(), k.accrual_durations = {3, 3}, k.accrual_rates = {10, 20}, k.subjects = 91; },
       "accrual.subjects: 91 is given, but the pieces accrue 90 subjects; lengthen the pieces or give inf as the last duration"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_period.reset(), k.accrual_durations = {3, INFINITY}, k.accrual_rates = {10, 20}; },
       "accrual.durations: the last piece is open-ended (inf), which needs accrual.subjects"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_durations = {3}, k.accrual_rates = {10}; },
       "accrual.durations: given together with accrual.period"},
      {[](KeyedDesign& k) { k.accrual_period.reset(), k.accrual_durations = {3}, k.accrual_rates = {10}; },
       "accrual.rates: given together with accrual.rate"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_period.reset(), k.accrual_durations = {3, 0}, k.accrual_rates = {10, 5}; },
       "accrual.durations: value 2 is 0, but each must be positive"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_period.reset(), k.accrual_durations = {3}, k.accrual_rates = {-1}; },
       "accrual.rates: value 1 is -1, but a rate must not be negative"},
      {[](KeyedDesign& k) { k.accrual_rate.reset(), k.accrual_period.reset(), k.accrual_durations = {100}, k.accrual_rates = {72}; },
       "accrual.rates: the pieces accrue 7200 subjects per trial, but at most 7100 are supported"},
      // Loss to follow-up: one form per group.
      {[](KeyedDesign& k) { k.loss_rate[0] = 0.01f; }, "censoring.control.rate: given together with censoring.control.times"},
      {[](KeyedDesign& k) { k.control_censoring.reset(), k.loss_rate[0] = 0.01f, k.dropout[0] = {0.1f, 12.0f}; },
       "censoring.control.rate: given together with censoring.control.dropout"},
      {[](KeyedDesign& k) { k.treatment_censoring.reset(), k.loss_rate[1] = 0.0f; }, "censoring.treatment.rate: 0 is given, but it must be positive"},
      {[](KeyedDesign& k) { k.treatment_censoring.reset(), k.dropout[1] = {1.5f, 12.0f}; }, "censoring.treatment.dropout: the probability 1.5 must lie in (0, 1)"},
      {[](KeyedDesign& k) { k.treatment_censoring.reset(), k.dropout[1] = {0.1f}; }, "censoring.treatment.dropout: 1 values are given, but [p, t] is needed"},
      {[](KeyedDesign& k) { k.treatment_censoring.reset(), k.dropout[1] = {0.1f, 0.0f}; }, "censoring.treatment.dropout: the time 0 must be positive"},
      // A product no whole number shows is given as a real, not as a saturated count.
      {[](KeyedDesign& k) { k.accrual_rate = 1e20f; }, "accrual.rate: rate x period gives 1000000020040877342720 subjects per trial"},
      {[](KeyedDesign& k) { k.trials = 1000000001; }, "trials: 1000000001 is given, but the number of simulated trials must be from 1 to 1000000000"},
      {[](KeyedDesign& k) { k.drop_in = KeyedCrossover{{6}, {1.1f}}; }, "crossover.drop_in.probabilities: value 1 is 1.1, but each must lie in [0, 1]"},
      {[](KeyedDesign& k) { k.drop_out = KeyedCrossover{{-1}, {0.1f}}; }, "crossover.drop_out.times: value 1 is -1, but a time after entry must not be negative"},
      {[](KeyedDesign& k) { k.control_censoring = KeyedCurve{{30}, {0.0f}}; }, "censoring.control.survival: value 1 is 0"},
  };
  // Only check_keyed_design runs here, not the full read, so these refusals come before any
  // mapping to a Design.
  for (const Case& c : cases) {
    KeyedDesign k = base_keyed();
    c.change(k);
    try {
      check_keyed_design(k);
      ADD_FAILURE() << "accepted, expected: " << c.message;
    } catch (const InputError& error) {
      // The full message received is printed on failure, since only its start is compared.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
          << "expected \"" << c.message << "\", got \"" << error.what() << "\"";
    }
  }
}

}  // namespace
}  // namespace gsd
