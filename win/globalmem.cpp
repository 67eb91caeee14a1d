/*
 * Keeps the session's global memory blocks in one table, keyed by handle. The owner's pid decides
 * a block's fate: GlobalFree and the end of a process remove blocks with a matching pid, while
 * AdoptGlobal sets it to 0, which puts the block out of reach of both until DropGlobal erases it.
 */
#include "win/globalmem.h"

#include <unordered_map>

#include "win/error.h"
#include "win/process.h"
#include "win/session.h"

namespace win {
namespace session {
namespace {

struct Block {
  std::vector<BYTE> bytes;  // its content; never resized, so a locked pointer stays valid
  DWORD pid = 0;            // the owning process; 0: the session (clipboard data)
  int locks = 0;            // GlobalLock calls not yet matched by GlobalUnlock
};

struct GlobalMemory : Service {
  std::unordered_map<HGLOBAL, Block> blocks;  // live blocks by handle

  void ProcessEnded(DWORD pid) override {
    std::erase_if(blocks, [pid](const auto& b) { return b.second.pid == pid; });
  }
};

GlobalMemory& State() { return Get<GlobalMemory>(); }

// The block of a handle, setting ERROR_INVALID_HANDLE when there is none.
Block* Need(HGLOBAL mem) {
  // The pointer returned stays good while other blocks come and go, since an unordered_map does
  // not move its elements; it dies when this block is erased.
  auto& b = State().blocks;
  auto it = b.find(mem);
  if (it == b.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

bool AdoptGlobal(HGLOBAL mem) {
  auto& b = State().blocks;
  auto it = b.find(mem);
  // A block already adopted has pid 0 and so fails here like an unknown handle. No error code is
  // set, unlike in Need.
  if (it == b.end() || it->second.pid != GetCurrentProcessId()) return false;
  it->second.pid = 0;
  return true;
}

HGLOBAL NewSessionGlobal(const std::vector<BYTE>& bytes) {
  const HGLOBAL h = NewHandle();
  State().blocks[h] = Block{bytes, 0, 0};
  return h;
}

const std::vector<BYTE>* GlobalBytes(HGLOBAL mem) {
  auto& b = State().blocks;
  auto it = b.find(mem);
  return it == b.end() ? nullptr : &it->second.bytes;
}

void DropGlobal(HGLOBAL mem) { State().blocks.erase(mem); }

}  // namespace session

using namespace session;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (Fails("GlobalAlloc")) return 0;
  // Checked before the vector is built, so an oversized request ends in an error code and not in a
  // huge allocation.
  if (bytes > kGlobalLimit) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const HGLOBAL h = NewHandle();
  State().blocks[h] = Block{std::vector<BYTE>(bytes), GetCurrentProcessId(), 0};
  return h;
}

void* GlobalLock(HGLOBAL mem) {
  Block* b = Need(mem);
  if (!b) return nullptr;
  ++b->locks;
  return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  Block* b = Need(mem);
  if (!b) return FALSE;
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // After two locks, the first unlock leaves 1 and returns TRUE; the second leaves 0 and returns
  // FALSE with ERROR_SUCCESS.
  if (--b->locks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL mem) {
  Block* b = Need(mem);
  return b ? static_cast<SIZE_T>(b->bytes.size()) : 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  Block* b = Need(mem);
  if (!b) return mem;
  if (b->pid != GetCurrentProcessId()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return mem;
  }
  // The lock count is not consulted: pointers from GlobalLock end here even if locks are left.
  State().blocks.erase(mem);
  return 0;
}

}  // namespace win
