/*
 * Fills and lists a hash table whose slot count stays a power of two, so that a mask wraps the
 * probes. set() grows it through rehash() before probing, then marks the filter that lookups test
 * first. Pairs are never removed, so a probe may stop at a free slot.
 */
#include "txf/read/txf_kerning.h"

#include <algorithm>

namespace txf_detail {

void KerningTable::set(int first, int second, int value64) {
  if (value64 == 0 || first < 0 || first > 0xFFFF || second < 0 || second > 0xFFFF)
    return;
  const auto value = static_cast<std::int16_t>(std::clamp(value64, -32768, 32767));
  if (value == 0)
    return;
  if (filter_.empty())
    filter_.assign(65536 / 64, 0);
  // At most half full, so that a probe meets a free slot soon.
  if (2 * (count_ + 1) > slots_.size())
    rehash(std::max<std::size_t>(64, 2 * slots_.size()));
  const std::uint32_t key = keyOf(first, second);
  std::size_t slot = slotOf(key);
  while (slots_[slot].value != 0 && slots_[slot].key != key)
    slot = (slot + 1) & mask_;
  if (slots_[slot].value == 0)
    ++count_;
  slots_[slot] = {key, value};
  const std::uint32_t hash = hashOf(key);
  // The top 10 bits pick one of 1024 words, the next 6 its bit; the slot count plays no part, so
  // rehash() leaves the filter alone.
  filter_[hash >> 22] |= std::uint64_t{1} << (hash >> 16 & 63);
}

void KerningTable::rehash(std::size_t slots) {
  std::vector<Entry> old(slots); // throws before anything has changed
  old.swap(slots_);
  mask_ = slots - 1;
  shift_ = 32;
  // Ends at 32 - log2(slots): 26 for 64 slots, leaving a hash's top six bits.
  for (std::size_t n = slots; n > 1; n >>= 1)
    --shift_;
  for (const Entry& entry : old) {
    if (entry.value == 0)
      continue;
    // Old keys are distinct, so only a free slot is sought.
    std::size_t slot = slotOf(entry.key);
    while (slots_[slot].value != 0)
      slot = (slot + 1) & mask_;
    slots_[slot] = entry;
  }
}

std::vector<KerningTable::Pair> KerningTable::pairs() const {
  std::vector<Pair> out;
  out.reserve(count_);
  for (const Entry& entry : slots_)
    if (entry.value != 0)
      out.push_back({static_cast<std::uint16_t>(entry.key >> 16),
                     static_cast<std::uint16_t>(entry.key & 0xFFFF), entry.value});
  std::sort(out.begin(), out.end(), [](const Pair& a, const Pair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  return out;
}

} // namespace txf_detail
