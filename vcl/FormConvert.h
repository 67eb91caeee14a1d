// Conversions between the three forms of a component image: the binary
// stream, the text form and the resource-wrapped binary form. Each converts
// one whole image from the input's current position, leaves the input just
// after it, and writes at the output's current position; output is written
// only once the whole image has been read.
//
// The resource form is the binary image behind a small header: 0xFF, the
// RCDATA type 10 as a word, the root class name in capitals ending in a zero
// byte, the flags word 0x1030 and the image's size as a 32-bit number.
#pragma once
#include "vcl/FormBinary.h"
#include "vcl/FormText.h"

namespace vcl {

// Binary to text: bad input raises EReadError naming the offset.
void ObjectBinaryToText(TStream* input, TStream* output);
// Text to binary: bad input raises EParserError naming the line.
void ObjectTextToBinary(TStream* input, TStream* output);
void ObjectResourceToText(TStream* input, TStream* output);
void ObjectTextToResource(TStream* input, TStream* output);

// The resource header around an image of size bytes whose root class is
// className; and reading one, which leaves the stream at the image and
// returns its size.
void WriteResourceHeader(TStream* output, std::string_view className, Integer size);
Integer ReadResourceHeader(TFormInput& input);

}  // namespace vcl
