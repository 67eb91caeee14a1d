/*
 * Recurses up an instance's class chain to a stopping class, then reads each class's RCDATA
 * resource into that one instance on the way back down. The base resource is therefore applied
 * first, and a derived class's values land on top of it.
 */
#include "vcl/FormResource.h"

#include "vcl/Reader.h"
#include "win/resource.h"

namespace vcl {
namespace {

// Reads the program's RCDATA resource name into instance; false when there
// is none.
bool ReadComponentResource(const String& name, TComponent* instance) {
  const win::HRSRC res = win::FindResourceA(0, name.c_str(), win::RT_RCDATA);
  if (!res) return false;
  const void* data = win::LockResource(win::LoadResource(0, res));
  const win::DWORD size = win::SizeofResource(0, res);
  TMemoryStream image;
  if (size) image.WriteBuffer(data, static_cast<Integer>(size));
  image.SetPosition(0);
  TReader reader(&image, 4096);
  reader.ReadRootComponent(instance);
  return true;
}

bool InitComponent(TComponent* instance, TClass cls, TClass rootAncestor) {
  if (!cls || cls == TComponent::StaticClass() || cls == rootAncestor) return false;
  const bool base = InitComponent(instance, cls->parent, rootAncestor);
  // The read stands left of || so that it runs even when a base class has already loaded
  // something.
  return ReadComponentResource(cls->name, instance) || base;
}

}  // namespace

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
  return InitComponent(instance, instance->ClassType(), rootAncestor);
}

}  // namespace vcl
