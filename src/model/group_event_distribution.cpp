/*
 * Builds and evaluates the tabulated event-time distribution of one group with crossovers, as the
 * header derives it. make_group_event_distribution sorts the distinct own-survival levels at the
 * crossover times into intervals of u. It fills, per interval, the step chances P_k and their
 * running integrals Q_k, and stores the cumulative hazards at each crossover. group_survival and
 * group_density then only locate intervals with interval_of and evaluate Q or P. The hazard-switch
 * flag chooses which formulas both readers use; redrawn masses are filled only when it is off.
 */
#include "model/group_event_distribution.h"

#include <algorithm>
#include <cmath>

namespace gsd {
namespace {

// Interval i of u (level(i-1) < u <= level(i)); u <= 0 gives 1.
int interval_of(const GroupEventDistribution& g, double u) {
  // Linear scan for the first interval whose upper level is at least u, capped at level_count;
  // levels 0, 0.4, 1 give 1 for u = 0.4 and 2 for u = 0.5.
  int i = 1;
  while (i < g.level_count && g.level[i] < u) ++i;
  return i;
}

// Q_k(x) for entry k (0: no crossover), x in [0, 1].
double integral_to(const GroupEventDistribution& g, int k, double x) {
  const int i = interval_of(g, x);
  // Q is piecewise linear: its value at the interval's lower level plus the interval's constant
  // chance times the distance into it.
  return g.integral[i - 1][k] + g.chance[i][k] * (x - g.level[i - 1]);
}

}  // namespace

GroupEventDistribution make_group_event_distribution(const Design& design, int group) {
  GroupEventDistribution g;
  const PiecewiseHazard control = make_piecewise_hazard(design.baseline_curve);
  const PiecewiseHazard treatment = make_treatment_hazard(design);
  g.own = group == 0 ? control : treatment;
  g.other = group == 0 ? treatment : control;
  const int K = group == 0 ? design.drop_in_count : design.drop_out_count;
  const float* times = group == 0 ? design.drop_in_times : design.drop_out_times;
  const float* probs = group == 0 ? design.drop_in_probs : design.drop_out_probs;
  g.entry_count = K;

  double own_level[kListCapacity + 1];
  double p[kListCapacity + 1];
  double levels[kListCapacity + 2];
  int count = 0;
  for (int k = 1; k <= K; ++k) {
    // Negative crossover times are raised to 0, so every subject is examined there.
    g.cross_time[k] = std::max(0.0, static_cast<double>(times[k]));
    p[k] = std::clamp(static_cast<double>(probs[k]), 0.0, 1.0);
    own_level[k] = survival(g.own, g.cross_time[k]);
    levels[count++] = own_level[k];
  }
  // 1.0 always joins the levels so the top interval ends at 1.
  levels[count++] = 1.0;
  std::sort(levels, levels + count);
  g.level[0] = 0.0;
  g.level_count = 0;
  for (int i = 0; i < count; ++i) {
    // Keeping only values above the last kept one drops duplicates and levels at or below 0.
    if (levels[i] > g.level[g.level_count]) g.level[++g.level_count] = levels[i];
  }
  for (int i = 1; i <= g.level_count; ++i) {
    // u just below level(i): entry k is examined when u < S_o(a(k)).
    const double top = g.level[i];
    double remaining = 1.0;
    for (int k = 1; k <= K; ++k) {
      // Entry k counts only in intervals at or below its own level, and takes its share of what
      // earlier entries left: active p = 0.3, 0.5 give chances 0.3, 0.35 and 0.35 for none.
      const double c = own_level[k] >= top ? remaining * p[k] : 0.0;
      g.chance[i][k] = c;
      remaining -= c;
    }
    g.chance[i][0] = remaining;
    const double width = g.level[i] - g.level[i - 1];
    // Running sums give Q_k at each level, which integral_to then interpolates.
    for (int k = 0; k <= K; ++k) g.integral[i][k] = g.integral[i - 1][k] + g.chance[i][k] * width;
  }
  g.hazard_switch = design.keyed.crossover_model == CrossoverModel::kHazardSwitch;
  for (int k = 1; k <= K; ++k) {
    g.other_hazard_at_cross[k] = cumulative_hazard(g.other, g.cross_time[k]);
    g.own_hazard_at_cross[k] = cumulative_hazard(g.own, g.cross_time[k]);
    if (g.hazard_switch) continue;
    const double other_level = std::exp(-g.other_hazard_at_cross[k]);
    // Mass of u above S_x(a(k)): those subjects' own u does not carry them past a(k), so they are
    // redrawn.
    g.redrawn[k] = std::max(0.0, integral_to(g, k, 1.0) - integral_to(g, k, other_level));
  }
  return g;
}

double switched_level(const GroupEventDistribution& g, int k, double other_cumulative) {
  return std::exp(g.other_hazard_at_cross[k] - g.own_hazard_at_cross[k] - other_cumulative);
}

double group_survival(const GroupEventDistribution& g, double t) {
  if (g.hazard_switch) {
    // Each crossed subject's term is read at its level L_k, held at its value at a(k) until t
    // passes a(k).
    double s = integral_to(g, 0, survival(g.own, t));
    for (int k = 1; k <= g.entry_count; ++k) {
      const double later = std::max(t, g.cross_time[k]);
      s += integral_to(g, k, switched_level(g, k, cumulative_hazard(g.other, later)));
    }
    return s;
  }
  double s = integral_to(g, 0, survival(g.own, t));
  for (int k = 1; k <= g.entry_count; ++k) {
    const double a = g.cross_time[k];
    const double later = std::max(t, a);
    const double other_later = cumulative_hazard(g.other, later);
    s += integral_to(g, k, std::exp(-other_later));
    if (g.redrawn[k] > 0.0) {
      // Redrawn subjects follow S_x conditioned on surviving a(k), which is exp(Lambda_x(a) -
      // Lambda_x(t)).
      s += g.redrawn[k] * std::exp(g.other_hazard_at_cross[k] - other_later);
    }
  }
  return s;
}

double group_density(const GroupEventDistribution& g, double t) {
  const double own_survival = survival(g.own, t);
  // Density of uncrossed subjects: the chance of no crossover at level S_o(t) times f_o = h_o S_o.
  double f = g.chance[interval_of(g, own_survival)][0] * hazard_at(g.own, t) * own_survival;
  const double other_cumulative = cumulative_hazard(g.other, t);
  const double other_survival = std::exp(-other_cumulative);
  const double other_hazard = hazard_at(g.other, t);
  if (g.hazard_switch) {
    for (int k = 1; k <= g.entry_count; ++k) {
      // Crossed subjects' terms are constant until a(k), so they add density only after it.
      if (!(t > g.cross_time[k])) continue;
      const double level = switched_level(g, k, other_cumulative);
      f += g.chance[interval_of(g, level)][k] * other_hazard * level;
    }
    return f;
  }
  for (int k = 1; k <= g.entry_count; ++k) {
    if (!(t > g.cross_time[k])) continue;
    f += g.chance[interval_of(g, other_survival)][k] * other_hazard * other_survival;
    if (g.redrawn[k] > 0.0) {
      f += g.redrawn[k] * other_hazard * std::exp(g.other_hazard_at_cross[k] - other_cumulative);
    }
  }
  return f;
}

}  // namespace gsd
