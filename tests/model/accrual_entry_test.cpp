// Entry times and group sizes of keyed designs: piecewise accrual drawn by
// inversion of one uniform, allocation by a ratio.

#include "model/accrual_entry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/generate_trial.h"
#include "model/random_stream.h"

namespace gsd {
namespace {

// Pieces of rate 10 up to 3, 20 up to 6 and 40 up to 15: 30, 60 and 360
// subjects, 450 in all.
Design ramp_up() {
  Design d;
  d.accrual_period = 15.0f;
  d.keyed.accrual_piece_count = 3;
  const float ends[] = {0.0f, 3.0f, 6.0f, 15.0f};
  const float rates[] = {0.0f, 10.0f, 20.0f, 40.0f};
  for (int i = 0; i <= 3; ++i) {
    d.keyed.accrual_ends[i] = ends[i];
    d.keyed.accrual_rates[i] = rates[i];
  }
  return d;
}

TEST(AccrualEntry, UniformAccrualKeepsItsSingleFormula) {
  Design d;
  d.accrual_period = 17.3f;
  for (const float u : {0.0f, 1e-7f, 0.3333333f, 0.5f, 0.9999999f}) {
    EXPECT_EQ(entry_time(d, u),
              static_cast<float>(static_cast<double>(u) * static_cast<double>(17.3f)));
  }
  // One piece is the uniform accrual over its end.
  d.keyed.accrual_piece_count = 1;
  d.keyed.accrual_ends[1] = 17.3f;
  d.keyed.accrual_rates[1] = 3.0f;
  EXPECT_EQ(entry_time(d, 0.25f), static_cast<float>(0.25 * static_cast<double>(17.3f)));
}

// The u-quantile of the pieces: shares 30/450 and 90/450 at the piece ends,
// linear within a piece; entered_by is its inverse.
TEST(AccrualEntry, PiecesAreInvertedShareByShare) {
  const Design d = ramp_up();
  const AccrualShape shape = accrual_shape(d);
  struct Case {
    double u;
    double t;
  };
  const Case cases[] = {{0.0, 0.0},          {15.0 / 450, 1.5},  {30.0 / 450, 3.0},
                        {60.0 / 450, 4.5},   {90.0 / 450, 6.0},  {270.0 / 450, 10.5},
                        {449.0 / 450, 14.975}};
  for (const Case& c : cases) {
    EXPECT_NEAR(entry_time(d, static_cast<float>(c.u)), c.t, 2e-6 * (1 + c.t)) << c.u;
    EXPECT_NEAR(entered_by(shape, c.t), c.u, 1e-12) << c.t;
  }
  EXPECT_EQ(entered_by(shape, -1.0), 0.0);
  EXPECT_EQ(entered_by(shape, 15.0), 1.0);
  EXPECT_EQ(entered_by(shape, 99.0), 1.0);
}

// A piece of rate 0 is a pause: nobody enters in it.
TEST(AccrualEntry, APauseTakesNoSubjects) {
  Design d = ramp_up();
  d.keyed.accrual_rates[2] = 0.0f;  // 30 subjects by 3, none up to 6, 360 up to 15
  const AccrualShape shape = accrual_shape(d);
  EXPECT_NEAR(entered_by(shape, 3.0), 30.0 / 390, 1e-12);
  EXPECT_NEAR(entered_by(shape, 6.0), 30.0 / 390, 1e-12);
  EXPECT_NEAR(entry_time(d, static_cast<float>(31.0 / 390)), 6.0 + 1.0 / 40, 1e-5);
}

// N / (1 + r) to the nearest whole number, a half down; 1:1 is today's N / 2.
TEST(AccrualEntry, ControlCountRoundsAHalfDown) {
  struct Case {
    float ratio;
    int subjects;
    int control;
  };
  const Case cases[] = {{1.0f, 8, 4},  {1.0f, 7, 3},  {1.0f, 1, 0},  {2.0f, 9, 3},
                        {2.0f, 7, 2},  {2.0f, 8, 3},  {0.5f, 7, 5},  {1.5f, 5, 2},
                        {3.0f, 6, 1},  {3.0f, 10, 2}, {1.0f, 0, 0},  {2.0f, 450, 150}};
  for (const Case& c : cases) {
    Design d;
    d.keyed.allocation_ratio = c.ratio;
    EXPECT_EQ(control_count(d, c.subjects), c.control) << c.ratio << " of " << c.subjects;
  }
  for (int n = 0; n <= 7100; ++n) {
    Design d;
    ASSERT_EQ(control_count(d, n), n / 2) << n;
  }
}

// The generator uses the entry quantile and the allocation: the same
// numbers of the stream, the groups split by control_count.
TEST(AccrualEntry, GenerationFollowsThePiecesAndTheAllocation) {
  Design d = ramp_up();
  d.keyed.allocation_ratio = 2.0f;
  d.accrual_rate = 30.0f;
  d.baseline_curve.n = 1;
  d.baseline_curve.x[1] = 12.0f;
  d.baseline_curve.S[0] = 1.0f;
  d.baseline_curve.S[1] = 0.5f;
  d.alternative_curve = d.baseline_curve;
  d.alternative_mode = 1.0f;
  d.interval_count = 1;
  d.hazard_cutpoints[1] = 12.0f;
  for (SurvivalCurve* c : {&d.control_censoring, &d.treatment_censoring}) {
    c->n = 1;
    c->x[1] = 1.0f;
    c->S[0] = 1.0f;
    c->S[1] = 1.0f;
  }
  d.drop_in_count = d.drop_out_count = 1;
  d.drop_in_times[1] = d.drop_out_times[1] = 1e30f;
  SubtractiveGenerator generator, replay;
  int seed = -99, replay_seed = -99;
  SimulatedTrial trial;
  ASSERT_TRUE(generate_trial(d, 450, generator, seed, trial).ok);
  int controls = 0;
  for (int i = 1; i <= 450; ++i) {
    controls += trial.group[i] == 0.0f;
    EXPECT_EQ(trial.group[i], i > 150 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(trial.entry_time[i], entry_time(d, uniform(replay, replay_seed))) << i;
    uniform(replay, replay_seed);  // the event's uniform
    uniform(replay, replay_seed);  // the censoring's
  }
  EXPECT_EQ(controls, 150);
}

}  // namespace
}  // namespace gsd
