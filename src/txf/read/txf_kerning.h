// A font's kerning pairs: how much the pen moves further (or back) between two
// given codes, kept in an open-addressing hash table with a bit per code that
// begins a pair, so that a pair that is not there (most of them) costs one bit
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
    if (count_ == 0 || !begins(first) || second < 0 || second > 0xFFFF)
      return 0;
    const std::uint32_t key = keyOf(first, second);
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask_) {
      const Entry& entry = slots_[slot];
      if (entry.value == 0)
        return 0;
      if (entry.key == key)
        return entry.value;
    }
  }

  // The adjustment rounded to whole texels (halves away from zero), as layout
  // applies it, so that glyphs stay on whole texels.
  int texels(int first, int second) const {
    const int value = value64(first, second);
    return value >= 0 ? (value + 32) / 64 : -((-value + 32) / 64);
  }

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

private:
  struct Entry {
    std::uint32_t key = 0;
    std::int16_t value = 0; // 0: the slot is free
  };

  static std::uint32_t keyOf(int first, int second) {
    return static_cast<std::uint32_t>(first) << 16 | static_cast<std::uint32_t>(second);
  }
  std::size_t slotOf(std::uint32_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B1u) >> shift_) & mask_;
  }
  bool begins(int first) const {
    return first >= 0 && first <= 0xFFFF &&
           (firsts_[static_cast<std::size_t>(first) >> 6] >> (first & 63) & 1) != 0;
  }
  void rehash(std::size_t slots);

  std::vector<Entry> slots_;
  std::vector<std::uint64_t> firsts_; // a bit per code that begins a pair
  std::size_t mask_ = 0;
  unsigned shift_ = 32;
  std::size_t count_ = 0;
};

} // namespace txf_detail
