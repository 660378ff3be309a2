/*
 * Computes, for each weighted log-rank statistic and look, the expected score mean, information,
 * score variance and drift of a two-group trial model, using a time quadrature rather than
 * simulation. The integrand parts that do not depend on the look or the statistic are evaluated
 * once at the quadrature nodes. Each statistic then takes weights from the pooled survival S and
 * its complement F, raised to its rho and tau. Each look sums the nodes before its time, scaled by
 * the share of subjects entered long enough to be followed that far. Every total is scaled by the
 * total subject count n.
 */
#include "analytic/weighted_logrank_moments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/time_quadrature.h"
#include "stats/weighted_logrank.h"

namespace gsd {

WeightedLogrankMoments weighted_logrank_moments(const TrialModel& model, int K,
                                                const double* look_times, int L,
                                                const double* rho, const double* tau) {
  WeightedLogrankMoments out;
  out.look_count = K;
  out.stat_count = L;
  const double n = model.subjects[0] + model.subjects[1];
  // With no subjects, or a NaN subject count, the result keeps only its look and statistic counts;
  // no moments are filled in.
  if (!(n > 0.0)) return out;
  const double pi0 = model.subjects[0] / n;
  const double pi1 = model.subjects[1] / n;

  double last = 0.0;
  // Each look time, and each look time minus each accrual piece end, is added as a breakpoint, so
  // no quadrature piece spans a point where entered_by(model, t − s) switches accrual piece. For
  // example, a look at 24 with accrual ending at 12 adds breakpoint 12.
  std::vector<double> breakpoints = model.breakpoints;
  for (int k = 1; k <= K; ++k) {
    last = std::max(last, look_times[k]);
    breakpoints.push_back(look_times[k]);
    for (int i = 1; i <= model.accrual.piece_count; ++i) {
      breakpoints.push_back(look_times[k] - model.accrual.ends[i]);
    }
  }
  // The quadrature runs from zero to the latest look time.
  const TimeQuadrature q = make_time_quadrature(last, breakpoints);
  const std::size_t count = q.node.size();

  // Look-free parts of the integrands at the nodes.
  std::vector<double> pooled_hazard(count), mean_part(count), info_part(count), var_part(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double s = q.node[i];
    const double G0 = survival(model.censoring[0], s);
    const double G1 = survival(model.censoring[1], s);
    const double y0 = group_survival(model.event[0], s) * G0;
    const double y1 = group_survival(model.event[1], s) * G1;
    const double e0 = group_density(model.event[0], s) * G0;
    const double e1 = group_density(model.event[1], s) * G1;
    const double ybar = pi0 * y0 + pi1 * y1;
    // Where nobody is expected to be at risk, the four parts stay zero, so those nodes add nothing
    // and nothing is divided by zero.
    if (!(ybar > 0.0)) continue;
    pooled_hazard[i] = (pi0 * e0 + pi1 * e1) / ybar;
    mean_part[i] = -pi0 * pi1 * (y0 * e1 - y1 * e0) / ybar;
    info_part[i] = pi0 * pi1 * y0 * y1 * (pi0 * e0 + pi1 * e1) / (ybar * ybar);
    var_part[i] = pi0 * pi1 * (pi0 * y0 * y0 * e1 + pi1 * y1 * y1 * e0) / (ybar * ybar);
  }
  // This is the pooled cumulative hazard Λ at each node; S = exp(−Λ), and F is computed with expm1
  // so it keeps its precision when Λ is small.
  const std::vector<double> pooled_cumulative = running_integral(q, pooled_hazard);

  std::vector<double> w(count), w2(count);
  for (int j = 1; j <= L; ++j) {
    for (std::size_t i = 0; i < count; ++i) {
      const double S = std::exp(-pooled_cumulative[i]);
      const double F = -std::expm1(-pooled_cumulative[i]);
      w[i] = weight_power(S, rho[j]) * weight_power(F, tau[j]);
      // The squared weights w2 weight the information and variance integrals, while the plain
      // weight w weights the mean.
      w2[i] = weight_power(S, 2.0 * rho[j]) * weight_power(F, 2.0 * tau[j]);
    }
    for (int k = 1; k <= K; ++k) {
      const double t = look_times[k];
      double mean = 0.0, info = 0.0, var = 0.0;
      // The loop stops at the first node not earlier than t, so only event times before the look
      // contribute.
      for (std::size_t i = 0; i < count && q.node[i] < t; ++i) {
        // The quadrature weight is scaled by the share of subjects entered by time t − s, who are
        // the ones followed for at least s at the look.
        const double a = q.weight[i] * entered_by(model, t - q.node[i]);
        mean += a * w[i] * mean_part[i];
        info += a * w2[i] * info_part[i];
        var += a * w2[i] * var_part[i];
      }
      out.score_mean[j][k] = n * mean;
      out.information[j][k] = n * info;
      out.score_variance[j][k] = n * var;
      // drift = n·mean/√(n·info). For example, n = 400, mean = 0.01 and info = 0.04 give 4/√16 =
      // 1. Zero information gives a drift of 0.
      out.drift[j][k] = info > 0.0 ? n * mean / std::sqrt(n * info) : 0.0;
    }
  }
  return out;
}

}  // namespace gsd
