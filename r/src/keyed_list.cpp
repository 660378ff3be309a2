// Designs between R and the keyed reader: R's nested named lists become
// keyed values (design/keyed_value.h), which the keyed reader reads as it
// reads a parsed keyed file, so that R knows no key of its own; a keyed
// design comes back as nested lists in the keys' documented order.
#include "keyed_list.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/json_writer.h"

namespace {

// The message is prefixed by the dotted key path, or by "design" at the top level; for example,
// path "accrual.rate" with "missing value (NA)" gives "accrual.rate: missing value (NA)".
// Rcpp::stop throws, which is why the function can be marked noreturn.
[[noreturn]] void refuse(const std::string& path, const std::string& what) {
  Rcpp::stop((path.empty() ? std::string("design") : path) + ": " + what);
}

// An empty parent gives the key alone, so top-level keys have no leading dot.
std::string joined(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// A whole number that a 64-bit integer holds exactly is given as one; any
// other number as a real (the keyed reader takes a whole number for a
// real, never a real for a whole number).
gsd::KeyedValue number_value(double x) {
  // The bound keeps the value below 2^63, so the cast to long long is defined. For example, 1e10
  // becomes the integer 10000000000, while 2.5, Inf and NaN stay reals.
  if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 9.2e18) {
    return gsd::KeyedValue::of_integer(static_cast<long long>(x));
  }
  return gsd::KeyedValue::of_real(x);
}

// Each element of an R atomic vector becomes one keyed value, and an NA anywhere refuses the whole
// value. One element gives a scalar; zero or several elements give a list.
gsd::KeyedValue atomic_value(SEXP x, const std::string& path) {
  const R_xlen_t n = Rf_xlength(x);
  std::vector<gsd::KeyedValue> items;
  items.reserve(static_cast<std::size_t>(n));
  switch (TYPEOF(x)) {
    case LGLSXP:
      for (R_xlen_t i = 0; i < n; ++i) {
        if (LOGICAL(x)[i] == NA_LOGICAL) refuse(path, "missing value (NA)");
        items.push_back(gsd::KeyedValue::of_boolean(LOGICAL(x)[i] != 0));
      }
      break;
    case INTSXP:
      // A factor's integer codes are 1-based indices into its levels, so code 2 gives the text of
      // the second level rather than the number 2.
      if (Rf_isFactor(x)) {
        const SEXP levels = Rf_getAttrib(x, R_LevelsSymbol);
        for (R_xlen_t i = 0; i < n; ++i) {
          if (INTEGER(x)[i] == NA_INTEGER) refuse(path, "missing value (NA)");
          items.push_back(gsd::KeyedValue::of_text(CHAR(STRING_ELT(levels, INTEGER(x)[i] - 1))));
        }
        break;
      }
      for (R_xlen_t i = 0; i < n; ++i) {
        if (INTEGER(x)[i] == NA_INTEGER) refuse(path, "missing value (NA)");
        items.push_back(gsd::KeyedValue::of_integer(INTEGER(x)[i]));
      }
      break;
    case REALSXP:
      for (R_xlen_t i = 0; i < n; ++i) {
        const double v = REAL(x)[i];
        if (ISNA(v)) refuse(path, "missing value (NA)");
        items.push_back(number_value(v));
      }
      break;
    case STRSXP:
      for (R_xlen_t i = 0; i < n; ++i) {
        if (STRING_ELT(x, i) == NA_STRING) refuse(path, "missing value (NA)");
        // Texts are translated to UTF-8 whatever encoding R has marked them with.
        items.push_back(gsd::KeyedValue::of_text(Rf_translateCharUTF8(STRING_ELT(x, i))));
      }
      break;
    // Any other R type (complex, raw, a function, an environment) is refused, named by its first
    // class if it has one and otherwise by R's type name.
    default: {
      const SEXP type = Rf_getAttrib(x, R_ClassSymbol);
      const std::string name = Rf_isNull(type) ? Rf_type2char(TYPEOF(x))
                                               : CHAR(STRING_ELT(type, 0));
      refuse(path, "expected a number, a text or a list of numbers, found " + name);
    }
  }
  // A length-1 vector is returned as one value flagged may_be_list, so the reader may take it as a
  // scalar or as a list of one. A length-0 vector becomes an empty list.
  if (items.size() == 1) {
    gsd::KeyedValue single = items.front();
    single.may_be_list = true;
    return single;
  }
  gsd::KeyedValue list = gsd::KeyedValue::list();
  list.items = std::move(items);
  return list;
}

bool has_names(SEXP x) {
  const SEXP names = Rf_getAttrib(x, R_NamesSymbol);
  return !Rf_isNull(names);
}

// This declaration is needed because element_value and table_value call each other.
gsd::KeyedValue table_value(SEXP x, const std::string& path);

gsd::KeyedValue element_value(SEXP x, const std::string& path) {
  if (Rf_isFrame(x)) {
    // The rows of a data frame are tables of its columns.
    const R_xlen_t columns = Rf_xlength(x);
    const SEXP names = Rf_getAttrib(x, R_NamesSymbol);
    // The row count is taken from the first column's length; a frame with no columns gives no
    // rows.
    const R_xlen_t rows = columns > 0 ? Rf_xlength(VECTOR_ELT(x, 0)) : 0;
    std::vector<gsd::KeyedValue> cells;  // column by column
    for (R_xlen_t c = 0; c < columns; ++c) {
      const std::string key = CHAR(STRING_ELT(names, c));
      gsd::KeyedValue column = element_value(VECTOR_ELT(x, c), joined(path, key));
      // A one-row frame's columns come back as single values; wrapping each in a list of one, with
      // may_be_list cleared, lets every column be indexed uniformly as items[r].
      if (!column.is_list()) {
        column.may_be_list = false;
        gsd::KeyedValue one = gsd::KeyedValue::list();
        one.items.push_back(column);
        column = one;
      }
      cells.push_back(column);
    }
    gsd::KeyedValue list = gsd::KeyedValue::list();
    for (R_xlen_t r = 0; r < rows; ++r) {
      gsd::KeyedValue row;
      for (R_xlen_t c = 0; c < columns; ++c) {
        row.set(CHAR(STRING_ELT(names, c)), cells[static_cast<std::size_t>(c)].items[static_cast<std::size_t>(r)]);
      }
      list.items.push_back(row);
    }
    return list;
  }
  // An unnamed list becomes a keyed list whose items have may_be_list cleared, so a length-1
  // element stays a single item instead of reading as a nested list.
  if (TYPEOF(x) == VECSXP) {
    if (has_names(x)) return table_value(x, path);
    gsd::KeyedValue list = gsd::KeyedValue::list();
    for (R_xlen_t i = 0; i < Rf_xlength(x); ++i) {
      list.items.push_back(element_value(VECTOR_ELT(x, i), path));
      list.items.back().may_be_list = false;
    }
    return list;
  }
  return atomic_value(x, path);
}

gsd::KeyedValue table_value(SEXP x, const std::string& path) {
  gsd::KeyedValue table;
  const SEXP names = Rf_getAttrib(x, R_NamesSymbol);
  for (R_xlen_t i = 0; i < Rf_xlength(x); ++i) {
    const SEXP element = VECTOR_ELT(x, i);
    if (Rf_isNull(element)) continue;  // an argument left NULL is a key left out
    const std::string key = Rf_isNull(names) ? "" : CHAR(STRING_ELT(names, i));
    // Names must be non-empty and unique; a repeated name is refused at its second occurrence.
    if (key.empty() || table.contains(key)) refuse(path, "every element needs a name of its own");
    table.set(key, element_value(element, joined(path, key)));
  }
  return table;
}

// A real as the decimal it was written as: the shortest form of the
// single-precision value the design holds.
double r_real(double value) {
  // The value is rounded through the shortest decimal of its float, so a design value held as 0.1f
  // returns to R as 0.1 rather than 0.100000001490116.
  const std::string text = gsd::shortest_real(static_cast<float>(value));
  return std::strtod(text.c_str(), nullptr);
}

// INT_MIN is excluded because R uses it as NA_integer_; for example, 2147483648 does not fit and
// is given to R as a double.
bool fits_int(const gsd::KeyedValue& v) {
  return v.kind == gsd::KeyedValue::Kind::kInteger && v.integer >= -2147483647LL &&
         v.integer <= 2147483647LL;
}

// The narrowest R vector that every item fits is chosen, in the order integer, numeric, character,
// logical. An empty list becomes numeric(0). Integers mixed with reals give a numeric vector, and
// anything else gives a generic list.
SEXP list_value(const gsd::KeyedValue& list) {
  const int n = static_cast<int>(list.items.size());
  if (n == 0) return Rcpp::NumericVector(0);
  bool ints = true, numbers = true, texts = true, booleans = true, tables = true;
  for (const gsd::KeyedValue& item : list.items) {
    ints = ints && fits_int(item);
    numbers = numbers && (item.kind == gsd::KeyedValue::Kind::kInteger ||
                          item.kind == gsd::KeyedValue::Kind::kReal);
    texts = texts && item.kind == gsd::KeyedValue::Kind::kText;
    booleans = booleans && item.kind == gsd::KeyedValue::Kind::kBoolean;
    tables = tables && item.is_table();
  }
  if (ints) {
    Rcpp::IntegerVector out(n);
    for (int i = 0; i < n; ++i) out[i] = static_cast<int>(list.items[i].integer);
    return out;
  }
  if (numbers) {
    Rcpp::NumericVector out(n);
    for (int i = 0; i < n; ++i) {
      const gsd::KeyedValue& item = list.items[i];
      out[i] = item.kind == gsd::KeyedValue::Kind::kInteger ? static_cast<double>(item.integer)
                                                            : r_real(item.real);
    }
    return out;
  }
  if (texts) {
    Rcpp::CharacterVector out(n);
    for (int i = 0; i < n; ++i) out[i] = list.items[i].text;
    return out;
  }
  if (booleans) {
    Rcpp::LogicalVector out(n);
    for (int i = 0; i < n; ++i) out[i] = list.items[i].boolean;
    return out;
  }
  Rcpp::List out(n);
  for (int i = 0; i < n; ++i) out[i] = r_value(list.items[i]);
  if (!tables) return out;
  // Tables of the same scalar keys become the rows of a data frame.
  const gsd::KeyedValue& first = list.items[0];
  std::vector<std::string> keys;
  // Columns are the first table's keys. A nested table or list in the first row, a row with a
  // different key count, or a key whose kind differs from the first row's (integer 1 against real
  // 1.5, say) leaves the plain list.
  for (const auto& [key, value] : first.members) {
    if (value.is_table() || value.is_list()) return out;
    keys.push_back(key);
  }
  for (const gsd::KeyedValue& row : list.items) {
    if (row.members.size() != keys.size()) return out;
    for (const std::string& key : keys) {
      const gsd::KeyedValue* value = row.get(key);
      if (value == nullptr || value->kind != first.get(key)->kind) return out;
    }
  }
  Rcpp::List columns(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    gsd::KeyedValue column = gsd::KeyedValue::list();
    for (const gsd::KeyedValue& row : list.items) column.items.push_back(*row.get(keys[k]));
    // Each column goes through list_value, so a column of whole numbers becomes an integer vector.
    columns[k] = list_value(column);
  }
  columns.attr("names") = Rcpp::wrap(keys);
  columns.attr("class") = "data.frame";
  // c(NA, -n) is R's compact form for the automatic row names 1..n.
  columns.attr("row.names") = Rcpp::IntegerVector::create(NA_INTEGER, -n);
  return columns;
}

}  // namespace

