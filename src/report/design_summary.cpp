/*
 * Writes the plain-text summary of a design to the report, one fixed-width line at a time. Each
 * line is built in a Line buffer with put_text, put_int, put_fixed and put_blanks and then passed
 * to write_line. write_design_summary writes the items in a fixed order: looks, statistics,
 * accrual, error and sides, survival curves, censoring, drop-in and drop-out, then the use
 * function. It calls the local helpers for layouts that repeat, and adds keyed-only items only
 * where a design sets them. write_seed_line writes the seed on a line of its own.
 */
#include "report/design_summary.h"

#include "design/method.h"
#include "model/accrual_entry.h"
#include "model/generate_trial.h"
#include "text/edit_output.h"

namespace gsd {

namespace {

// Writes one text as a whole line through a fresh buffer.
void text_line(std::FILE* report, std::string_view text) {
  Line line;
  put_text(line, text);
  write_line(report, line);
}

// The pairs (a(k), b(k)), k = first..last, one per line: the first line opens
// with two blanks, every further line with one.
void write_point_list(std::FILE* report, const float* a, const float* b, int first, int last) {
  // Both ends are inclusive, so first = 1 and last = 3 write three lines. a goes in width 8 and b
  // in width 7, each with 3 decimals.
  for (int k = first; k <= last; ++k) {
    Line line;
    put_blanks(line, k == first ? 2 : 1);
    put_text(line, "(");
    put_fixed(line, a[k], 8, 3);
    put_blanks(line, 1);
    put_fixed(line, b[k], 7, 3);
    put_text(line, ")");
    write_line(report, line);
  }
}

void write_curve(std::FILE* report, const SurvivalCurve& curve) {
  // Curve points run from index 0 to curve.n inclusive, so a curve with n = 4 prints five pairs.
  write_point_list(report, curve.x, curve.S, 0, curve.n);
}

// "<heading> v(1) v(2) ...": each value as one blank and F8.2.
void write_statistic_parameters(std::FILE* report, std::string_view heading, const float* values,
                                int count) {
  Line line;
  put_text(line, heading);
  // The values are read from index 1 to count, so the arrays are used 1-based here; a count of 0
  // leaves only the heading.
  for (int j = 1; j <= count; ++j) {
    put_blanks(line, 1);
    put_fixed(line, values[j], 8, 2);
  }
  write_line(report, line);
}

// Event-driven looks: the targets, and what the times of the line before
// them are.
void write_event_targets(std::FILE* report, const Design& d) {
  Line line;
  put_text(line, "Event targets of the looks (both groups) =");
  for (int i = 1; i <= d.look_count; ++i) {
    // Twelve targets of width 6 fill the first line, and the rest go on a second line. A design
    // with 15 looks writes 12 targets and then 3.
    if (i == 13) {
      write_line(report, line);
      line.length = 0;
    }
    put_int(line, d.keyed.look_events[i], 6);
  }
  write_line(report, line);
  text_line(report, "The times above are the expected calendar times of the targets under");
  // The buffer still holds the targets, so its length goes back to 0 before the max_time text is
  // built in it.
  line.length = 0;
  put_text(line, "the alternative; a look whose target is not reached by max_time =");
  put_fixed(line, d.keyed.max_time, 8, 2);
  write_line(report, line);
  text_line(report, "happens then.");
}

// The accrual and allocation items of keyed designs, on lines of their own
// and only where a design gives them.
void write_keyed_accrual(std::FILE* report, const Design& d) {
  const KeyedItems& k = d.keyed;
  // Pieces are listed only when there are two or more; with a single piece, only the accrual
  // period and rate line describes accrual.
  if (k.accrual_piece_count > 1) {
    text_line(report, "Accrual in pieces (end of the piece, subjects per time unit):");
    for (int i = 1; i <= k.accrual_piece_count; ++i) {
      Line line;
      put_text(line, " (");
      put_fixed(line, k.accrual_ends[i], 9, 2);
      put_blanks(line, 1);
      put_fixed(line, k.accrual_rates[i], 10, 2);
      put_text(line, ")");
      write_line(report, line);
    }
  }
  // A ratio of exactly 1 writes nothing. Otherwise the split uses control_count for control and
  // the remainder for treatment, so 300 subjects with 100 control are written as 100 and 200.
  if (k.allocation_ratio != 1.0f) {
    const int n = subject_count(d);
    const int control = control_count(d, n);
    Line line;
    put_text(line, "Allocation ratio (treatment per control) = ");
    put_fixed(line, k.allocation_ratio, 8, 4);
    write_line(report, line);
    line.length = 0;
    put_text(line, "Subjects per trial, control and treatment = ");
    put_int(line, control, 8);
    put_int(line, n - control, 8);
    write_line(report, line);
  }
}

}  // namespace

void write_seed_line(std::FILE* report, const Design& design) {
  Line line;
  put_text(line, "The seed = ");
  // The seed goes in a field 10 characters wide.
  put_int(line, design.seed, 10);
  write_line(report, line);
}

void write_design_summary(std::FILE* report, const Design& d) {
  Line line;
  put_text(line, "Number of interim analyses = ");
  put_int(line, d.look_count, 2);
  write_line(report, line);

  // Twelve look times fit the first line; the rest continue on a second.
  line.length = 0;
  put_text(line, "Times of the interim analysis = ");
  for (int i = 1; i <= d.look_count; ++i) {
    if (i == 13) {
      write_line(report, line);
      line.length = 0;
    }
    // Each look time is written as one blank followed by width 5 with 2 decimals.
    put_blanks(line, 1);
    put_fixed(line, d.look_times[i], 5, 2);
  }
  write_line(report, line);
  // Under event-driven looks the times just written are expected times, so the targets and
  // max_time follow to say so.
  if (uses_event_looks(d)) write_event_targets(report, d);

  // rho and tau each hold stat_count values from index 1, one column per statistic.
  write_statistic_parameters(report, "The rho(s) of the statistic(s)  = ", d.rho, d.stat_count);
  write_statistic_parameters(report, "The tau(s) of the statistic(s) = ", d.tau, d.stat_count);

  line.length = 0;
  put_text(line, "Accrual period and accrual rate =  ");
  put_fixed(line, d.accrual_period, 7, 2);
  put_blanks(line, 1);
  put_fixed(line, d.accrual_rate, 7, 2);
  write_line(report, line);

  // Comes right after the plain accrual line, and writes nothing for a design with one piece and a
  // ratio of 1.
  write_keyed_accrual(report, d);

  line.length = 0;
  put_text(line, "Type-I error is ");
  put_fixed(line, d.alpha, 5, 3);
  put_text(line, " and ");
  put_int(line, d.sides, 1);
  put_text(line, " sided test has been specified.");
  write_line(report, line);

  write_list_text(report, "(x,S(x)) of the baseline survival function are:");
  write_curve(report, d.baseline_curve);

  if (uses_hazard_ratios(d)) {
    write_list_text(report, "The alternative survival distribution is specified");
    write_list_text(report, "by the hazard ratio to the baseline survival:");
    // Interval k runs from cut point k-1 to cut point k, and the first starts at the baseline
    // curve's first x. With x[0] = 0 and cut points 2 and 5, the lines are (0, 2) and (2, 5).
    for (int k = 1; k <= d.interval_count; ++k) {
      line.length = 0;
      put_text(line, " hazard ratio in (");
      put_fixed(line, k == 1 ? d.baseline_curve.x[0] : d.hazard_cutpoints[k - 1], 7, 2);
      put_blanks(line, 1);
      put_fixed(line, d.hazard_cutpoints[k], 7, 2);
      put_text(line, ") is ");
      put_fixed(line, d.hazard_ratios[k], 8, 4);
      write_line(report, line);
    }
  } else {
    write_list_text(report, "(x,S(x)) of the alternative survival function are:");
    write_curve(report, d.alternative_curve);
  }

  text_line(report, " Censoring survival function for the control group are:");
  write_curve(report, d.control_censoring);
  text_line(report, " Censoring survival function for the treatment group are:");
  write_curve(report, d.treatment_censoring);
  for (int g = 0; g < 2; ++g) {
    // A loss line is written only for a group whose rate is above 0; the negated test also skips a
    // NaN rate.
    if (!(d.keyed.loss_rate[g] > 0.0f)) continue;
    Line loss;
    put_text(loss, g == 0 ? "Loss to follow-up, control group: exponential, hazard "
                          : "Loss to follow-up, treatment group: exponential, hazard ");
    put_fixed(loss, d.keyed.loss_rate[g], 9, 6);
    write_line(report, loss);
  }

  write_list_text(report, "The drop-in rate(s) are:");
  // The drop lists start at index 1, unlike the curves, which start at 0. A count of 0 writes the
  // heading and no pairs.
  write_point_list(report, d.drop_in_times, d.drop_in_probs, 1, d.drop_in_count);
  write_list_text(report, "The drop-out rate(s) are:");
  write_point_list(report, d.drop_out_times, d.drop_out_probs, 1, d.drop_out_count);
  if (d.keyed.crossover_model == CrossoverModel::kHazardSwitch) {
    text_line(report, "Crossover model: hazard switch (from the crossover time on, the other");
    text_line(report, "group's hazard).");
  }

  // Only use-function designs get this closing line; the other methods end with the drop lists and
  // the crossover line.
  if (has_method(d, Method::kUseFunction)) {
    switch (use_function_of(d)) {
      case UseFunction::kObrienFleming:
        write_list_text(report, "The OBrien & Fleming use function is specified.");
        break;
      case UseFunction::kPocock:
        write_list_text(report, "The Pocock use function is specifieisd.");
        break;
      case UseFunction::kLinear:
        write_list_text(report, "The linear use function is specified.");
        break;
      case UseFunction::kSiegmund:
        // The Siegmund message takes two lines; the second is opened by start_list_line and also
        // carries b.
        write_list_text(report, "The Siegmund (Haybittle-type) use function is");
        line.length = 0;
        start_list_line(line);
        put_text(line, "specified. The b used is:");
        put_list_real(line, d.b);
        write_line(report, line);
        break;
    }
  }
}

}  // namespace gsd
