#pragma once
// A set of non-zero 64-bit pair keys with open addressing: the contact scan
// rebuilds one every fixed step for hundreds of touching pairs, and a
// node-based set spent more time allocating than Bullet spent on a sleeping
// heap.
#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class PairSet {
 public:
  // Empties the set and sizes it for about `expected` keys.
  void Reset(size_t expected) {
    size_t cap = 64;
    while (cap < expected * 2) cap <<= 1;
    slots_.assign(cap, 0);
    count_ = 0;
  }
  bool Contains(uint64_t key) const {
    if (slots_.empty()) return false;
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == key) return true;
      if (slots_[i] == 0) return false;
    }
  }
  void Insert(uint64_t key) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == key) return;
      if (slots_[i] == 0) {
        slots_[i] = key;
        ++count_;
        return;
      }
    }
  }
  size_t size() const { return count_; }
  void clear() { slots_.clear(), count_ = 0; }
  void swap(PairSet &o) noexcept {
    slots_.swap(o.slots_);
    std::swap(count_, o.count_);
  }

 private:
  size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1); }
  void Grow() {
    std::vector<uint64_t> old;
    old.swap(slots_);
    Reset(old.size());
    for (uint64_t k : old)
      if (k) Insert(k);
  }
  std::vector<uint64_t> slots_;
  size_t count_ = 0;
};

}  // namespace engine::physics_detail
