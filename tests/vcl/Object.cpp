/*
 * Checks the object model that the class macros and TObject provide: destruction through Free,
 * metaclasses, checked casts, the class registry and the default Assign. Three small classes serve
 * as subjects: TDerived descends from TBase, while TOther is a sibling of TBase, so a cast or
 * assignment between the two branches has to fail. TBase and TDerived write to one shared log as
 * they are destroyed, which makes the order visible.
 */
#include "vcl/Object.h"

#include <gtest/gtest.h>

#include <vector>

#include "vcl/Exception.h"
#include "vcl/Persistent.h"

namespace {

using namespace vcl;

std::vector<std::string> g_log;

class TBase : public TPersistent {
  KB_CLASS(TBase, TPersistent)
 public:
  TBase() = default;
  void BeforeDestruction() override { g_log.push_back("before"); }
  ~TBase() override { g_log.push_back("~base"); }
};

class TDerived : public TBase {
  KB_CLASS(TDerived, TBase)
 public:
  ~TDerived() override { g_log.push_back("~derived"); }
};

class TOther : public TPersistent {
  KB_CLASS(TOther, TPersistent)
};

KB_IMPLEMENT_CLASS(TBase, nullptr)
KB_IMPLEMENT_CLASS(TDerived, nullptr)
KB_IMPLEMENT_CLASS(TOther, nullptr)

TEST(Object, FreeRunsBeforeDestructionFirst) {
  // Destroying a TBase or TDerived in another test writes to the log too, so it has to start empty
  // here.
  g_log.clear();
  // Held as a TObject, so the derived destructor is reached through virtual dispatch.
  TObject* o = new TDerived;
  o->Free();
  EXPECT_EQ(g_log, (std::vector<std::string>{"before", "~derived", "~base"}));
}

TEST(Object, MetaclassNamesParentsAndVirtualConstruction) {
  TDerived d0;  // stack objects are fine for reading metadata
  EXPECT_EQ(TDerived::StaticClass()->name, "TDerived");
  EXPECT_EQ(TDerived::StaticClass()->parent, TBase::StaticClass());
  EXPECT_TRUE(TDerived::StaticClass()->InheritsFrom(TPersistent::StaticClass()));
  EXPECT_FALSE(TBase::StaticClass()->InheritsFrom(TDerived::StaticClass()));
  // The metaclass builds the object with no class named at the point of creation beyond the
  // metaclass itself; ClassType shows that a TDerived came out.
  TObject* made = TDerived::StaticClass()->Create();
  EXPECT_EQ(made->ClassType(), TDerived::StaticClass());
  made->Free();
}

TEST(Object, CheckedCast) {
  TObject* d = new TDerived;
  EXPECT_EQ(As<TBase>(d), d);
  // On a mismatch As raises and Cast gives null. A null object passes through As without raising.
  EXPECT_THROW(As<TOther>(d), EInvalidCast);
  EXPECT_EQ(Cast<TOther>(d), nullptr);
  EXPECT_EQ(As<TOther>(static_cast<TObject*>(nullptr)), nullptr);
  try {
    As<TOther>(d);
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), "Invalid class typecast");
  }
  d->Free();
}

TEST(Object, RegistryIsCaseInsensitive) {
  RegisterClass(TDerived::StaticClass());
  RegisterClass(TDerived::StaticClass());  // the same class again is fine
  EXPECT_EQ(GetClass("tderived"), TDerived::StaticClass());
  EXPECT_EQ(FindClass("TDERIVED"), TDerived::StaticClass());
  EXPECT_EQ(GetClass("TNothing"), nullptr);
  EXPECT_THROW(FindClass("TNothing"), EClassNotFound);
  // Takes the class out again so that the registry does not carry it into other tests.
  UnRegisterClass(TDerived::StaticClass());
  EXPECT_EQ(GetClass("TDerived"), nullptr);
}

// The message names the source first and the target second; a null source is called nil.
TEST(Persistent, AssignWithoutConversionNamesBothClasses) {
  TBase* a = new TBase;
  TOther* b = new TOther;
  try {
    a->Assign(b);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TOther to a TBase");
  }
  try {
    a->Assign(nullptr);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TBase");
  }
  a->Free();
  b->Free();
}

}  // namespace
