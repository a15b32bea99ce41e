#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/graphics.h"

// The sprites a graphics service knows: ids from 1 that are never reused, names for the named
// ones, and the sizes and origins every service answers for. `Entry` is the service's own
// record; it must have `alive`, `name`, `w`, `h`, `originX`, `originY` and `frames`.
//
// Only the live sprites take room: a screen that makes and frees images by the hundred (the
// order editor's thumbnails, each time it opens) leaves no trace of the freed ones, however
// many ids it has used up.
template <class Entry>
class SpriteTable {
 public:
  // Adds an entry; a name already taken gets the new entry under its old id. `replaced`
  // tells which happened. 0 when the ids are used up (after some two thousand million).
  SpriteId put(Entry e, bool* replaced = nullptr) {
    e.alive = true;
    if (!e.name.empty())
      if (auto it = names_.find(e.name); it != names_.end()) {
        entries_.insert_or_assign(it->second, std::move(e));
        if (replaced) *replaced = true;
        return it->second;
      }
    if (replaced) *replaced = false;
    if (nextId_ == std::numeric_limits<SpriteId>::max()) return 0;
    const SpriteId id = nextId_++;
    std::string name = e.name;
    entries_.emplace(id, std::move(e));
    if (!name.empty()) names_[std::move(name)] = id;
    return id;
  }

  Entry* find(SpriteId s) {
    auto it = entries_.find(s);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const Entry* find(SpriteId s) const { return const_cast<SpriteTable*>(this)->find(s); }

  // 0 when no sprite has that name.
  SpriteId byName(std::string_view name) const {
    auto it = names_.find(std::string(name));
    return it == names_.end() ? 0 : it->second;
  }

  // The entry goes (its id stays unused) and its name is free again.
  void erase(SpriteId s) {
    auto it = entries_.find(s);
    if (it == entries_.end()) return;
    if (auto n = names_.find(it->second.name); n != names_.end() && n->second == s) names_.erase(n);
    entries_.erase(it);
  }

  int frames(SpriteId s) const { return find(s) ? find(s)->frames : 0; }
  double width(SpriteId s) const { return find(s) ? find(s)->w : 0; }
  double height(SpriteId s) const { return find(s) ? find(s)->h : 0; }
  double originX(SpriteId s) const { return find(s) ? find(s)->originX : 0; }
  double originY(SpriteId s) const { return find(s) ? find(s)->originY : 0; }

  // Every live entry, in no particular order.
  template <class Fn>
  void forEach(Fn&& fn) {
    for (auto& [id, e] : entries_) fn(e);
  }
  // How many sprites are live.
  std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<SpriteId, Entry> entries_;
  std::unordered_map<std::string, SpriteId> names_;
  SpriteId nextId_ = 1;
};
