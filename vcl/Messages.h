// Window messages as the class library dispatches them.
//
// A control handles a message in a member function taking the message; the
// class declares which message goes to which function once, in the Declare
// function of its metaclass (beside what it publishes):
//
//   void DeclareHotKeyHost(TMetaClass& meta) {
//     Messages<THotKeyHost>(meta).On(WM_HOTKEY, &THotKeyHost::WMHotKey);
//   }
//   KB_IMPLEMENT_CLASS(THotKeyHost, DeclareHotKeyHost)
//
// Dispatch looks the message number up in the object's class, then in its
// bases in turn, and calls the first handler it finds; a handler that wants
// what its base class would have done calls that itself (the base's handler
// by name, or DefaultHandler). A message that no class handles goes to the
// object's DefaultHandler (for a windowed control, the session's default
// window procedure).
#pragma once
#include <vector>

#include "vcl/Object.h"
#include "win/types.h"

namespace vcl {

// One message: its number, its parameters and the result its handler gives.
struct TMessage {
  win::UINT Msg = 0;
  win::WPARAM WParam = 0;
  win::LPARAM LParam = 0;
  win::LRESULT Result = 0;
};

// The class library's own messages, above the session's range.
inline constexpr win::UINT CM_BASE = 0xB000;
inline constexpr win::UINT CM_PARENTFONTCHANGED = CM_BASE + 8;   // sent to the children: the parent's font changed
inline constexpr win::UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;  // ... the parent's colour changed
inline constexpr win::UINT CM_MOUSEENTER = CM_BASE + 19;  // the cursor came over the control
inline constexpr win::UINT CM_MOUSELEAVE = CM_BASE + 20;  // the cursor left it
inline constexpr win::UINT CM_RELEASE = CM_BASE + 33;  // posted by TCustomForm::Release

// One entry of a class's message table.
struct TMessageHandler {
  win::UINT msg = 0;
  virtual ~TMessageHandler() = default;
  virtual void Call(TObject* target, TMessage& message) const = 0;
};

namespace detail {
// Adds a handler to cls's own table (cls owns it from then on).
void AddMessageHandler(TClass cls, TMessageHandler* handler);

template <class T, class C>
struct TypedMessageHandler final : TMessageHandler {
  void (C::*method)(TMessage&);
  void Call(TObject* target, TMessage& message) const override { (static_cast<T*>(target)->*method)(message); }
};
}  // namespace detail

// The handler of msg for an object of class cls: its own table first, then
// its bases'; nil when none handles it.
const TMessageHandler* FindMessageHandler(TClass cls, win::UINT msg);

// Calls obj's handler of the message; false when it has none.
inline bool DispatchTo(TObject* obj, TMessage& message) {
  const TMessageHandler* h = FindMessageHandler(obj->ClassType(), message.Msg);
  if (!h) return false;
  h->Call(obj, message);
  return true;
}

// Declares the message handlers of class T into its metaclass.
template <class T>
class Messages {
 public:
  explicit Messages(TMetaClass& meta) : meta_(&meta) {}

  // msg goes to method, a member function of T or a base.
  template <class C>
    requires std::is_base_of_v<C, T>
  Messages& On(win::UINT msg, void (C::*method)(TMessage&)) {
    auto* h = new detail::TypedMessageHandler<T, C>();
    h->msg = msg;
    h->method = method;
    detail::AddMessageHandler(meta_, h);
    return *this;
  }

 private:
  TMetaClass* meta_;
};

}  // namespace vcl
