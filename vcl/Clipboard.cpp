#include "vcl/Clipboard.h"

#include <cstring>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/clipboard.h"
#include "win/globalmem.h"
#include "win/scopeexit.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TClipboard, nullptr)

namespace {

constexpr char SCannotSetClipboard[] = "Cannot put data on the clipboard";

}  // namespace

void TClipboard::Open() {
  // Only the outermost call reaches the system, and the count rises after success, so a failed
  // Open needs no Close.
  if (openCount_ == 0 && !win::OpenClipboard(0)) throw Exception(SCannotOpenClipboard);
  ++openCount_;
}

void TClipboard::Close() {
  if (openCount_ == 0) return;
  if (--openCount_ == 0) win::CloseClipboard();
}

void TClipboard::Clear() {
  Open();
  const win::ScopeExit close([this] { Close(); });
  win::EmptyClipboard();
}

bool TClipboard::HasFormat(Word format) const { return win::IsClipboardFormatAvailable(format) != win::FALSE; }

String TClipboard::AsText() {
  Open();
  const win::ScopeExit close([this] { Close(); });
  const win::HANDLE data = win::GetClipboardData(win::CF_TEXT);
  if (!data) return String();
  const auto* p = static_cast<const char*>(win::GlobalLock(data));
  if (!p) return String();
  // The text ends at its zero, or at the end of a block that has none.
  const String text(p, strnlen(p, win::GlobalSize(data)));
  win::GlobalUnlock(data);
  return text;
}

void TClipboard::SetAsText(const String& text) {
  Open();
  const win::ScopeExit close([this] { Close(); });
  win::EmptyClipboard();
  if (text.size() >= win::kGlobalLimit) throw EOutOfMemory(SOutOfMemory);
  const win::HGLOBAL data = win::GlobalAlloc(win::GMEM_MOVEABLE, static_cast<win::SIZE_T>(text.size() + 1));
  if (!data) throw EOutOfMemory(SOutOfMemory);
  std::memcpy(win::GlobalLock(data), text.c_str(), text.size() + 1);
  win::GlobalUnlock(data);
  if (!win::SetClipboardData(win::CF_TEXT, data)) {
    win::GlobalFree(data);
    throw Exception(SCannotSetClipboard);
  }
}

TClipboard* Clipboard() {
  static TClipboard* const clipboard = new TClipboard();
  return clipboard;
}

}  // namespace vcl
