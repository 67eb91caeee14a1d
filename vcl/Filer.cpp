/*
 * Stores the stream and buffer size; both roots stay null until SetRoot.
 */
#include "vcl/Filer.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TFiler, nullptr)

TFiler::TFiler(TStream* stream, Integer bufSize) : stream_(stream), bufSize_(bufSize) {}

}  // namespace vcl
