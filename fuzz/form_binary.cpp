// Feeds arbitrary bytes to the binary form readers: the conversions (plain
// and resource wrapped), the skipper and TReader into a live component. Each
// must read or raise the library's exception, never crash, hang or allocate
// without bound.
#include <cstddef>
#include <cstdint>

#include "vcl/Component.h"
#include "vcl/Exception.h"
#include "vcl/FormConvert.h"
#include "vcl/Reader.h"

// Objects of class TComponent can be made, so reading makes, names and
// frees components too.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vcl::RegisterClass(vcl::TComponent::StaticClass());
  return 0;
}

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
  // Every error the reader may skip is skipped; what is left are stream
  // errors and names a component cannot take.
  in.SetPosition(0);
  auto* root = new TComponent(nullptr);
  try {
    TReader reader(&in, 1024);
    reader.SetOnError([](TReader*, const String&, bool& handled) { handled = true; });
    reader.ReadRootComponent(root);
  } catch (const EFilerError&) {
  } catch (const EComponentError&) {
  }
  root->Free();
  return 0;
}
