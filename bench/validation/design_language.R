# Validation of the keyed design items (allocation, piecewise accrual, loss
# to follow-up by a probability) against R's rpact, side by side in one run:
# for each design the simulated power of gsdsim and of rpact's
# getSimulationSurvival (20,000 trials each), the analytic power of gsdsim
# (--analytic) and of rpact's getPowerSurvival, at the same critical values
# (rpact's O'Brien-Fleming-type spending at 1/3, 2/3 and 1 of the events,
# given to gsdsim as critical values), event-driven looks, the log-rank
# statistic. Usage: Rscript design_language.R path/to/gsdsim [trials]
suppressMessages(library(rpact))
args <- commandArgs(trailingOnly = TRUE)
program <- normalizePath(args[1])
trials <- if (length(args) > 1) as.integer(args[2]) else 20000L

design <- getDesignGroupSequential(kMax = 3, alpha = 0.025, sided = 1, typeOfDesign = "asOF",
                                   informationRates = c(1, 2, 3) / 3)
bounds <- design$criticalValues
events <- c(100, 200, 300)
lambda2 <- log(2) / 12

designs <- list(
  list(name = "2:1 allocation, uniform accrual",
       keys = "[allocation]\nratio = 2.0\n\n[accrual]\nperiod = 15.0\nsubjects = 450\n",
       allocation = 2, accrualTime = c(0, 15), accrualIntensity = 30),
  list(name = "1:1, ramp-up accrual 10/20/40 per month",
       keys = "[accrual]\ndurations = [3.0, 3.0, inf]\nrates = [10.0, 20.0, 40.0]\nsubjects = 450\n",
       allocation = 1, accrualTime = c(0, 3, 6), accrualIntensity = c(10, 20, 40)))

keyed_text <- function(d) {
  paste0('report = "valid.rpt"\nseed = 20261213\ntrials = ', trials,
         '\nalpha = 0.025\nsides = 1\n\n[looks]\nevents = [', paste(events, collapse = ", "),
         ']\nmax_time = 100.0\n\n[boundary]\nmethod = "critical-values"\ncritical_values = [',
         paste(sprintf("%.6f", bounds), collapse = ", "),
         ']\n\n[control]\nmedian = 12.0\n\n[treatment]\nhazard_ratio = 0.7\n\n', d$keys,
         '\n[censoring.control]\ndropout = [0.05, 12.0]\n\n[censoring.treatment]\ndropout = [0.05, 12.0]\n')
}

json_number <- function(text, key) {
  m <- regmatches(text, regexpr(paste0('"', key, '": *[-0-9.eE+]+'), text))
  as.numeric(sub('.*: *', '', m))
}

rows <- list()
for (d in designs) {
  dir <- tempfile("valid")
  dir.create(dir)
  path <- file.path(dir, "design.toml")
  writeLines(keyed_text(d), path, sep = "")
  owd <- setwd(dir)
  t0 <- proc.time()[["elapsed"]]
  system2(program, c("--threads", "2", "--json", "run.json", "design.toml"), stdout = FALSE)
  gsd_seconds <- proc.time()[["elapsed"]] - t0
  run <- paste(readLines("run.json"), collapse = "\n")
  system2(program, c("--analytic", "--json", "analytic.json", "design.toml"), stdout = FALSE)
  analytic <- paste(readLines("analytic.json"), collapse = "\n")
  setwd(owd)
  gsd_power <- json_number(run, "power")[1]
  gsd_sd <- json_number(run, "sd")[1]
  gsd_analytic <- json_number(sub('^.*"analytic"', "", analytic), "power")[1]

  t0 <- proc.time()[["elapsed"]]
  sim <- getSimulationSurvival(design, lambda2 = lambda2, hazardRatio = 0.7,
                               allocation1 = d$allocation, allocation2 = 1,
                               accrualTime = d$accrualTime, accrualIntensity = d$accrualIntensity,
                               maxNumberOfSubjects = 450, plannedEvents = events,
                               dropoutRate1 = 0.05, dropoutRate2 = 0.05, dropoutTime = 12,
                               directionUpper = FALSE, maxNumberOfIterations = trials,
                               seed = 20261213)
  rpact_seconds <- proc.time()[["elapsed"]] - t0
  rpact_power <- sim$overallReject
  rpact_sd <- sqrt(rpact_power * (1 - rpact_power) / trials)
  power <- getPowerSurvival(design, lambda2 = lambda2, hazardRatio = 0.7,
                            allocationRatioPlanned = d$allocation,
                            accrualTime = d$accrualTime, accrualIntensity = d$accrualIntensity,
                            maxNumberOfSubjects = 450, maxNumberOfEvents = 300,
                            dropoutRate1 = 0.05, dropoutRate2 = 0.05, dropoutTime = 12,
                            directionUpper = FALSE)
  combined <- sqrt(gsd_sd^2 + rpact_sd^2)
  rows[[length(rows) + 1]] <- data.frame(
    design = d$name, gsdsim = sprintf("%.4f (%.4f)", gsd_power, gsd_sd),
    rpact_simulation = sprintf("%.4f (%.4f)", rpact_power, rpact_sd),
    difference_in_combined_SE = sprintf("%+.2f", (gsd_power - rpact_power) / combined),
    gsdsim_analytic = sprintf("%.4f", gsd_analytic),
    rpact_getPowerSurvival = sprintf("%.4f", power$overallReject),
    analytic_difference = sprintf("%+.4f", gsd_analytic - power$overallReject),
    seconds = sprintf("%.1f / %.1f", gsd_seconds, rpact_seconds))
}
table <- do.call(rbind, rows)
cat("| design | gsdsim power (SE) | rpact simulation (SE) | difference / combined SE | gsdsim analytic | rpact getPowerSurvival | analytic difference | seconds gsdsim / rpact |\n")
cat("|---|---|---|---|---|---|---|---|\n")
for (i in seq_len(nrow(table))) cat("|", paste(unlist(table[i, ]), collapse = " | "), "|\n")
