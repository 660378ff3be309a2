#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace gsd {

// Where a value of a design came from: the line of a positional design
// file it was read on, or the key of a keyed design (a TOML key, or the R
// argument that stands for it). Neither, for a refusal of the whole input.
struct InputPlace {
  long long line = 0;
  std::string key;

  static InputPlace at_line(long long line) { return {line, {}}; }
  static InputPlace at_key(std::string key) { return {0, std::move(key)}; }
  bool empty() const { return line == 0 && key.empty(); }
  bool operator==(const InputPlace&) const = default;
};

// "line 20" or "looks.times" ("" for no place).
inline std::string place_text(const InputPlace& place) {
  if (place.line > 0) return "line " + std::to_string(place.line);
  return place.key;
}

// A design that cannot be read or is refused: what was expected, and the
// place (line or key) it concerns. The message is "line 20: what" or
// "looks.times: what", made here and nowhere else, so that callers read
// the place from the error instead of from its text.
class InputError : public std::runtime_error {
 public:
  InputError(InputPlace place, const std::string& what)
      : std::runtime_error(place.empty() ? what : place_text(place) + ": " + what),
        place_(std::move(place)),
        what_(what) {}
  // A refusal of the input as a whole (its size, its TOML syntax).
  explicit InputError(const std::string& what) : InputError(InputPlace{}, what) {}

  const InputPlace& place() const { return place_; }
  // The message without its place.
  const std::string& bare_message() const { return what_; }

 private:
  InputPlace place_;
  std::string what_;
};

// A legal design that is probably not what was meant: the place and what
// is wrong there.
struct InputWarning {
  InputPlace place;
  std::string what;

  std::string text() const { return place.empty() ? what : place_text(place) + ": " + what; }
};

}  // namespace gsd
