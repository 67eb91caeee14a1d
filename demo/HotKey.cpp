/*
 * Publishes the dialog's label, key edit and two buttons under their member names, so that they
 * can be found by name.
 */
#include "demo/HotKey.h"

#include "vcl/TypInfo.h"

namespace kbdemo {

namespace {

void DeclareHotKeyDialog(vcl::TMetaClass& meta) {
  using T = TfrmHotKey;
  vcl::Publish<T>(meta)
      .Field("lblHotKey", &T::lblHotKey)
      .Field("htkHotKey", &T::htkHotKey)
      .Field("btnOK", &T::btnOK)
      .Field("btnCancel", &T::btnCancel);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmHotKey, DeclareHotKeyDialog)

}  // namespace kbdemo
