// Events: closures that a component fires and a form handles.
//
// A TEvent<Sig> holds the object the handler runs on, the handler itself and,
// when the handler is a published method, that method's name: the form writer
// writes the name, the form reader binds a name to the root's published
// method (see TMethodInfo in vcl/TypInfo.h). bool(OnX) is the assigned test;
// calling an unassigned event does nothing.
//
//   TNotifyEvent OnChange;
//   cmp->SetOnChange(TNotifyEvent(form, &TForm1::cmpChange));  // named when published
//   cmp->SetOnChange([&](TObject* sender) { ... });            // a handler set in code
//   if (OnChange) OnChange(this);
#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "vcl/Object.h"

namespace vcl {

// Any event's value without its type: what the property table reads and
// writes. code holds a std::function of the signature that signature names.
struct TMethod {
  TObject* data = nullptr;                     // the object the handler runs on; nil for a plain callable
  String name;                                 // the published method's name; empty when it is none
  std::shared_ptr<const void> code;            // the handler; nil: unassigned
  const std::type_info* signature = nullptr;  // the handler's function type, R(A...)

  explicit operator bool() const { return code != nullptr; }
};

namespace detail {
// The name under which cls or a base publishes the member function *pm (of
// type pmType); empty when it is not published. Defined in TypInfo.cpp.
String PublishedMethodName(TClass cls, const void* pm, const std::type_info& pmType);
}  // namespace detail

template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
 public:
  using Signature = R(A...);
  using Function = std::function<R(A...)>;

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  // The member function method run on target; named when target's class
  // publishes it.
  template <class T, class C>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<TObject, T>
  TEvent(T* target, R (C::*method)(A...)) {
    if (!target) return;
    data_ = target;
    name_ = detail::PublishedMethodName(target->ClassType(), &method, typeid(method));
    code_ = std::make_shared<const Function>(
        [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); });
  }
  // A plain callable: it fires, but the writer has no name to write for it.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TEvent> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, F&, A...>)
  TEvent(F f) : code_(std::make_shared<const Function>(std::move(f))) {}

  explicit operator bool() const { return code_ != nullptr; }
  R operator()(A... args) const {
    if (!code_) {
      if constexpr (std::is_void_v<R>) return;
      else return R();
    }
    // Held for the call: the handler may free the object that holds this event.
    const std::shared_ptr<const Function> code = code_;
    return (*code)(std::forward<A>(args)...);
  }

  TObject* Target() const { return data_; }
  const String& MethodName() const { return name_; }

  static const std::type_info& Type() { return typeid(Signature); }
  TMethod ToMethod() const { return TMethod{data_, name_, code_, &typeid(Signature)}; }
  // m must be unassigned or of this signature (the property table checks).
  static TEvent FromMethod(const TMethod& m) {
    TEvent e;
    if (m.code) {
      e.data_ = m.data;
      e.name_ = m.name;
      e.code_ = std::static_pointer_cast<const Function>(m.code);
    }
    return e;
  }

 private:
  TObject* data_ = nullptr;
  String name_;
  std::shared_ptr<const Function> code_;
};

template <class V>
inline constexpr bool IsEvent = false;
template <class Sig>
inline constexpr bool IsEvent<TEvent<Sig>> = true;

// The event that passes only its sender.
using TNotifyEvent = TEvent<void(TObject* sender)>;

}  // namespace vcl
