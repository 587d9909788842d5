// A font's kerning pairs: how much the pen moves further (or back) between two
// given codes, kept in an open-addressing hash table, with a bit per hash of a
// pair in 64 Kbit beside it (a filter of one hash: set for every pair there
// is, and for about one in 300 of the rest with a few hundred pairs), so that a
// pair that is not there, most of them, costs one multiplication and one bit
// test. Private to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace txf_detail {

class KerningTable {
public:
  // The pair's adjustment in 1/64 texels; 0 for a pair that has none.
  int value64(int first, int second) const {
    if (count_ == 0 || first < 0 || first > 0xFFFF || second < 0 || second > 0xFFFF)
      return 0;
    return pairValue(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second));
  }

  // The adjustment rounded to whole texels (halves away from zero), as layout
  // applies it, so that glyphs stay on whole texels.
  int texels(int first, int second) const { return rounded(value64(first, second)); }

  // The same for two glyph records' codes, in a table that is not empty: what
  // a layout asks for every pair of glyphs it places.
  int glyphTexels(std::uint16_t first, std::uint16_t second) const {
    return rounded(pairValue(first, second));
  }

private:
  static int rounded(int value) { return value >= 0 ? (value + 32) / 64 : -((-value + 32) / 64); }

  int pairValue(std::uint16_t first, std::uint16_t second) const {
    const std::uint32_t key = keyOf(first, second);
    const std::uint32_t hash = hashOf(key);
    if ((filter_[hash >> 22] >> (hash >> 16 & 63) & 1) == 0)
      return 0;
    for (std::size_t slot = (hash >> shift_) & mask_;; slot = (slot + 1) & mask_) {
      const Entry& entry = slots_[slot];
      if (entry.value == 0)
        return 0;
      if (entry.key == key)
        return entry.value;
    }
  }

public:
  // Sets the pair's adjustment (codes 0 to 0xFFFF, a value of 1/64 texels in
  // 16 bits); 0 removes nothing and adds nothing. May throw std::bad_alloc,
  // leaving the table as it was.
  void set(int first, int second, int value64);

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // Every pair, in ascending order of (first, second).
  struct Pair {
    std::uint16_t first, second;
    std::int16_t value64;
  };
  std::vector<Pair> pairs() const;

  // Calls visit(first, second) for every pair, in no particular order.
  template <typename Visit>
  void forEachPair(Visit visit) const {
    for (const Entry& entry : slots_)
      if (entry.value != 0)
        visit(static_cast<int>(entry.key >> 16), static_cast<int>(entry.key & 0xFFFF));
  }

private:
  struct Entry {
    std::uint32_t key = 0;
    std::int16_t value = 0; // 0: the slot is free
  };

  static std::uint32_t keyOf(int first, int second) {
    return static_cast<std::uint32_t>(first) << 16 | static_cast<std::uint32_t>(second);
  }
  // Fibonacci hashing: the top bits are the well-mixed ones, the slot's and
  // the filter's.
  static std::uint32_t hashOf(std::uint32_t key) { return key * 0x9E3779B1u; }
  std::size_t slotOf(std::uint32_t key) const {
    return static_cast<std::size_t>(hashOf(key) >> shift_) & mask_;
  }
  void rehash(std::size_t slots);

  std::vector<Entry> slots_;
  std::vector<std::uint64_t> filter_; // the bit of every pair's hash
  std::size_t mask_ = 0;
  unsigned shift_ = 32;
  std::size_t count_ = 0;
};

} // namespace txf_detail
