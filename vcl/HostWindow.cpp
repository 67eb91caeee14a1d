#include "vcl/HostWindow.h"

#include "vcl/Application.h"
#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/SysUtils.h"

namespace vcl {

KB_IMPLEMENT_CLASS(THostWindow, nullptr)

THostWindow::THostWindow(TComponent* owner) : TWinControl(owner) {
  SetVisible(false);  // first, so that joining a shown form makes no window
  FollowMainForm();
}

THostWindow::~THostWindow() {
  if (link_) link_->host_ = nullptr;
}

void THostWindow::FollowMainForm() { SetParent(Application ? Application->MainForm() : nullptr); }

win::HWND THostWindow::HostHandle() {
  FollowMainForm();
  if (!Parent()) throw EInvalidOperation(Format(SParentRequired, {Name()}));
  return Handle();
}

THostLinkBase::~THostLinkBase() {
  THostWindow* host = host_;
  if (!host) return;
  host->link_ = nullptr;
  host_ = nullptr;
  host->Free();
}

void THostLinkBase::Attach(THostWindow* host) {
  host_ = host;
  host->link_ = this;
}

}  // namespace vcl
