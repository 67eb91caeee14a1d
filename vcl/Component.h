// TComponent: a persistent object with an owner, a name and the components it
// owns.
//
// An owner frees what it owns: Free on a component marks it and everything it
// owns, to any depth, csDestroying (BeforeDestruction, so a derived
// destructor sees it), runs the destructors, tells every component that asked
// for a free notification, frees the owned components newest first, and
// leaves its own owner.
//
// Names: empty, or an identifier (a letter or '_', then letters, digits and
// '_'); unique within the owner without regard to case. When a component of
// name N comes into an owner, or is named N there, the owner's published
// field N (see Publish::Field) points at it; when it leaves, is renamed or is
// freed, that field is cleared.
//
// Notifications: InsertComponent and RemoveComponent call the owner's
// Notification(component, opInsert / opRemove), which passes it on to every
// component the owner owns. A component that holds a reference to one of
// another owner asks for FreeNotification and so hears of its destruction.
// The link goes both ways: when either of the two goes, the other forgets it.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vcl/Persistent.h"
#include "vcl/Set.h"

namespace vcl {

class TReader;  // vcl/Reader.h
class TWriter;  // vcl/Writer.h

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TComponent;
using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
  KB_CLASS(TComponent, TPersistent)

 public:
  // The virtual constructor (TMetaClass::Create) passes the owner.
  using TFactoryArg = TComponent*;

  // Joins owner's components (with no name yet) when owner is not nil. While
  // this runs, the owner's Notification sees the new component as a bare
  // TComponent: its own class's constructor has not run yet.
  explicit TComponent(TComponent* owner);

  TComponent* Owner() const { return owner_; }
  Integer ComponentCount() const { return static_cast<Integer>(components_.size()); }
  // The owned component at index, oldest first; "List index out of bounds (%d)" outside.
  TComponent* Components(Integer index) const;
  // The owned component of that name, compared without case; nil for none or for "".
  TComponent* FindComponent(std::string_view name) const;

  const String& Name() const { return name_; }
  // Raises EComponentError "'%s' is not a valid component name" or "A
  // component named %s already exists"; the name is then unchanged.
  virtual void SetName(const String& value);
  Integer Tag() const { return tag_; }
  void SetTag(Integer value) { tag_ = value; }

  TComponentState ComponentState() const { return state_; }

  // Takes component in (out of the owner it had, if any) and appends it;
  // raises the duplicate-name error first when its name is taken here, and
  // EComponentError when component is this one or one of its owners.
  void InsertComponent(TComponent* component);
  // Takes component out of the owned list and clears its owner; nothing when
  // this is not its owner.
  void RemoveComponent(TComponent* component);
  // Frees the owned components, newest first.
  void DestroyComponents();
  // Marks this component and what it owns csDestroying.
  void Destroying();

  // Asks that component be told (Notification opRemove) when this one is freed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Marks this component (and, with setChildren, what it owns) as being
  // designed. The designer does this; tests standing in for it too.
  void SetDesigning(bool value, bool setChildren = true);

  void AfterConstruction() override;
  void BeforeDestruction() override;
  String GetNamePath() override { return name_; }

  // Streaming hooks. GetChildren calls proc for each component written as a
  // child of this one, relative to root; the default writes none. A
  // component read as a child of this one is owned by GetChildOwner (nil:
  // the reader's root) and parented to GetChildParent. HasParent tells that
  // the component has a parent besides its owner (controls).
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root) {}
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetChildOrder(TComponent* child, Integer order) {}
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* value) {}

 protected:
  ~TComponent() override;

  // After reading: every component read is told once the whole stream is in.
  // The default takes csLoading off.
  virtual void Loaded();
  // component comes into (opInsert) or leaves (opRemove) this owner, or is
  // being freed (free notifications). The default passes it on to every
  // owned component.
  virtual void Notification(TComponent* component, TOperation operation);
  // Raises the duplicate-name error when component, owned here, cannot take newName.
  virtual void ValidateRename(TComponent* component, const String& curName, const String& newName);

  // csLoading and csReading go on and off through the reader.
  void SetState(TComponentStateItem item, bool on);

 private:
  // Sets (enable) or clears the owner's published field of this component's name.
  void SetReference(bool enable);
  void Unlink(TComponent* component);
  // Keeps names_ in step: component, owned here, now bears name (or, with
  // add false, no longer does).
  void IndexName(TComponent* component, const String& name, bool add);
  // True when telling this component of insertions and removals does
  // nothing: it is complete, owns nothing and its class keeps TComponent's
  // Notification. An owner tells only the others (see notified_).
  bool Silent() const;
  // Takes component, owned here, into notified_ or out of it as Silent says.
  void UpdateNotified(TComponent* component);

  TComponent* owner_ = nullptr;
  String name_;
  Integer tag_ = 0;
  TComponentState state_;
  std::vector<TComponent*> components_;   // owned, oldest first
  std::unordered_map<std::string, TComponent*> names_;  // owned ones with a name, by the name in lower case
  std::vector<TComponent*> notified_;     // owned ones that are not Silent, oldest first: those Notification tells
  bool constructed_ = false;              // AfterConstruction has run
  std::vector<TComponent*> freeNotifies_; // components told when this one goes; each also has us

  friend class TReader;
  friend class TWriter;
};

// Palette registration. The host that shows components to a designer (an
// IDE) sets RegisterComponentsProc; RegisterComponents hands it the classes
// with the page they go on, in the order given. With no host listening it
// raises EComponentError "Invalid component registration".
using TRegisterComponentsProc = std::function<void(const String& page, const std::vector<TClass>& classes)>;
extern TRegisterComponentsProc RegisterComponentsProc;
void RegisterComponents(const String& page, std::initializer_list<TClass> classes);

}  // namespace vcl
