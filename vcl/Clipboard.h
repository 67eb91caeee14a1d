// TClipboard: the session's clipboard as the class library offers it, and
// Clipboard(), the program's one instance.
#pragma once
#include "vcl/Persistent.h"

namespace vcl {

class TClipboard : public TPersistent {
  KB_CLASS(TClipboard, TPersistent)

 public:
  TClipboard() = default;

  // Open and Close nest: the first Open opens the clipboard, the matching
  // Close closes it. Open raises Exception "Cannot open clipboard" while
  // another program holds it open.
  void Open();
  void Close();
  // Empties the clipboard.
  void Clear();
  // Whether the clipboard holds data of the format (text also when it holds
  // the other text format).
  bool HasFormat(Word format) const;

  // The clipboard's text in its 8-bit form; empty when it holds no text.
  String AsText();
  // Replaces what the clipboard holds by the text. Raises EOutOfMemory when
  // there is no memory for it and Exception when the clipboard refuses it.
  void SetAsText(const String& text);

 private:
  Integer openCount_ = 0;  // Open calls not yet matched by Close
};

// The program's clipboard object, made on first use.
TClipboard* Clipboard();

}  // namespace vcl
