/*
 * Answers size queries from the system metrics at each call and hands out forms from a list of
 * plain pointers that it never frees.
 */
#include "vcl/Screen.h"

#include <algorithm>

#include "vcl/List.h"
#include "win/metrics.h"

namespace vcl {

TScreen* Screen = nullptr;

KB_IMPLEMENT_CLASS(TScreen, nullptr)

Integer TScreen::Width() const { return win::GetSystemMetrics(win::SM_CXSCREEN); }
Integer TScreen::Height() const { return win::GetSystemMetrics(win::SM_CYSCREEN); }

TCustomForm* TScreen::Forms(Integer index) const {
  if (index < 0 || index >= FormCount()) ListIndexError(index);
  return forms_[static_cast<size_t>(index)];
}

void TScreen::RemoveForm(TCustomForm* form) { std::erase(forms_, form); }

}  // namespace vcl
