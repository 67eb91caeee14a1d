// Clipboard history: a component that records the texts put on the
// clipboard while it is active, newest first.
//
// A text that comes from the clipboard again moves its clip to the front
// instead of adding one; a loaded history may still hold a text twice, and
// then the clip nearest the front is the one that moves. Texts are the
// clipboard's 8-bit text, compared byte by byte; content without text
// records the empty text. There is no limit of count or size.
//
// While active, the component's hidden window, a TClipboardHost parented to
// the application's main form, is in the clipboard viewer chain. It reads
// nothing while it is told of a change: it posts itself a message and
// records the clipboard's text when the loop hands that on, so several
// changes before the loop runs record only the text of the last one.
//
// The history stream, written by SaveToStream and read by LoadFromStream:
// a 32-bit little-endian count, then per entry, oldest first, a 32-bit
// length and that many text bytes; nothing else. A count of 0 or less is an
// empty history and an entry's length of 0 or less the empty text. Reading
// raises EReadError where the stream ends inside a count, a length or a
// text (a text longer than what is left is refused before anything is
// allocated for it), and keeps the entries read before; writing raises
// EWriteError where the stream takes fewer bytes than given.
#pragma once
#include <utility>

#include "vcl/Component.h"
#include "vcl/Event.h"
#include "vcl/HostWindow.h"
#include "vcl/List.h"
#include "vcl/Stream.h"
#include "vcl/Strings.h"
#include "vcl/WinControl.h"

namespace kb {

using vcl::Integer;
using vcl::String;
using vcl::TComponent;
using vcl::TMessage;
using vcl::TNotifyEvent;
using vcl::TStream;
using vcl::TStrings;

// The most characters of a clip's short text.
inline constexpr Integer kShortTextLength = 1024;

// The private message by which the host records a change from the loop.
inline constexpr win::UINT WM_DRAWCLIPBOARD_INTERNAL = 0x0708;

// The hidden window in the viewer chain; its owner is the history.
class TClipboardHost : public vcl::THostWindow {
  KB_CLASS(TClipboardHost, vcl::THostWindow)

 public:
  explicit TClipboardHost(TComponent* owner) : THostWindow(owner) {}

  // Joins the chain under the application's main form (leaving it first when
  // in it already); true when the host is in it. Raises EInvalidOperation
  // when there is no main form to give the window a parent.
  bool Run();
  // Leaves the chain; nothing when the host is not in it.
  void Stop();

  void WMDrawClipboard(TMessage& message);
  void WMDrawClipboardInternal(TMessage& message);
  void WMChangeCBChain(TMessage& message);

 protected:
  void BeforeDestruction() override;

 private:
  win::HWND FNextViewer = 0;  // the next window of the chain; 0 for none
  win::HWND FJoined = 0;      // the window the host joined the chain with; 0 while out of it
};

// One entry of the history.
class THistoryClip : public vcl::TObject {
  KB_CLASS(THistoryClip, vcl::TObject)

 public:
  explicit THistoryClip(const String& text) : FText(text) {}

  const String& Text() const { return FText; }
  // The first kShortTextLength bytes of the text, each CR and LF a space.
  String ShortText() const { return GetShortText(); }

 private:
  String GetShortText() const;

  String FText;  // the clip's text
};

// The clips, newest (index 0) first. The list owns them.
class THistoryList : public vcl::TList {
  KB_CLASS(THistoryList, vcl::TList)

 public:
  THistoryList() = default;

  THistoryClip* Clips(Integer index) const { return static_cast<THistoryClip*>(Items(index)); }
  // The index of the first clip, from the front, holding text; -1 for none.
  Integer IndexOfText(const String& text) const;
  // A new clip holding text at index 0.
  void InsertClip(const String& text);
  // Frees every clip, then empties the list.
  void Clear();

 protected:
  ~THistoryList() override;
};

class TCustomClipboardHistory : public TComponent {
  KB_CLASS(TCustomClipboardHistory, TComponent)

 public:
  explicit TCustomClipboardHistory(TComponent* owner);

  // In the viewer chain, recording. At design time the value is only kept.
  // Never true when joining the chain failed, nor once the host window has
  // gone with its parent.
  bool Active() const { return FActive; }
  void SetActive(bool value);

  Integer HistoryCount() const { return GetHistoryCount(); }
  // The full and the short text of the clip at index (0: the newest); the
  // empty string outside 0..HistoryCount-1.
  String History(Integer index) const { return GetHistory(index); }
  String HistoryShort(Integer index) const { return GetHistoryShort(index); }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

  // Frees every clip; fires no event.
  void Clear();
  // Clears strings and adds every short text, newest first.
  void HistoryShortToStrings(TStrings* strings);

  // The history stream (see above), at the stream's position. Loading
  // replaces the history and fires no event.
  void SaveToStream(TStream* stream);
  void LoadFromStream(TStream* stream);
  // The same through a file. Saving replaces the file whole (vcl/SafeSave.h):
  // when it fails (EFCreateError naming the file and the system's reason)
  // the old file is as it was. Loading opens it for reading (EFOpenError,
  // the history unchanged).
  void SaveToFile(const String& fileName);
  void LoadFromFile(const String& fileName);

 protected:
  ~TCustomClipboardHistory() override;
  void Notification(TComponent* component, vcl::TOperation operation) override;

  // Records the clipboard's text now, then fires OnChange; the newest clip
  // holding that text already changes nothing and fires nothing. Raises
  // "Cannot open clipboard" while another program holds it open.
  virtual void Change();

 private:
  Integer GetHistoryCount() const;
  String GetHistory(Integer index) const;
  String GetHistoryShort(Integer index) const;

  vcl::THostLink<TClipboardHost> FHost;  // the hidden window; nil once freed with its parent
  THistoryList* FHistory;  // the clips, owned
  bool FActive = false;
  TNotifyEvent FOnChange;

  friend class TClipboardHost;
};

// The component the palette shows: it publishes OnChange.
class TClipboardHistory : public TCustomClipboardHistory {
  KB_CLASS(TClipboardHistory, TCustomClipboardHistory)

 public:
  explicit TClipboardHistory(TComponent* owner) : TCustomClipboardHistory(owner) {}
};

}  // namespace kb
