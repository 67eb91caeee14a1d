// TScreen and the global Screen: the screen the program shows its forms on,
// and the forms that exist.
#pragma once
#include <vector>

#include "vcl/Component.h"

namespace vcl {

class TCustomForm;

class TScreen : public TComponent {
  KB_CLASS(TScreen, TComponent)

 public:
  explicit TScreen(TComponent* owner) : TComponent(owner) {}

  // The screen's size in pixels, as the session has it now.
  Integer Width() const;
  Integer Height() const;
  // The forms that exist, in the order they were made; the list-index error
  // outside 0..FormCount-1.
  Integer FormCount() const { return static_cast<Integer>(forms_.size()); }
  TCustomForm* Forms(Integer index) const;

 private:
  // A form joins when it is made and leaves when it is destroyed.
  void AddForm(TCustomForm* form) { forms_.push_back(form); }
  void RemoveForm(TCustomForm* form);

  std::vector<TCustomForm*> forms_;

  friend class TCustomForm;
};

// Made by InitApplication (vcl/Application.h); nil before and after.
extern TScreen* Screen;

}  // namespace vcl
