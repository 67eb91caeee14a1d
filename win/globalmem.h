// Global memory objects: blocks of bytes named by a handle, as the clipboard
// takes and hands out its data. A block belongs to the process that made it
// and goes when that process ends; once the clipboard has taken it, it
// belongs to the session and only the clipboard frees it.
#pragma once
#include <cstdint>
#include <vector>

#include "win/types.h"

namespace win {

using SIZE_T = std::uint32_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The largest block GlobalAlloc hands out.
inline constexpr SIZE_T kGlobalLimit = 256u << 20;

// A new zero-filled block of the calling process (the flags change nothing:
// every block is moveable and zeroed). 0 with ERROR_NOT_ENOUGH_MEMORY for
// more than kGlobalLimit bytes.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's first byte, valid until the block is freed, and one more lock;
// null with ERROR_INVALID_HANDLE for no block.
void* GlobalLock(HGLOBAL mem);
// One lock less: TRUE while locks are left; FALSE with ERROR_SUCCESS once
// none is, with ERROR_NOT_LOCKED when there was none.
BOOL GlobalUnlock(HGLOBAL mem);
// The block's size; 0 with ERROR_INVALID_HANDLE for no block.
SIZE_T GlobalSize(HGLOBAL mem);
// Frees a block of the calling process: 0 on success, else the handle with
// ERROR_INVALID_HANDLE (no such block, or one the clipboard holds).
HGLOBAL GlobalFree(HGLOBAL mem);

namespace session {

// For the clipboard: takes a block of the calling process for the session;
// false when there is no such block.
bool AdoptGlobal(HGLOBAL mem);
// A new block of the session holding bytes.
HGLOBAL NewSessionGlobal(const std::vector<BYTE>& bytes);
// The bytes of a block; null for none.
const std::vector<BYTE>* GlobalBytes(HGLOBAL mem);
// Frees a block whatever its owner.
void DropGlobal(HGLOBAL mem);

}  // namespace session
}  // namespace win
