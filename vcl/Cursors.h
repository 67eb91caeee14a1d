// The class library's cursor numbers (TCursor) and their names.
//
// Negative numbers are the library's own cursors, kept by Screen->Cursors
// (vcl/Screen.h): most are the system's cursors, a few it draws itself.
// crDefault leaves the choice to the control's parent; crNone is no cursor.
#pragma once
#include <string_view>

#include "vcl/TypInfo.h"
#include "vcl/Types.h"

namespace vcl {

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
// The four-way arrow under its older name; -5 holds the system's older
// four-way cursor, which is the same cursor.
inline constexpr TCursor crSize = -22;

// The names of the cursor numbers, for properties of type TCursor.
TIdentMap CursorIdents();
// The name of a cursor number ("crHandPoint"); false for a number without one.
bool CursorToIdent(Integer cursor, String& ident);
// The number of a cursor name, compared without case; false for an unknown name.
bool IdentToCursor(std::string_view ident, Integer& cursor);

}  // namespace vcl
