#pragma once

#include <Rcpp.h>

#include <string>

#include "design/keyed_value.h"

// R's named list of keys as the keyed values the keyed reader reads: a
// named list is a table, a data frame or an unnamed list of named lists a
// list of tables, a whole number a whole number (so that trials = 1e10 is
// the number it is, for the reader to refuse by its range), a vector of
// length 1 a value that may stand for a list of one. A value R cannot give
// as a keyed value (NA, a function, ...) is an R error naming its key.
gsd::KeyedValue keyed_value_from_r(SEXP design);

// One R value as a keyed value, `key` naming it in errors.
gsd::KeyedValue keyed_value_from_r(SEXP value, const std::string& key);

// Keyed values as R values: tables as named lists, lists of numbers, texts
// or booleans as vectors, lists of tables with the same scalar keys as data
// frames, reals as the shortest decimal of their single-precision value.
SEXP r_value(const gsd::KeyedValue& value);
