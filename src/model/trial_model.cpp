/*
 * Builds the TrialModel from a design. It takes the subject counts per group from the simulation's
 * own subject_count and control_count, and adds the accrual shape, both groups' event
 * distributions and both censoring hazards. It also collects breakpoints where any of these
 * changes form: curve points, hazard cutpoints, crossover times, and the times at which a crossed
 * subject's level passes an interval boundary of u. The quadrature in expected_counts then
 * integrates between these points.
 */
#include "model/trial_model.h"

#include <cmath>

#include "model/accrual_entry.h"
#include "model/generate_trial.h"

namespace gsd {
namespace {

void add_curve_points(std::vector<double>& points, const SurvivalCurve& curve) {
  for (int j = 1; j <= curve.n; ++j) points.push_back(curve.x[j]);
}

}  // namespace

TrialModel make_trial_model(const Design& design) {
  TrialModel model;
  // A zero or negative count, including INT_MIN from a negative product, becomes 0.
  const int n = subject_count(design) > 0 ? subject_count(design) : 0;
  model.subjects[0] = control_count(design, n);
  model.subjects[1] = n - model.subjects[0];
  model.accrual_period = design.accrual_period > 0.0f ? design.accrual_period : 0.0;
  model.accrual = accrual_shape(design);
  for (int g = 0; g < 2; ++g) model.event[g] = make_group_event_distribution(design, g);
  model.censoring[0] = make_piecewise_hazard(design.control_censoring);
  model.censoring[1] = make_piecewise_hazard(design.treatment_censoring);
  add_curve_points(model.breakpoints, design.baseline_curve);
  add_curve_points(model.breakpoints, design.alternative_curve);
  add_curve_points(model.breakpoints, design.control_censoring);
  add_curve_points(model.breakpoints, design.treatment_censoring);
  for (int k = 1; k <= design.interval_count; ++k) {
    model.breakpoints.push_back(design.hazard_cutpoints[k]);
  }
  for (int k = 1; k <= design.drop_in_count; ++k) {
    model.breakpoints.push_back(design.drop_in_times[k]);
  }
  for (int k = 1; k <= design.drop_out_count; ++k) {
    model.breakpoints.push_back(design.drop_out_times[k]);
  }
  // Crossed subjects who keep their own uniform u change their chance of
  // having crossed where the other curve passes one of the levels.
  for (int g = 0; g < 2; ++g) {
    const GroupEventDistribution& e = model.event[g];
    for (int i = 1; i < e.level_count; ++i) {
      if (!e.hazard_switch) {
        // Same-quantile model: a crossed subject's chance changes where S_x(t) reaches level(i),
        // that is Lambda_x(t) = -log level(i); the loop bounds skip the outer levels 0 and 1.
        const double t = time_of_cumulative_hazard(e.other, -std::log(e.level[i]));
        // Infinite times, where the hazard never reaches the target, are dropped.
        if (std::isfinite(t)) model.breakpoints.push_back(t);
        continue;
      }
      // Under the hazard switch the level of entry k is L_k(t) (see
      // switched_level), which passes level(i) at one time.
      for (int k = 1; k <= e.entry_count; ++k) {
        const double target = e.other_hazard_at_cross[k] - e.own_hazard_at_cross[k] -
                              std::log(e.level[i]);
        // L_k can pass level(i) only after a(k), where Lambda_x exceeds its value at a(k);
        // otherwise no breakpoint is added.
        if (!(target > e.other_hazard_at_cross[k])) continue;
        const double t = time_of_cumulative_hazard(e.other, target);
        if (std::isfinite(t)) model.breakpoints.push_back(t);
      }
    }
  }
  return model;
}

double entered_by(const TrialModel& model, double calendar_time) {
  return entered_by(model.accrual, calendar_time);
}

}  // namespace gsd
