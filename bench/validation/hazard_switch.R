# Validation of the hazard-switch crossover against an independent
# simulation written with R's survival package, side by side in one run:
# 400 subjects (1:1) entering uniformly over 12 months, exponential control
# survival with median 12, hazard ratio 0.7, 20 % of the control subjects
# alive at month 12 after entry switch to the treatment's hazard there
# (drop-in), one two-sided log-rank test at month 36 at alpha 0.05.
# gsdsim runs the same design under both crossover models and without
# crossover. Usage: Rscript hazard_switch.R path/to/gsdsim [trials]
suppressMessages(library(survival))
args <- commandArgs(trailingOnly = TRUE)
program <- normalizePath(args[1])
trials <- if (length(args) > 1) as.integer(args[2]) else 10000L
n <- 400
lambda_c <- log(2) / 12
lambda_t <- 0.7 * lambda_c

set.seed(20261213)
reject <- logical(trials)
for (i in seq_len(trials)) {
  group <- rep(0:1, each = n / 2)
  entry <- runif(n, 0, 12)
  time <- ifelse(group == 1, rexp(n, lambda_t), rexp(n, lambda_c))
  switched <- group == 0 & time > 12 & runif(n) < 0.2
  # From month 12 on the treatment's hazard: an exponential residual.
  time[switched] <- 12 + rexp(sum(switched), lambda_t)
  follow <- 36 - entry
  status <- as.integer(time <= follow)
  observed <- pmin(time, follow)
  test <- survdiff(Surv(observed, status) ~ group)
  reject[i] <- test$chisq >= qchisq(0.95, 1)
}
r_power <- mean(reject)
r_sd <- sqrt(r_power * (1 - r_power) / trials)

gsdsim_power <- function(crossover) {
  dir <- tempfile("switch")
  dir.create(dir)
  owd <- setwd(dir)
  on.exit(setwd(owd))
  writeLines(paste0('report = "switch.rpt"\nseed = 20261213\ntrials = 20000\nalpha = 0.05\nsides = 2\n\n',
                    '[looks]\ntimes = [36.0]\n\n[boundary]\nmethod = "critical-values"\n',
                    'critical_values = [1.959964]\n\n[control]\nmedian = 12.0\n\n',
                    '[treatment]\nhazard_ratio = 0.7\n\n[accrual]\nperiod = 12.0\nsubjects = 400\n',
                    crossover), "design.toml")
  system2(program, c("--threads", "2", "--json", "run.json", "design.toml"), stdout = FALSE)
  json <- paste(readLines("run.json"), collapse = "\n")
  number <- function(key) {
    as.numeric(sub(".*: *", "", regmatches(json, regexpr(paste0('"', key, '": *[-0-9.eE+]+'), json))))
  }
  c(number("power")[1], number("sd")[1])
}
none <- gsdsim_power("")
switch <- gsdsim_power('\n[crossover]\nmodel = "hazard-switch"\ndrop_in = { times = [12.0], probabilities = [0.2] }\n')
quantile <- gsdsim_power('\n[crossover]\nmodel = "same-quantile"\ndrop_in = { times = [12.0], probabilities = [0.2] }\n')
combined <- sqrt(switch[2]^2 + r_sd^2)
cat("| model | power (SE) |\n|---|---|\n")
cat(sprintf("| gsdsim, no crossover | %.4f (%.4f) |\n", none[1], none[2]))
cat(sprintf("| gsdsim, hazard switch | %.4f (%.4f) |\n", switch[1], switch[2]))
cat(sprintf("| R survival::survdiff simulation, hazard switch (%d trials) | %.4f (%.4f) |\n", trials, r_power, r_sd))
cat(sprintf("| gsdsim, same quantile | %.4f (%.4f) |\n", quantile[1], quantile[2]))
cat(sprintf("\nhazard switch, gsdsim - R: %+.4f = %+.2f combined SE\n", switch[1] - r_power,
            (switch[1] - r_power) / combined))
