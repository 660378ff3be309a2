#include "model/at_risk_weight.h"

#include <cmath>

#include "model/survival_curve.h"

namespace gsd {
namespace {

constexpr float kNoneAtRisk = 0.00001f;

}  // namespace

float at_risk_weight(const Design& design, float t, float rho, float tau) {
  const float gc = survival_at(design.control_censoring, t);
  const float gt = survival_at(design.treatment_censoring, t);
  const float sum = static_cast<float>(static_cast<double>(gc) + static_cast<double>(gt));
  if (sum < kNoneAtRisk) return 0.0f;
  const double s = survival_at(design.baseline_curve, t);
  const double ratio = design.keyed.allocation_ratio;
  if (ratio != 1.0) {
    // Shares pc, pt of the subjects: the at-risk sets are pc S gc and pt S
    // gt, and the null variance per event is their product over their sum,
    // 2 pc pt gc gt / (pc gc + pt gt) in the units of the 1:1 case.
    const double pc = 1.0 / (1.0 + ratio);
    const double pt = ratio / (1.0 + ratio);
    const double mixed = pc * static_cast<double>(gc) + pt * static_cast<double>(gt);
    return static_cast<float>(std::pow(s, 2.0 * rho) * std::pow(1.0 - s, 2.0 * tau) * 2.0 * pc *
                              pt * static_cast<double>(gc) * static_cast<double>(gt) / mixed);
  }
  return static_cast<float>(std::pow(s, 2.0 * rho) * std::pow(1.0 - s, 2.0 * tau) *
                            static_cast<double>(gc) * static_cast<double>(gt) /
                            static_cast<double>(sum));
}

}  // namespace gsd
