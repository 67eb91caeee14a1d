// Feeds arbitrary text to the text form parser: it must convert or raise
// EParserError, never crash, hang or allocate without bound; what it
// converts must print, parse and print again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vcl/Exception.h"
#include "vcl/FormConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vcl;
  TMemoryStream in, bin;
  in.WriteBuffer(data, static_cast<Integer>(size));
  in.SetPosition(0);
  try {
    ObjectTextToBinary(&in, &bin);
  } catch (const EParserError&) {
    return 0;
  }
  // The first print is the text's one spelling: parsing and printing it
  // again changes nothing.
  const auto print = [](TMemoryStream& image) {
    TMemoryStream text;
    image.SetPosition(0);
    ObjectBinaryToText(&image, &text);
    return std::string(reinterpret_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
  };
  const std::string first = print(bin);
  TMemoryStream text, again;
  text.WriteBuffer(first.data(), static_cast<Integer>(first.size()));
  text.SetPosition(0);
  ObjectTextToBinary(&text, &again);
  if (print(again) != first) std::abort();
  return 0;
}
