// The new-hot-key dialog: the user types a key combination.
#pragma once
#include "vcl/ComCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

namespace kbdemo {

class TfrmHotKey : public vcl::TForm {
  KB_CLASS(TfrmHotKey, vcl::TForm)

 public:
  using vcl::TForm::TForm;

  vcl::TLabel* lblHotKey = nullptr;
  vcl::THotKey* htkHotKey = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;
};

}  // namespace kbdemo
