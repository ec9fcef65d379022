#pragma once
// Named flags: a set of the values of one enum whose values are bits, so
// that a call says which of its options it wants (`ListChildren(
// Listing::kAnalyseWhenNeeded | Listing::kLinksAsTargets)`) rather than a
// run of true and false. A flag enum is declared one with IsFlagEnum, which
// gives it operator|.
#include <cstdint>
#include <type_traits>

template <class Flag>
struct IsFlagEnum : std::false_type {};

template <class Flag>
class Flags {
 public:
  constexpr Flags() = default;
  constexpr Flags(Flag flag) : bits_(static_cast<uint32_t>(flag)) {}  // a flag is a set of one

  constexpr Flags operator|(Flags other) const { return Flags(bits_ | other.bits_, 0); }
  constexpr bool Has(Flag flag) const { return (bits_ & static_cast<uint32_t>(flag)) != 0; }
  // The set with `flag` on or off.
  constexpr Flags With(Flag flag, bool on) const {
    const uint32_t bit = static_cast<uint32_t>(flag);
    return Flags(on ? bits_ | bit : bits_ & ~bit, 0);
  }

 private:
  constexpr Flags(uint32_t bits, int) : bits_(bits) {}
  uint32_t bits_ = 0;
};

template <class Flag, class = std::enable_if_t<IsFlagEnum<Flag>::value>>
constexpr Flags<Flag> operator|(Flag a, Flag b) {
  return Flags<Flag>(a) | b;
}
