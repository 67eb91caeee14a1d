#include "vcl/Component.h"

#include <algorithm>

#include "vcl/Exception.h"
#include "vcl/List.h"
#include "vcl/TypInfo.h"
#include "win/ascii.h"

namespace vcl {

namespace {

// Plain ASCII ranges, so accented letters are refused whatever the locale.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

bool IsValidIdent(std::string_view s) {
  if (s.empty() || !IsIdentStart(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), IsIdentChar);
}

// Does nothing when c is not in the list, so callers need not check first.
void Erase(std::vector<TComponent*>& list, TComponent* c) {
  auto it = std::find(list.begin(), list.end(), c);
  if (it != list.end()) list.erase(it);
}

void DeclareComponent(TMetaClass& meta) {
  Publish<TComponent>(meta)
      .Property("Name", &TComponent::Name, &TComponent::SetName)
      .Stored(false)  // the writer puts the name in the object's header
      .Property("Tag", &TComponent::Tag, &TComponent::SetTag)
      .Default(0);
}

}  // namespace

KB_IMPLEMENT_CLASS(TComponent, DeclareComponent)

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

// Destroying is repeated here for a destruction that did not pass through BeforeDestruction; its
// csDestroying test makes the second call harmless.
TComponent::~TComponent() {
  Destroying();
  // Each one told forgets us first, so a handler that frees more cannot
  // find us in its list.
  while (!freeNotifies_.empty()) {
    TComponent* c = freeNotifies_.back();
    freeNotifies_.pop_back();
    Erase(c->freeNotifies_, this);
    c->Notification(this, opRemove);
  }
  // owner_ is still set during the steps above; it is null here already when the owner's
  // DestroyComponents started this destruction.
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::AfterConstruction() {
  inherited::AfterConstruction();
  constructed_ = true;
  if (owner_) owner_->UpdateNotified(this);
}

void TComponent::BeforeDestruction() { Destroying(); }

bool TComponent::Silent() const {
  if (!constructed_ || !components_.empty()) return false;
  const TClass cls = ClassType();
  return cls->type && *cls->type == typeid(*this) && !cls->ownNotification;
}

void TComponent::UpdateNotified(TComponent* component) {
  auto at = std::find(notified_.rbegin(), notified_.rend(), component);
  const bool listed = at != notified_.rend();
  const bool silent = component->owner_ != this || component->Silent();
  if (listed && silent) {
    notified_.erase(std::next(at).base());
  } else if (!listed && !silent) {
    // In the order of components_: before the first listed one that comes after it.
    auto pos = std::find(components_.rbegin(), components_.rend(), component).base();
    auto before = notified_.end();
    for (auto c = pos; c != components_.end() && before == notified_.end(); ++c)
      before = std::find(notified_.begin(), notified_.end(), *c);
    notified_.insert(before, component);
  }
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    IndexName(c, c->name_, false);
    c->owner_ = nullptr;
    UpdateNotified(c);
    if (components_.empty() && owner_) owner_->UpdateNotified(this);
    c->Free();
  }
}

TComponent* TComponent::Components(Integer index) const {
  if (index < 0 || index >= ComponentCount()) ListIndexError(index);
  return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = names_.find(win::LowerAscii(name));
  return it == names_.end() ? nullptr : it->second;
}

void TComponent::IndexName(TComponent* component, const String& name, bool add) {
  if (name.empty()) return;
  if (add) {
    names_.emplace(win::LowerAscii(name), component);
    return;
  }
  auto it = names_.find(win::LowerAscii(name));
  if (it != names_.end() && it->second == component) names_.erase(it);
}

void TComponent::SetName(const String& value) {
  if (value == name_) return;
  if (!value.empty() && !IsValidIdent(value))
    throw EComponentError("'" + value + "' is not a valid component name");
  if (owner_) owner_->ValidateRename(this, name_, value);
  else ValidateRename(nullptr, name_, value);
  SetReference(false);
  if (owner_) owner_->IndexName(this, name_, false);
  name_ = value;
  if (owner_) owner_->IndexName(this, name_, true);
  SetReference(true);
}

// Raises only for a component owned here; the call with nullptr for a component without an owner
// therefore passes.
void TComponent::ValidateRename(TComponent* component, const String& curName, const String& newName) {
  if (component && component->owner_ == this && !detail::SameName(curName, newName) && FindComponent(newName))
    throw EComponentError("A component named " + newName + " already exists");
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  for (TComponent* o = this; o; o = o->owner_)
    if (o == component) throw EComponentError("A component cannot own itself");
  if (FindComponent(component->name_))
    throw EComponentError("A component named " + component->name_ + " already exists");
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  IndexName(component, component->name_, true);
  component->owner_ = this;
  UpdateNotified(component);
  if (components_.size() == 1 && owner_) owner_->UpdateNotified(this);
  component->SetReference(true);
  if (state_.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  Notification(component, opRemove);
  if (component->owner_ != this) return;  // a handler moved it on
  component->SetReference(false);
  Erase(components_, component);
  IndexName(component, component->name_, false);
  component->owner_ = nullptr;
  UpdateNotified(component);
  if (components_.empty() && owner_) owner_->UpdateNotified(this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // By index, afresh each time: a handler may free or move what it is told
  // of. Silent components would do nothing with it.
  for (size_t i = 0; i < notified_.size(); ++i) notified_[i]->Notification(component, operation);
}

// Enters each component in the other's list, once however often it is asked. The destructor relies
// on this symmetry to remove itself from the other side.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
    freeNotifies_.push_back(component);
  if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
      component->freeNotifies_.end())
    component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  Erase(freeNotifies_, component);
  Erase(component->freeNotifies_, this);
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  SetState(csDesigning, value);
  if (setChildren)
    for (TComponent* c : components_) c->SetDesigning(value, true);
}

void TComponent::SetState(TComponentStateItem item, bool on) {
  if (on) state_.Include(item);
  else state_.Exclude(item);
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

// Needs both an owner and a name, and a published field of that name in the owner's class;
// otherwise nothing happens. Clearing touches the field only while it still points here, so a
// value assigned by other code survives.
void TComponent::SetReference(bool enable) {
  if (!owner_ || name_.empty()) return;
  const TFieldInfo* field = FindField(owner_->ClassType(), name_);
  if (!field) return;
  if (enable) {
    // A field of another class is left alone rather than pointed at the wrong type.
    if (InheritsFrom(field->FieldClass())) field->Set(owner_, this);
  } else if (field->Get(owner_) == this) {
    field->Set(owner_, nullptr);
  }
}

TRegisterComponentsProc RegisterComponentsProc;

void RegisterComponents(const String& page, std::initializer_list<TClass> classes) {
  if (!RegisterComponentsProc) throw EComponentError("Invalid component registration");
  RegisterComponentsProc(page, std::vector<TClass>(classes));
}

}  // namespace vcl
