// Version resources: the version block of a file (its resource RT_VERSION,
// first name, first language; see win/pe.h for the images it reads) and
// the values in it.
//
// The file holds the block in UTF-16. What GetFileVersionInfoA hands out is
// the block converted to 8 bits, so that every pointer VerQueryValueA gives
// lies inside the caller's buffer and a string is ready to use: each node
// is its length (16 bits, counting the node and its children), the length
// of its value in bytes, its key (8-bit, zero-terminated), then on 32-bit
// boundaries its value and its children. Texts of a string table are in
// the code page that the table's name carries ("040904E4": 1252), or the
// session's ANSI code page when that is 0, Unicode, or unknown to the host;
// keys are ASCII. Binary values (the fixed part, the translation table)
// are copied as they are.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

// The fixed part of a version block, its root's value.
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// The size in bytes of the file's converted version block; *handle (when
// given) is set to 0. 0 when there is none, with the last error:
// ERROR_INVALID_PARAMETER (no name), ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED (the file cannot be opened),
// ERROR_RESOURCE_DATA_NOT_FOUND (no image, no resources, or a file whose
// headers, directory or block do not hold together or are cut off),
// ERROR_RESOURCE_TYPE_NOT_FOUND (resources but no version block).
DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle);
// Fills data with the converted block (the handle is ignored). FALSE with
// the errors above, ERROR_INVALID_PARAMETER for no buffer, and
// ERROR_INSUFFICIENT_BUFFER, writing nothing, when len is smaller than
// the size GetFileVersionInfoSizeA gives: a block is never handed out cut.
BOOL GetFileVersionInfoA(const char* fileName, DWORD handle, DWORD len, void* data);
// Looks a value up in a block that GetFileVersionInfoA filled. subBlock is
// a path of keys separated by backslashes, compared without regard to case
// ("\" or "": the fixed part; "\VarFileInfo\Translation": the 32-bit
// entries, language in the low and code page in the high 16 bits;
// "\StringFileInfo\040904e4\CompanyName": the zero-terminated text). TRUE
// with *buffer at the value inside the block and *len its length in bytes
// (a text's counting its zero; 0 for a node without a value); FALSE with
// ERROR_RESOURCE_TYPE_NOT_FOUND for a path the block lacks,
// ERROR_INVALID_PARAMETER for a null argument or a block that is no
// converted block. Reads stay within the block's length and each node's.
BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* len);

// The converted block of a version block as a file holds it; nothing when
// it does not hold together (a node that leaves its parent, a key without
// its end, nesting deeper than 16, a converted block above 64 KiB).
std::optional<std::string> ConvertVersionBlock(std::string_view wide);

}  // namespace win
