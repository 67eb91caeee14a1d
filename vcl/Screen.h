// TScreen and the global Screen: the screen the program shows its forms on,
// and the forms that exist.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "vcl/Component.h"
#include "win/types.h"

namespace vcl {

class TCustomForm;

class TScreen : public TComponent {
  KB_CLASS(TScreen, TComponent)

 public:
  explicit TScreen(TComponent* owner) : TComponent(owner) {}
  ~TScreen() override;

  // The screen's size in pixels, as the session has it now.
  Integer Width() const;
  Integer Height() const;
  // The forms that exist, in the order they were made; the list-index error
  // outside 0..FormCount-1.
  Integer FormCount() const { return static_cast<Integer>(forms_.size()); }
  TCustomForm* Forms(Integer index) const;
  // The cursor handle of a cursor number (vcl/Cursors.h): the system's
  // shared cursor for most numbers (crArrow, crIBeam, ...; crSize's older
  // -5 and crSizeAll are one cursor), the library's own drawn cursor for
  // crDrag, crNoDrop, crHSplit, crVSplit, crMultiDrag and crSQLWait, 0 for
  // crNone, and the default cursor (the arrow, as crArrow) for crDefault and
  // every number the library does not know.
  win::HCURSOR Cursors(Integer index) const;

 private:
  // A form joins when it is made and leaves when it is destroyed.
  void AddForm(TCustomForm* form) { forms_.push_back(form); }
  void RemoveForm(TCustomForm* form);

  // The cursor list, made on first need within the running session.
  void MakeCursors() const;

  std::vector<TCustomForm*> forms_;
  mutable std::map<Integer, win::HCURSOR> cursors_;  // cursor number -> handle
  mutable std::vector<win::HCURSOR> ownCursors_;     // the drawn ones, destroyed with the screen
  mutable win::HCURSOR defaultCursor_ = 0;           // for crDefault and unknown numbers
  mutable std::uint64_t cursorSession_ = 0;          // the session the list was made in

  friend class TCustomForm;
};

// Made by InitApplication (vcl/Application.h); nil before and after.
extern TScreen* Screen;

}  // namespace vcl
