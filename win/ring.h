// A first-in first-out queue that keeps its storage: the session's message
// and event queues, which fill and empty all the time. Not for use outside win/.
#pragma once
#include <cstddef>
#include <vector>

namespace win::session {

template <class T>
class Ring {
 public:
  bool empty() const { return head_ == items_.size(); }
  size_t size() const { return items_.size() - head_; }
  T& front() { return items_[head_]; }
  void push_back(const T& v) {
    if (head_ && head_ == items_.size()) clear();
    items_.push_back(v);
  }
  void pop_front() {
    if (++head_ == items_.size()) clear();
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }
  T* begin() { return items_.data() + head_; }
  T* end() { return items_.data() + items_.size(); }
  // Takes out the item at p (from begin()..end()).
  void erase(T* p) { items_.erase(items_.begin() + (p - items_.data())); }
  template <class Pred>
  void erase_if(Pred pred) {
    if (empty()) return;
    std::vector<T> kept;
    for (T* p = begin(); p != end(); ++p)
      if (!pred(*p)) kept.push_back(*p);
    items_ = std::move(kept);
    head_ = 0;
  }

 private:
  std::vector<T> items_;  // the items from head_ on are queued
  size_t head_ = 0;       // the first queued item
};

}  // namespace win::session
