// Feeds arbitrary bytes to the binary form reader, plain and resource
// wrapped, and to the skipper: each must convert or raise EReadError,
// never crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>

#include "vcl/Exception.h"
#include "vcl/FormConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vcl;
  TMemoryStream in;
  in.WriteBuffer(data, static_cast<Integer>(size));
  for (auto convert : {ObjectBinaryToText, ObjectResourceToText}) {
    TMemoryStream out;
    in.SetPosition(0);
    try {
      convert(&in, &out);
      // Names in a binary image may hold what the text form cannot, so
      // parsing the text back may fail, but only with a parser error.
      out.SetPosition(0);
      TMemoryStream again;
      ObjectTextToBinary(&out, &again);
    } catch (const EReadError&) {
    } catch (const EParserError&) {
    }
  }
  in.SetPosition(0);
  try {
    TFormInput input(&in);
    input.ReadSignature();
    input.SkipComponent(true);
  } catch (const EReadError&) {
  }
  return 0;
}
