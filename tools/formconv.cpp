// formconv text2bin|bin2text|text2res|res2text IN OUT
//
// Converts one form image between the text form, the binary stream and the
// resource-wrapped binary form. The build runs it on the demo's text forms.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "vcl/Exception.h"
#include "vcl/FormConvert.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: formconv text2bin|bin2text|text2res|res2text IN OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  // The four converters share one signature, so the mode is settled before either file is touched;
  // an unknown mode ends with status 2.
  void (*convert)(vcl::TStream*, vcl::TStream*) = nullptr;
  const char* mode = argv[1];
  if (!std::strcmp(mode, "text2bin")) convert = vcl::ObjectTextToBinary;
  else if (!std::strcmp(mode, "bin2text")) convert = vcl::ObjectBinaryToText;
  else if (!std::strcmp(mode, "text2res")) convert = vcl::ObjectTextToResource;
  else if (!std::strcmp(mode, "res2text")) convert = vcl::ObjectResourceToText;
  else return Usage();

  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "formconv: cannot open %s\n", argv[2]);
    return 1;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto* input = new vcl::TMemoryStream;
  auto* output = new vcl::TMemoryStream;
  int rc = 0;
  try {
    input->WriteBuffer(data.data(), static_cast<vcl::Integer>(data.size()));
    // Writing left the position at the end, where the converter would find nothing to read.
    input->SetPosition(0);
    convert(input, output);
    // Opened only after the conversion has succeeded, because trunc empties the file; a form that
    // fails to convert leaves an existing OUT as it was.
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(output->Memory()), static_cast<std::streamsize>(output->Size()));
    // Closing flushes the buffered bytes, so the test below also catches a write that fails only
    // then.
    out.close();
    if (!out) {
      std::fprintf(stderr, "formconv: cannot write %s\n", argv[3]);
      rc = 1;
    }
  } catch (const vcl::Exception& e) {
    std::fprintf(stderr, "formconv: %s: %s: %s\n", argv[2], e.ClassName(), e.Message().c_str());
    rc = 1;
  }
  input->Free();
  output->Free();
  return rc;
}
