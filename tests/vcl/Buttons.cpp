// The speed button's glyph: streamed as its bitmap's Data, copied by
// SetGlyph, and refused whole when the data is no bitmap it can read.
#include "vcl/Buttons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SessionTest.h"
#include "vcl/Exception.h"
#include "vcl/Reader.h"
#include "vcl/Stream.h"
#include "vcl/Writer.h"
#include "win/gdi.h"

namespace {

using namespace vcl;

class Glyphs : public kbtest::SessionTest {};

// A 3 x 2 picture with a different colour in every pixel.
void Paint(TBitmap* b) {
  b->SetSize(3, 2);
  // No two pixels share a colour: (2, 1) gets RGB(160, 100, 7), for example. The blue of 7 also
  // keeps each of them apart from black, so a pixel that was never copied shows.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) win::SetPixel(b->Canvas()->Handle(), x, y, win::RGB(x * 80, y * 100, 7));
}

// Goes row by row from the top. The list does not hold the shape, and 3 x 2 and 2 x 3 are equally
// long, so width and height are checked separately.
std::vector<win::COLORREF> Pixels(TBitmap* b) {
  std::vector<win::COLORREF> px;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x) px.push_back(win::GetPixel(b->Canvas()->Handle(), x, y));
  return px;
}

TEST_F(Glyphs, TheGlyphGoesThroughAFormStreamPixelForPixel) {
  auto* from = new TSpeedButton(nullptr);
  Paint(from->Glyph());
  TMemoryStream stream;
  {
    // The writer buffers its output, so its block ends before the stream is rewound and read.
    TWriter w(&stream, 4096);
    w.WriteRootComponent(from);
  }
  stream.SetPosition(0);
  auto* to = new TSpeedButton(nullptr);
  {
    TReader r(&stream, 4096);
    r.ReadRootComponent(to);
  }
  EXPECT_EQ(to->Glyph()->Width(), 3);
  EXPECT_EQ(to->Glyph()->Height(), 2);
  EXPECT_EQ(Pixels(to->Glyph()), Pixels(from->Glyph()));
  // SetGlyph copies; nil empties.
  auto* copy = new TSpeedButton(nullptr);
  copy->SetGlyph(from->Glyph());
  EXPECT_EQ(Pixels(copy->Glyph()), Pixels(from->Glyph()));
  copy->SetGlyph(nullptr);
  EXPECT_EQ(copy->Glyph()->Width(), 0);
  for (TSpeedButton* b : {from, to, copy}) b->Free();
}

TEST_F(Glyphs, DataThatIsNoReadableBitmapIsRefusedAndThePictureStays) {
  TBitmap* good = new TBitmap;
  Paint(good);
  TMemoryStream saved;
  good->SaveToStream(&saved);
  const auto* bytes = static_cast<const std::uint8_t*>(saved.Memory());
  // A copy of the saved bytes, so each case can damage its own data and leave the original as it
  // was.
  const std::vector<std::uint8_t> valid(bytes, bytes + saved.Size());
  struct Case {
    const char* what;
    size_t at;  // the byte changed (kept within the data)
    std::uint8_t value;
    size_t cut;  // bytes dropped from the end
  };
  // The data is a 4-byte length followed by a bitmap file, hence offsets of 4 plus the place in
  // the file. The width starts at 18 with its low byte, where 3 becomes 0; its high byte is at 21,
  // where 0x10 makes it 0x10000003. Bits per pixel are at 28 and the compression at 30.
  const Case cases[] = {
      {"a length beyond the data", 0, 0xFF, 0},
      {"no BM signature", 4, 'X', 0},
      {"a width of 0", 4 + 18, 0, 0},
      {"a side above 4096", 4 + 21, 0x10, 0},
      {"8 bits a pixel", 4 + 28, 8, 0},
      {"compressed", 4 + 30, 1, 0},
      {"rows missing", 0, valid[0], 10},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> data = valid;
    data[c.at] = c.value;
    data.resize(data.size() - c.cut);
    // The length is made to fit the shortened data, so the refusal comes from the missing rows and
    // not from a length beyond the end.
    if (c.cut) data[0] = static_cast<std::uint8_t>(data.size() - 4);
    TMemoryStream in;
    in.WriteBuffer(data.data(), static_cast<Integer>(data.size()));
    in.SetPosition(0);
    TBitmap* b = new TBitmap;
    // Gives the bitmap a picture before the load, so that one emptied or half replaced by the
    // refused data would differ from good.
    Paint(b);
    try {
      b->LoadFromStream(&in);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is not valid") << c.what;
    }
    EXPECT_EQ(Pixels(b), Pixels(good)) << c.what;
    b->Free();
  }
  good->Free();
}

// Where glyph and caption go in a 189-pixel button for a 16-pixel glyph and
// a 60-pixel caption, by Margin and Spacing.
TEST(SpeedButtonLayout, MarginAndSpacingPlaceGlyphAndCaption) {
  const struct {
    Integer margin, spacing, glyphLeft, textLeft;
  } cases[] = {
      {8, -1, 8, 8 + 16 + (189 - 8 - 16 - 60) / 2},        // the caption centred in the room right of the glyph
      {-1, 4, (189 - 80) / 2, (189 - 80) / 2 + 20},        // glyph and caption centred together
      {-1, -1, (189 - 76) / 3, 2 * ((189 - 76) / 3) + 16},  // the room shared in three
      {8, 4, 8, 28},                                       // both given
  };
  for (const auto& c : cases) {
    const TSpeedButton::Layout l = TSpeedButton::LayOut(189, 16, 60, c.margin, c.spacing);
    EXPECT_EQ(l.glyphLeft, c.glyphLeft) << c.margin << " " << c.spacing;
    EXPECT_EQ(l.textLeft, c.textLeft) << c.margin << " " << c.spacing;
  }
  // Without a caption the glyph is centred, without a glyph the caption.
  EXPECT_EQ(TSpeedButton::LayOut(189, 16, 0, 8, -1).glyphLeft, (189 - 16) / 2);
  EXPECT_EQ(TSpeedButton::LayOut(189, 0, 60, 8, -1).textLeft, (189 - 60) / 2);
}

}  // namespace
