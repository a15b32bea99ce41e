#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace figuregen {

// A small generator of our own, so the content comes out the same on every machine and
// library version (the standard distributions are not portable).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  // A stream of its own for a named thing, so adding one figure does not reshuffle the rest.
  static Rng forKey(uint64_t seed, std::string_view key, uint64_t salt = 0) {
    uint64_t h = 1469598103934665603ull ^ seed;
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h ^= salt * 0x9e3779b97f4a7c15ull;
    Rng rng(h);
    rng.next();
    return rng;
  }

  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

  // 0 to n - 1; n must be at least 1.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  bool chance(double p) { return unit() < p; }

  template <class T>
  void shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[static_cast<size_t>(below(static_cast<int>(i)))]);
  }

 private:
  uint64_t state_;
};

}  // namespace figuregen
