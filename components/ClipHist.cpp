#include "components/ClipHist.h"

#include <limits>

#include "vcl/Clipboard.h"
#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/FileStream.h"
#include "vcl/Messages.h"
#include "vcl/SafeSave.h"
#include "vcl/TypInfo.h"
#include "win/clipboard.h"
#include "win/error.h"
#include "win/message.h"

namespace kb {

using namespace vcl;

KB_IMPLEMENT_CLASS(THistoryClip, nullptr)
KB_IMPLEMENT_CLASS(THistoryList, nullptr)
KB_IMPLEMENT_CLASS(TCustomClipboardHistory, nullptr)

namespace {

void DeclareClipboardHost(TMetaClass& meta) {
  Messages<TClipboardHost>(meta)
      .On(win::WM_DRAWCLIPBOARD, &TClipboardHost::WMDrawClipboard)
      .On(WM_DRAWCLIPBOARD_INTERNAL, &TClipboardHost::WMDrawClipboardInternal)
      .On(win::WM_CHANGECBCHAIN, &TClipboardHost::WMChangeCBChain);
}

void DeclareClipboardHistory(TMetaClass& meta) {
  Publish<TClipboardHistory>(meta).Property("OnChange", &TClipboardHistory::OnChange, &TClipboardHistory::SetOnChange);
}

// The history stream's fields. A count or a length that the stream cannot
// give or take whole is an error, never a value made up.
void WriteInt32(TStream* stream, Integer value) {
  // Shifting the unsigned value keeps the bit pattern of a negative number; 258 goes out as the
  // bytes 2, 1, 0, 0.
  const auto v = static_cast<std::uint32_t>(value);
  const Byte bytes[4] = {static_cast<Byte>(v), static_cast<Byte>(v >> 8), static_cast<Byte>(v >> 16),
                         static_cast<Byte>(v >> 24)};
  stream->WriteBuffer(bytes, 4);
}

Integer ReadInt32(TStream* stream) {
  Byte bytes[4];
  stream->ReadBuffer(bytes, 4);
  // Each byte is made unsigned 32-bit before its shift, because a byte of 128 or more, promoted to
  // int and shifted by 24, would run into the sign bit.
  return static_cast<Integer>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                              static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

void WriteText(TStream* stream, const String& text) {
  // The length field is a signed 32-bit number, so a longer text is refused before any part of its
  // entry is written.
  if (text.size() > static_cast<size_t>(std::numeric_limits<Integer>::max())) throw EWriteError(SWriteError);
  const auto length = static_cast<Integer>(text.size());
  WriteInt32(stream, length);
  if (length != 0) stream->WriteBuffer(text.data(), length);
}

String ReadText(TStream* stream) {
  const Integer length = ReadInt32(stream);
  // Zero and negative lengths end here, so the size comparison and the cast to size_t below see
  // positive values only.
  if (length <= 0) return String();
  // A damaged length must not make us allocate what the stream cannot fill.
  if (length > stream->Size() - stream->Position()) throw EReadError(SReadError);
  String text(static_cast<size_t>(length), '\0');
  stream->ReadBuffer(text.data(), length);
  return text;
}

}  // namespace

KB_IMPLEMENT_CLASS(TClipboardHost, DeclareClipboardHost)
KB_IMPLEMENT_CLASS(TClipboardHistory, DeclareClipboardHistory)

// TClipboardHost

void TClipboardHost::BeforeDestruction() {
  Stop();  // before the window goes
  THostWindow::BeforeDestruction();
}

bool TClipboardHost::Run() {
  FollowMainForm();
  if (FJoined) Stop();
  const win::HWND h = HostHandle();
  // The first notification arrives before the call returns, while there is
  // no next viewer yet to pass it on to.
  win::SetLastError(win::ERROR_SUCCESS);
  FNextViewer = win::SetClipboardViewer(h);
  if (FNextViewer == 0 && win::GetLastError() != win::ERROR_SUCCESS) return false;
  FJoined = h;
  return true;
}

void TClipboardHost::Stop() {
  if (!FJoined) return;
  // A window that died in the chain was taken out with it; the call then
  // fails and changes nothing.
  win::ChangeClipboardChain(FJoined, FNextViewer);
  // With both at 0, a second Stop returns at once and a late message is not forwarded to a former
  // neighbour.
  FNextViewer = 0;
  FJoined = 0;
}

void TClipboardHost::WMDrawClipboard(TMessage& message) {
  // The post returns at once, so the next viewer is told without waiting for the clipboard to be
  // read or for an OnChange handler to run.
  win::PostMessageA(Handle(), WM_DRAWCLIPBOARD_INTERNAL, 0, 0);
  if (FNextViewer) win::SendMessageA(FNextViewer, win::WM_DRAWCLIPBOARD, message.WParam, message.LParam);
  message.Result = 0;
}

void TClipboardHost::WMDrawClipboardInternal(TMessage& message) {
  if (Owner()) As<TCustomClipboardHistory>(Owner())->Change();
  message.Result = 0;
}

void TClipboardHost::WMChangeCBChain(TMessage& message) {
  // WParam is the window that leaves and LParam the one after it. In the chain host, A, B, when A
  // leaves, FNextViewer changes from A to B and the message stops here; for any other window it
  // travels on to the viewer that points at the leaving one.
  if (static_cast<win::HWND>(message.WParam) == FNextViewer)
    FNextViewer = static_cast<win::HWND>(message.LParam);
  else if (FNextViewer)
    win::SendMessageA(FNextViewer, win::WM_CHANGECBCHAIN, message.WParam, message.LParam);
  message.Result = 0;
}

// THistoryClip

String THistoryClip::GetShortText() const {
  // substr clamps its count, so a shorter text comes back whole. The replacement is byte for byte:
  // a CR LF pair becomes two spaces and the length stays the same.
  String s = FText.substr(0, static_cast<size_t>(kShortTextLength));
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

// THistoryList

THistoryList::~THistoryList() { Clear(); }

Integer THistoryList::IndexOfText(const String& text) const {
  for (Integer i = 0; i < Count(); ++i)
    if (Clips(i)->Text() == text) return i;
  return -1;
}

void THistoryList::InsertClip(const String& text) {
  // The list owns the clip only once Insert has succeeded; until then a raised exception would
  // leak it, hence the Free before the rethrow.
  auto* clip = new THistoryClip(text);
  try {
    Insert(0, clip);
  } catch (...) {
    clip->Free();
    throw;
  }
}

void THistoryList::Clear() {
  // The list holds plain pointers, so the clips have to be freed while they can still be reached
  // through it.
  for (Integer i = 0; i < Count(); ++i) Clips(i)->Free();
  TList::Clear();
}

// TCustomClipboardHistory

TCustomClipboardHistory::TCustomClipboardHistory(TComponent* owner)
    : TComponent(owner), FHistory(new THistoryList()) {
  FHost.Make(this);
}

TCustomClipboardHistory::~TCustomClipboardHistory() {
  // The host leaves the chain before the list that Change works on is freed.
  SetActive(false);
  FHistory->Free();
}

void TCustomClipboardHistory::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The host goes with its parent when that goes first (its link forgets
  // it), and the chain lost its window with it.
  if (operation == opRemove && !FHost) FActive = false;
}

void TCustomClipboardHistory::SetActive(bool value) {
  if (value == FActive) return;
  // Stored ahead of the design-time test so that the designer keeps the value; a real activation
  // resets it below and takes the result of Run.
  FActive = value;
  if (ComponentState().Contains(csDesigning)) return;
  if (!value) {
    if (FHost) FHost->Stop();
    return;
  }
  // Active only once the host is in the chain: not when it has no window
  // (the error passes on) or the session refused it.
  FActive = false;
  if (FHost) FActive = FHost->Run();
}

void TCustomClipboardHistory::Change() {
  // Read before the list is touched, so an exception from the clipboard leaves the history as it
  // was.
  const String text = Clipboard()->AsText();
  if (FHistory->Count() > 0 && FHistory->Clips(0)->Text() == text) return;
  // With clips C, B, A, copying A finds index 2 and the move gives A, C, B; copying a new D gives
  // D, C, B, A.
  const Integer i = FHistory->IndexOfText(text);
  if (i >= 0)
    FHistory->Move(i, 0);
  else
    FHistory->InsertClip(text);
  if (FOnChange) FOnChange(this);
}

Integer TCustomClipboardHistory::GetHistoryCount() const { return FHistory->Count(); }

String TCustomClipboardHistory::GetHistory(Integer index) const {
  if (index < 0 || index >= FHistory->Count()) return String();
  return FHistory->Clips(index)->Text();
}

String TCustomClipboardHistory::GetHistoryShort(Integer index) const {
  if (index < 0 || index >= FHistory->Count()) return String();
  return FHistory->Clips(index)->ShortText();
}

void TCustomClipboardHistory::Clear() { FHistory->Clear(); }

void TCustomClipboardHistory::HistoryShortToStrings(TStrings* strings) {
  strings->Clear();
  for (Integer i = 0; i < FHistory->Count(); ++i) strings->Add(FHistory->Clips(i)->ShortText());
}

void TCustomClipboardHistory::SaveToStream(TStream* stream) {
  const Integer count = FHistory->Count();
  WriteInt32(stream, count);
  // Written from the last index down because loading inserts each text at the front: C, B, A goes
  // out as A, B, C and loads as C, B, A again.
  for (Integer i = count - 1; i >= 0; --i) WriteText(stream, FHistory->Clips(i)->Text());
}

void TCustomClipboardHistory::LoadFromStream(TStream* stream) {
  // The old clips go before the count is read, so a stream that fails at once leaves an empty
  // history. Entries are inserted without a search for duplicates, unlike in Change.
  FHistory->Clear();
  const Integer count = ReadInt32(stream);
  // Oldest first: each entry goes in front of the ones read before it.
  for (Integer i = 0; i < count; ++i) FHistory->InsertClip(ReadText(stream));
}

void TCustomClipboardHistory::SaveToFile(const String& fileName) {
  // Made whole in memory, then put in place: a failed save keeps the old file.
  SaveFileSafely(fileName, [this](TStream& s) { SaveToStream(&s); });
}

void TCustomClipboardHistory::LoadFromFile(const String& fileName) {
  // Opening comes before LoadFromStream clears the list; this order is what preserves the history
  // when the file cannot be opened.
  const TOwned<TFileStream> f(new TFileStream(fileName, fmOpenRead));
  LoadFromStream(f.get());
}

}  // namespace kb
