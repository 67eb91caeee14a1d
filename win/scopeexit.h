// Runs a cleanup when a scope ends, however it ends (return, exception).
#pragma once
#include <utility>

namespace win {

// ScopeExit done([&] { EndPaint(hwnd, &ps); }); calls the function once, in
// its destructor. The function must not throw.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() { f_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

}  // namespace win
