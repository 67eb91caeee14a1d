// THostWindow: the hidden window through which a non-visual component hears
// the system (hot keys, clipboard changes, the shell's notifications), and
// THostLink, the component's reference to it.
//
// A host is a windowed control owned by its component, never shown, that
// lives under the application's main form: a child window needs a parent,
// and the main form is the one window every program has. The host follows
// the main form: it takes the main form as its parent when it is made and
// again whenever its component asks for its window. With no main form it has
// no parent, and asking for its window raises the class library's
// EInvalidOperation "Control '<name>' has no parent window" before anything
// is made, so a component refuses cleanly instead of half starting.
//
// A host is freed with its parent when the main form goes before its
// component (the component lives on another form, or on none); the
// component's THostLink then reads nil, and the component treats its host
// as gone for good. Otherwise the link frees the host when the component
// ends, while the component is still whole.
#pragma once
#include "vcl/WinControl.h"

namespace vcl {

class THostLinkBase;

class THostWindow : public TWinControl {
  KB_CLASS(THostWindow, TWinControl)

 public:
  // Hidden, owned by owner, under the main form when there is one.
  explicit THostWindow(TComponent* owner);

  // Takes the application's main form as the parent; none while there is
  // no main form (or no application).
  void FollowMainForm();
  // Follows the main form, then gives the window, made now if need be.
  // Raises EInvalidOperation (see above) when there is no main form.
  win::HWND HostHandle();

 protected:
  // Tells the link that the host is gone (here, not in BeforeDestruction,
  // which a derived host may override).
  ~THostWindow() override;

 private:
  THostLinkBase* link_ = nullptr;  // the component's link to this host; nil for none

  friend class THostLinkBase;
};

// What every THostLink shares: the host it refers to, nil once it is gone.
class THostLinkBase {
 public:
  THostLinkBase(const THostLinkBase&) = delete;
  THostLinkBase& operator=(const THostLinkBase&) = delete;

 protected:
  THostLinkBase() = default;
  // Frees the host when it is still there.
  ~THostLinkBase();
  // Refers to host (a new host, linked to nothing else).
  void Attach(THostWindow* host);

  THostWindow* host_ = nullptr;  // nil before Attach and once the host is gone

  friend class THostWindow;
};

// A component's reference to its host of class T (derived from THostWindow):
//   THostLink<TMonitorHost> FHost;
//   FHost.Make(this);  // in the component's constructor
template <class T>
class THostLink : public THostLinkBase {
 public:
  THostLink() = default;

  // Makes the host, owned by owner (the component), and refers to it.
  T* Make(TComponent* owner) {
    T* host = new T(owner);
    Attach(host);
    return host;
  }
  // The host; nil once it went with its parent.
  T* get() const { return static_cast<T*>(host_); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return host_ != nullptr; }
};

}  // namespace vcl
