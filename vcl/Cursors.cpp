/*
 * Gives cursor numbers their names and back, with both lookups and CursorIdents() working from one
 * table.
 */
#include "vcl/Cursors.h"

namespace vcl {
namespace {

// A cursor constant needs a row here to have a name; -5 has none. crSizeAll and crSize are both
// -22, so two names lead to the same number.
constexpr TIdentMapEntry kCursors[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},         {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},   {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},         {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},     {crSize, "crSize"},
};

}  // namespace

TIdentMap CursorIdents() { return kCursors; }

bool CursorToIdent(Integer cursor, String& ident) { return IntToIdent(cursor, ident, kCursors); }
bool IdentToCursor(std::string_view ident, Integer& cursor) { return IdentToInt(ident, cursor, kCursors); }

}  // namespace vcl
