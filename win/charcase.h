// Case mapping and comparison of 8-bit text in the session's ANSI code page,
// as user32's CharUpperBuffA/CharLowerBuffA and kernel32's CompareStringA
// do them. The mapping is Unicode's: each character is taken to UTF-32,
// mapped there and brought back; a character whose other case the code page
// cannot hold keeps its case.
//
// The sort order of CompareStringA: characters fall into three groups,
// punctuation, spaces and symbols first, then digits, then letters; within a
// group they sort by their lower-case code point. Strings equal so far are
// ordered by length, then, unless case is ignored, a lower-case letter sorts
// before its upper-case form at the first place where they differ. There is
// no accent folding (an accented letter sorts after the plain letters) and no
// word-sort special case for hyphens and apostrophes.
#pragma once
#include "win/types.h"

namespace win {

using LCID = DWORD;

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

inline constexpr DWORD NORM_IGNORECASE = 0x00000001;

inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;

// Maps length bytes of text in place to upper / lower case; the result is the
// number of bytes processed (0 for a null text with a length).
DWORD CharUpperBuffA(CHAR* text, DWORD length);
DWORD CharLowerBuffA(CHAR* text, DWORD length);

// Compares two strings of the given lengths (-1: up to the terminator) in
// the order described above; the session has one locale, so locale only
// needs to be a value. The result is CSTR_LESS_THAN, CSTR_EQUAL or
// CSTR_GREATER_THAN, or 0 with the last error set (ERROR_INVALID_FLAGS for a
// flag other than NORM_IGNORECASE, ERROR_INVALID_PARAMETER for a null string).
int CompareStringA(LCID locale, DWORD flags, const CHAR* s1, int len1, const CHAR* s2, int len2);

}  // namespace win
