#include "demo/BrowseFolder.h"

namespace kbdemo {

bool BrowseForFolder(win::HWND owner, const char* title, win::BFFCALLBACK callback, vcl::String& path) {
  const vcl::String start = path;
  win::BROWSEINFOA info;
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;
  info.pszDisplayName = nullptr;
  info.lpszTitle = title;
  info.ulFlags = win::BIF_RETURNONLYFSDIRS | win::BIF_RETURNFSANCESTORS;
  info.lpfn = callback;
  info.lParam = reinterpret_cast<win::LPARAM>(start.c_str());
  win::LPITEMIDLIST list = win::SHBrowseForFolderA(&info);
  if (!list) return false;
  char chosen[261] = {};
  win::SHGetPathFromIDListA(list, chosen);
  win::IMalloc* heap = nullptr;
  if (win::SHGetMalloc(&heap) == win::S_OK) heap->Free(list);
  path = chosen;
  return true;
}

}  // namespace kbdemo
