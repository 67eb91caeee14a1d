// Text forms shared by the conversion tests and the comparison with Free
// Pascal. Each is written exactly as ObjectBinaryToText lays it out (with
// "\n" for the CRLF it writes), so text -> binary -> text must give it back.
#pragma once
#include <string>
#include <vector>

namespace formfixtures {

// Both pointers refer to string literals, which live as long as the program, so copying a fixture
// is cheap and needs no ownership.
struct Fixture {
  // Shown by the tests as the trace of a failure, so it should tell the fixtures apart.
  const char* name;
  // Compared character by character after Crlf, so the spaces at line ends count: "Split = " keeps
  // its last one, and so does the blank-looking line before a split list element. An editor that
  // trims them breaks the round trip.
  const char* text;
  // Free Pascal's converter writes the same bytes for it: no float suffixes,
  // no item order, no Null, and no wide string that the stream would hold
  // as UTF-8.
  bool comparable;
};

// The fixture with "\n" turned into the CRLF of the text form.
inline std::string Crlf(const char* text) {
  std::string s;
  // Stops at the first zero byte. A zero inside a form is spelled #0 in the text, so it does not
  // end the loop early.
  for (const char* p = text; *p; ++p) {
    // Expects bare "\n" in the input; text that already had CRLF would come out with two carriage
    // returns.
    if (*p == '\n') s += '\r';
    s += *p;
  }
  return s;
}

// The order matters: the skipping test takes the first entry by index and counts its properties,
// so new forms belong after it. Each entry goes through the round trip, resource and skipping
// tests, and must therefore be in the writer's own layout.
inline const std::vector<Fixture>& Fixtures() {
  // Built once, on the first call. Many values sit on a boundary. Exact has 64 characters and
  // stays on one line, while SplitAtCode reaches 64 with its #39, which shows that a code counts
  // as one character. WideMixed takes 8 bytes in both UTF-8 and UTF-16, so it stays UTF-16 and is
  // comparable; 'caf'#233 needs 5 against 8 and is not. Edge is the first integer beyond 32 bits.
  static const std::vector<Fixture> fixtures = {
      {"form with controls, events and references",
       R"(object frmMain: TfrmMain
  Left = 192
  Top = -107
  Width = 870
  Height = 40000
  Tag = -2147483648
  HelpContext = 2147483647
  Caption = 'Main form'
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = [fsBold, fsItalic]
  BorderIcons = []
  OldCreateOrder = False
  Visible = True
  PopupMenu = pmMain
  OnCreate = FormCreate
  OnShow = eveRefresh
  object pnlTop: TPanel
    Align = alTop
    TabOrder = 0
    object btnOK: TButton
      Caption = '&OK'
      Default = True
      OnClick = btnOKClick
    end
    object edtName: TEdit
      Text = ''
      FocusControl = frmOther.edtOther
    end
  end
  object cmpHotKeys: THotKeys
    Active = False
    Target = nil
  end
end
)",
       true},
      {"strings of every length and kind",
       R"(object Strings: TStrings
  Empty = ''
  Quote = 'it'#39's'
  Controls = #13#10'line'#9'tab'#0
  OnlyCodes = #1#2#3
  Exact = '1234567890123456789012345678901234567890123456789012345678901234'
  Split = 
    'The quick brown fox jumps over the lazy dog and keeps running fa' +
    'r away'
  SplitAtCode = 
    '123456789012345678901234567890123456789012345678901234567890123'#39 +
    'x'
  Lines.Strings = (
    'first'
    ''
    
      'a line long enough to be split across two lines of the text form' +
      ' at last')
  Wide = #12354#12356#12358
  WideMixed = #20320#22909'!!'
end
)",
       true},
      {"long strings",
       R"(object Long: TLong
  Text = 
    'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
    'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
    'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
    'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
    'yyyyyyyy'
end
)",
       true},
      {"wide strings held as UTF-8",
       R"(object Wide: TWide
  Accent = 'caf'#233
  Mixed = 'Rubel '#1088#1091#1073#1083#1100
end
)",
       false},
      {"lists, sets and binary data",
       R"(object Data: TData
  EmptyList = ()
  Numbers = (
    1
    -1000
    100000
    1.5)
  Nested = (
    (
      a
      b)
    ()
    'x')
  EmptySet = []
  OneSet = [ofHideReadOnly]
  EmptyBinary = {}
  OneByte = {
    7F}
  Picture = {
    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
    202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F
    FF}
end
)",
       true},
      {"collections",
       R"(object cmpHotKeys: THotKeys
  HotKeys = <
    item
      ShortCut = 16449
      Active = True
    end
    item
    end
    item
      Columns = <
        item
          Caption = 'Name'
          Width = 120
        end>
      Empty = <>
    end>
  After = 1
end
)",
       true},
      {"collection items with an order",
       R"(object Grid: TGrid
  Columns = <
    item [2]
      Caption = 'B'
    end
    item [0]
    end>
end
)",
       false},
      {"floats",
       R"(object Floats: TFloats
  Half = 1.5
  Tenth = 0.1
  Pi = 3.14159265358979
  Small = 0.0001
  Smaller = 1E-5
  Big = 12345678901234.5
  Bigger = 1.5E20
  Negative = -2.75
end
)",
       true},
      {"single, currency, date and Null values",
       R"(object Values: TValues
  Ratio = 0.25s
  Price = 15000c
  Debt = -12345678c
  When = 36526.5d
  Inexact = 1.10000002384186s
  Flags = Null
end
)",
       false},
      {"inherited, inline, positioned and unnamed objects",
       R"(inherited frmChild: TfrmChild
  Caption = 'Child'
  inherited btnOK: TButton [1]
    Left = 10
  end
  inline fraLogin: TfraLogin [300]
    Top = 1
    inherited edtUser: TEdit
    end
  end
  object TTimer
    Interval = 500
  end
  object Later: TLabel [-1]
  end
end
)",
       true},
      {"64-bit integers and identifiers",
       R"(object Big: TBig
  Size = 10000000000
  Least = -9223372036854775808
  Most = 9223372036854775807
  Edge = 2147483648
  Kind = skFiles
  Yes = True
end
)",
       true},
  };
  // The reference stays valid until the program ends, so callers may keep it or index into it
  // without a copy.
  return fixtures;
}

}  // namespace formfixtures
