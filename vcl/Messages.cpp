#include "vcl/Messages.h"

#include <memory>
#include <unordered_map>

namespace vcl {

namespace {

struct MessageTables {
  // Each class's own handlers, as it declared them.
  std::unordered_map<TClass, std::vector<std::unique_ptr<TMessageHandler>>> own;
  // Each class's handlers with its bases' merged in (its own win), made on first dispatch.
  std::unordered_map<TClass, std::unordered_map<win::UINT, const TMessageHandler*>> merged;
};

// The tables live as long as the program, as the metaclasses do.
MessageTables& Tables() {
  static auto* tables = new MessageTables();
  return *tables;
}

}  // namespace

void detail::AddMessageHandler(TClass cls, TMessageHandler* handler) {
  auto& t = Tables();
  t.own[cls].emplace_back(handler);
  // A class declares its table while its metaclass is made, before anything
  // dispatches to it; drop merged tables anyway so nothing can go stale.
  t.merged.clear();
}

const TMessageHandler* FindMessageHandler(TClass cls, win::UINT msg) {
  if (!cls) return nullptr;
  auto& t = Tables();
  auto it = t.merged.find(cls);
  if (it == t.merged.end()) {
    std::unordered_map<win::UINT, const TMessageHandler*> table;
    for (TClass c = cls; c; c = c->parent) {
      auto own = t.own.find(c);
      if (own == t.own.end()) continue;
      for (const auto& h : own->second) table.emplace(h->msg, h.get());  // the first (most derived) stays
    }
    it = t.merged.emplace(cls, std::move(table)).first;
  }
  auto h = it->second.find(msg);
  return h == it->second.end() ? nullptr : h->second;
}

}  // namespace vcl
