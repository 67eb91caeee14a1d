// Feeds arbitrary bytes to the clipboard history's reader: it must load or
// raise EReadError, never crash, hang or allocate without bound, and what it
// loaded must save and load again to the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/ClipHist.h"
#include "vcl/Exception.h"
#include "win/driver.h"

namespace {

std::vector<std::string> Texts(const kb::TCustomClipboardHistory* h) {
  std::vector<std::string> t;
  for (kb::Integer i = 0; i < h->HistoryCount(); ++i) t.push_back(h->History(i));
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vcl;
  static const bool started = [] {
    win::driver::StartSession();
    std::atexit(win::driver::EndSession);
    return true;
  }();
  (void)started;

  auto* history = new kb::TClipboardHistory(nullptr);
  TMemoryStream in;
  in.WriteBuffer(data, static_cast<Integer>(size));
  in.SetPosition(0);
  bool loaded = true;
  try {
    history->LoadFromStream(&in);
  } catch (const EReadError&) {
    loaded = false;
  }
  if (loaded) {
    const std::vector<std::string> first = Texts(history);
    TMemoryStream out;
    history->SaveToStream(&out);
    out.SetPosition(0);
    history->LoadFromStream(&out);
    if (Texts(history) != first || out.Position() != out.Size()) std::abort();
  }
  history->Free();
  return 0;
}
