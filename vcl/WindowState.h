// TWindowState: how a window stands on the screen.
#pragma once
#include <string_view>

#include "vcl/TypInfo.h"

namespace vcl {

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

template <>
struct EnumInfo<TWindowState> {
  static constexpr std::string_view name = "TWindowState";
  static constexpr std::string_view names[] = {"wsNormal", "wsMinimized", "wsMaximized"};
};

}  // namespace vcl
