#pragma once
#include <cstddef>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

// A list kept only for someone to read now and then (the dump's log lines, sounds, SDK calls and
// messages): at most `capacity` entries stay, the oldest going first, so a long session without
// a reader holds the same memory as a short one. One reader takes what is there (`take`, which
// empties the list and restarts the count of dropped entries); several readers that each keep
// their own place use `since` instead and leave the list as it is.
//
// Entries of very different sizes (log lines that quote a whole figure or bundle) can also be
// held to a budget of bytes: given `bytesOf`, the oldest go while the kept ones weigh more than
// `maxBytes`, the newest always staying.
template <class T>
class RecentList {
 public:
  using BytesOf = std::size_t (*)(const T&);
  explicit RecentList(std::size_t capacity, std::size_t maxBytes = 0, BytesOf bytesOf = nullptr)
      : capacity_(capacity), maxBytes_(maxBytes), bytesOf_(bytesOf) {}

  void push(T item) {
    ++pushed_;
    if (capacity_ == 0) {
      ++dropped_;
      return;
    }
    if (items_.size() >= capacity_) dropOldest();
    if (bytesOf_) bytes_ += bytesOf_(item);
    items_.push_back(std::move(item));
    while (bytesOf_ && items_.size() > 1 && bytes_ > maxBytes_) dropOldest();
  }
  // The entries kept since the last take, oldest first; the count of dropped ones restarts.
  std::vector<T> take() {
    std::vector<T> out(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
    items_ = std::deque<T>();  // its blocks go too
    dropped_ = 0;
    bytes_ = 0;
    return out;
  }
  // What the kept entries weigh, when the list has a budget of bytes.
  std::size_t bytes() const { return bytes_; }
  // Entries dropped since the last take to keep within the capacity.
  std::size_t dropped() const { return dropped_; }

  // For a reader with its own place `seen` (0 at first, then what the last call left there):
  // the entries pushed since that are still kept, oldest first. `seen` moves past them; `lost`,
  // when given, says how many of the reader's entries went before it read them.
  std::vector<T> since(std::size_t& seen, std::size_t* lost = nullptr) const {
    const std::size_t first = pushed_ - items_.size();  // the number of the oldest one kept
    const std::size_t from = seen < first ? first : seen;
    if (lost) *lost = from - (seen < from ? seen : from);
    std::vector<T> out;
    if (from < pushed_) out.assign(items_.begin() + static_cast<std::ptrdiff_t>(from - first), items_.end());
    seen = pushed_;
    return out;
  }
  // Every entry ever pushed, kept or not.
  std::size_t pushed() const { return pushed_; }

  std::size_t size() const { return items_.size(); }
  std::size_t capacity() const { return capacity_; }
  void setCapacity(std::size_t capacity) {
    capacity_ = capacity;
    while (items_.size() > capacity_) dropOldest();
  }

 private:
  void dropOldest() {
    if (bytesOf_) bytes_ -= bytesOf_(items_.front());
    items_.pop_front();
    ++dropped_;
  }

  std::deque<T> items_;
  std::size_t capacity_;
  std::size_t maxBytes_;
  BytesOf bytesOf_;
  std::size_t bytes_ = 0;
  std::size_t dropped_ = 0;
  std::size_t pushed_ = 0;
};
