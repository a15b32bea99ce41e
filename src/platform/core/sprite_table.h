#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/graphics.h"

// The sprites a graphics service knows: ids from 1 that are never reused, names for the named
// ones, and the sizes and origins every service answers for. `Entry` is the service's own
// record; it must have `alive`, `name`, `w`, `h`, `originX`, `originY` and `frames`.
template <class Entry>
class SpriteTable {
 public:
  // Adds an entry; a name already taken gets the new entry under its old id. `replaced`
  // tells which happened.
  SpriteId put(Entry e, bool* replaced = nullptr) {
    e.alive = true;
    if (!e.name.empty())
      if (auto it = names_.find(e.name); it != names_.end()) {
        entries_[it->second - 1] = std::move(e);
        if (replaced) *replaced = true;
        return it->second;
      }
    if (replaced) *replaced = false;
    std::string name = e.name;
    entries_.push_back(std::move(e));
    const SpriteId id = static_cast<SpriteId>(entries_.size());
    if (!name.empty()) names_[std::move(name)] = id;
    return id;
  }

  Entry* find(SpriteId s) {
    if (s < 1 || s > static_cast<int>(entries_.size()) || !entries_[s - 1].alive) return nullptr;
    return &entries_[s - 1];
  }
  const Entry* find(SpriteId s) const { return const_cast<SpriteTable*>(this)->find(s); }

  // 0 when no sprite has that name.
  SpriteId byName(std::string_view name) const {
    auto it = names_.find(std::string(name));
    return it == names_.end() ? 0 : it->second;
  }

  // The entry goes (its id stays unused) and its name is free again.
  void erase(SpriteId s) {
    Entry* e = find(s);
    if (!e) return;
    if (auto it = names_.find(e->name); it != names_.end() && it->second == s) names_.erase(it);
    *e = Entry{};
  }

  int frames(SpriteId s) const { return find(s) ? find(s)->frames : 0; }
  double width(SpriteId s) const { return find(s) ? find(s)->w : 0; }
  double height(SpriteId s) const { return find(s) ? find(s)->h : 0; }
  double originX(SpriteId s) const { return find(s) ? find(s)->originX : 0; }
  double originY(SpriteId s) const { return find(s) ? find(s)->originY : 0; }

  std::vector<Entry>& entries() { return entries_; }

 private:
  std::vector<Entry> entries_;  // id - 1
  std::unordered_map<std::string, SpriteId> names_;
};
