#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <unordered_map>

// Renderings kept for reuse, up to a number of bytes: beyond it the least recently used go.
// The cache owns one reference to each surface it holds.
template <class Key, class Hash>
class SurfaceCache {
 public:
  struct Entry {
    cairo_surface_t* surface = nullptr;
    std::size_t bytes = 0;
    int info = 0;      // what the owner wants to know of the rendering
    int x = 0, y = 0;  // where it goes, for renderings with a place
  };

  explicit SurfaceCache(std::size_t limit) : limit_(limit) {}
  ~SurfaceCache() { clear(); }
  SurfaceCache(const SurfaceCache&) = delete;
  SurfaceCache& operator=(const SurfaceCache&) = delete;

  // The entry of a key, now the most recently used; null when there is none.
  Entry* find(const Key& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    uses_.splice(uses_.begin(), uses_, it->second.use);
    return &it->second.entry;
  }

  // Keeps a rendering (taking over one reference) and lets the oldest go beyond the limit,
  // never the one just put. A surface the cache does not own may come with bytes 0 and a
  // reference of its own.
  Entry* put(const Key& key, Entry entry) {
    if (auto it = map_.find(key); it != map_.end()) drop(it);
    uses_.push_front(key);
    bytes_ += entry.bytes;
    auto [it, made] = map_.emplace(key, Slot{entry, uses_.begin()});
    Entry* kept = &it->second.entry;
    while (bytes_ > limit_ && uses_.size() > 1) drop(map_.find(uses_.back()));
    return kept;
  }

  template <class Pred>
  void eraseIf(Pred pred) {
    for (auto it = map_.begin(); it != map_.end();) {
      auto next = std::next(it);
      if (pred(it->first)) drop(it);
      it = next;
    }
  }

  void clear() {
    for (auto& [key, slot] : map_) cairo_surface_destroy(slot.entry.surface);
    map_.clear();
    uses_.clear();
    bytes_ = 0;
  }

  // A new bound; what is kept beyond it goes at once, the oldest first.
  void setLimit(std::size_t limit) {
    limit_ = limit;
    while (bytes_ > limit_ && !uses_.empty()) drop(map_.find(uses_.back()));
  }

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return map_.size(); }
  std::size_t limit() const { return limit_; }

 private:
  struct Slot {
    Entry entry;
    typename std::list<Key>::iterator use;
  };
  using Map = std::unordered_map<Key, Slot, Hash>;

  void drop(typename Map::iterator it) {
    bytes_ -= it->second.entry.bytes;
    cairo_surface_destroy(it->second.entry.surface);
    uses_.erase(it->second.use);
    map_.erase(it);
  }

  std::size_t limit_;
  std::size_t bytes_ = 0;
  Map map_;
  std::list<Key> uses_;  // most recently used first
};

// Tells renderings worth keeping from those that come once: a key asked for again within a
// number of frames is kept from then on; one that moves every frame never is.
template <class Key, class Hash>
class RepeatFilter {
 public:
  explicit RepeatFilter(std::uint64_t frames) : frames_(frames) {}

  // Whether the key was asked for since `frames` frames before `now`; remembers this asking.
  bool again(const Key& key, std::uint64_t now) {
    auto [it, fresh] = last_.try_emplace(key, now);
    if (fresh) {
      if (last_.size() > kMaxRemembered) forgetBefore(now);
      return false;
    }
    const bool recent = now - it->second <= frames_;
    it->second = now;
    return recent;
  }
  void forget(const Key& key) { last_.erase(key); }
  template <class Pred>
  void forgetIf(Pred pred) {
    std::erase_if(last_, [&](const auto& kv) { return pred(kv.first); });
  }

 private:
  static constexpr std::size_t kMaxRemembered = 4096;
  void forgetBefore(std::uint64_t now) {
    std::erase_if(last_, [&](const auto& kv) { return now - kv.second > frames_; });
  }

  std::uint64_t frames_;
  std::unordered_map<Key, std::uint64_t, Hash> last_;
};
