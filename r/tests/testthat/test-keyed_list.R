# Named arguments reach the keyed reader as the values they are: the reader,
# not R, knows the keys, and its messages name the argument.

base_keys <- list(report = "r.rpt", looks = list(times = c(12, 24)),
                  control = list(median = 12), treatment = list(hazard_ratio = 0.7),
                  accrual = list(period = 12, subjects = 200))

design_of <- function(...) {
  keys <- base_keys
  given <- list(...)
  keys[names(given)] <- given
  do.call(gsd_design, keys)
}

test_that("whole numbers, reals, texts and vectors of one are read as the keyed file has them", {
  d <- design_of(trials = 1000, alpha = 0.05, seed = -5L,
                 boundary = list(critical_values = c(2.5, 2), b = 3,
                                 method = "critical-values"))
  expect_identical(d$trials, 1000L)
  expect_identical(d$alpha, 0.05)
  expect_identical(d$seed, -5L)
  expect_identical(d$boundary$b, 3)    # a whole number given for a real stays that real
  expect_identical(d$boundary$critical_values, c(2.5, 2))
  one <- design_of(looks = list(times = 24))
  expect_identical(one$looks$times, 24)  # a vector of one is a list of one
})

test_that("reals come back as the shortest decimal of the single-precision value held", {
  d <- design_of(control = list(times = c(0.1, 1 / 3, 0.7, 18), survival = c(0.9, 0.8, 0.7, 0.5)),
                 treatment = list(hazard_ratio = 0.7))
  expect_identical(d$control$times, c(0.1, 0.33333334, 0.7, 18))
})

test_that("statistics as a data frame or as a list of lists are the same tables", {
  frame <- design_of(statistics = data.frame(rho = c(0, 1), tau = c(0, 0.5)))
  rows <- design_of(statistics = list(list(rho = 0, tau = 0), list(rho = 1, tau = 0.5)))
  expect_identical(frame, rows)
  expect_identical(frame$statistics, data.frame(rho = c(0, 1), tau = c(0, 0.5)))
})

test_that("values out of the reader's reach give its messages, naming the argument", {
  cases <- list(
    list(list(trials = 1e10), "^trials: 10000000000 is given, but"),
    list(list(trials = 10.5), "^trials: expected a whole number, found a real number"),
    list(list(alpha = c(0.05, 0.1)), "^alpha: expected a number, found a list"),
    list(list(accrual = list(period = NA)), "^accrual.period: missing value"),
    list(list(looks = list(times = c(12, NA))), "^looks.times: missing value"),
    list(list(control = list(median = sum)), "^control.median: expected a number"),
    list(list(crossover = list(drop_in = list(times = 1i))), "^crossover.drop_in.times: "),
    list(list(accrual = list(18, 600)), "^accrual: expected a table, found a list"),
    list(list(accrual = list(period = 18, 600)), "^accrual: every element needs a name"),
    list(list(looks = list(tims = 12)), "^looks.tims: unknown key \\(did you mean looks.times\\?\\)"))
  for (case in cases) {
    expect_error(do.call(design_of, case[[1]]), case[[2]], class = "gsd_error")
  }
})