// The top level must be a list; table_value then requires every element to carry a distinct name.
gsd::KeyedValue keyed_value_from_r(SEXP design) {
  if (TYPEOF(design) != VECSXP) refuse("", "expected a named list of keys");
  return table_value(design, "");
}

gsd::KeyedValue keyed_value_from_r(SEXP value, const std::string& key) {
  return element_value(value, key);
}

SEXP r_value(const gsd::KeyedValue& value) {
  switch (value.kind) {
    case gsd::KeyedValue::Kind::kTable: {
      Rcpp::List out(value.members.size());
      std::vector<std::string> names;
      for (std::size_t i = 0; i < value.members.size(); ++i) {
        out[static_cast<R_xlen_t>(i)] = r_value(value.members[i].second);
        names.push_back(value.members[i].first);
      }
      out.attr("names") = Rcpp::wrap(names);
      return out;
    }
    case gsd::KeyedValue::Kind::kList: return list_value(value);
    case gsd::KeyedValue::Kind::kInteger:
      // An integer outside R's int range is returned as a double, which is exact only up to 2^53.
      if (fits_int(value)) return Rcpp::wrap(static_cast<int>(value.integer));
      return Rcpp::wrap(static_cast<double>(value.integer));
    case gsd::KeyedValue::Kind::kReal: return Rcpp::wrap(r_real(value.real));
    case gsd::KeyedValue::Kind::kText: return Rcpp::wrap(value.text);
    case gsd::KeyedValue::Kind::kBoolean: return Rcpp::wrap(value.boolean);
    // Date-times are handed to R as their text.
    case gsd::KeyedValue::Kind::kDateTime: return Rcpp::wrap(value.text);
  }
  // This is reached only for a kind not listed above, and then gives R's NULL.
  return R_NilValue;
}
