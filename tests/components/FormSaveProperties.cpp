// Every published property of every component and control of the class
// library and the component library, at its boundary values, written with a
// form and read back into another: the values read are the values written,
// and the reader meets no error. The classes are walked as the program holds
// them, so a class that is added is covered without a word here.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "AppTest.h"
#include "components/FSearch.h"
#include "components/FormSave.h"
#include "vcl/Collection.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/Strings.h"
#include "vcl/TypInfo.h"

namespace {

using namespace vcl;
using kb::TFormSaver;

// Whether cls is a hidden host window, which a component makes for itself:
// named so, or derived from the host window base.
bool IsHost(TClass cls) {
  const std::string& name = cls->name;
  if (name.size() > 4 && name.compare(name.size() - 4, 4, "Host") == 0) return true;
  for (TClass c = cls; c; c = c->parent)
    if (c->name == "THostWindow") return true;
  return false;
}

// Whether cls is one of the libraries' components that a form can hold:
// not one of the tests' own, not abstract, not a form (forms are the roots
// written), not the application objects, and not a hidden host window.
bool Placeable(const TClassSource& c) {
  const std::string file = c.file;
  const bool library = (file.find("/vcl/") != std::string::npos || file.find("/components/") != std::string::npos) &&
                       file.find("/tests/") == std::string::npos;
  const std::string& name = c.cls->name;
  return library && c.cls->factory && c.cls->InheritsFrom(TComponent::StaticClass()) &&
         !c.cls->InheritsFrom(TCustomForm::StaticClass()) && name != "TApplication" && name != "TScreen" &&
         !IsHost(c.cls);
}

// Every published value of obj, one "path=value" line each, subobjects,
// collections and lists included; a value whose stored rule says no (it
// follows from others, or from the parent) is marked with a leading "~".
void Snapshot(TObject* obj, const std::string& path, std::string& out, bool stored = true, int depth = 0) {
  if (depth > 8) return;
  const std::string mark = stored ? "" : "~";
  if (auto* strings = Cast<TStrings>(obj)) out += mark + path + "Text=" + strings->Text() + "\n";
  if (auto* coll = Cast<TCollection>(obj)) {
    out += mark + path + "Count=" + std::to_string(coll->Count()) + "\n";
    for (Integer i = 0; i < coll->Count(); ++i)
      Snapshot(coll->Items(i), path + "[" + std::to_string(i) + "].", out, stored, depth + 1);
  }
  for (const TPropInfo* p : GetPropList(obj->ClassType())) {
    const bool keep = stored && IsStoredProp(obj, p);
    const std::string at = (keep ? "" : "~") + path + p->name;
    switch (p->kind) {
      case tkInteger:
      case tkChar:
      case tkEnumeration:
      case tkSet:
      case tkInt64: out += at + "=" + std::to_string(GetOrdProp(obj, p)) + "\n"; break;
      case tkFloat: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17Lg", static_cast<long double>(GetFloatProp(obj, p)));
        out += at + "=" + buf + "\n";
        break;
      }
      case tkLString: out += at + "='" + GetStrProp(obj, p) + "'\n"; break;
      case tkWString: out += at + "='" + detail::WideToString(GetWideStrProp(obj, p)) + "'\n"; break;
      case tkMethod: out += at + "=" + GetMethodProp(obj, p).name + "\n"; break;
      case tkClass: {
        TObject* v = GetObjectProp(obj, p);
        if (!v) out += at + "=nil\n";
        // A reference to the form is to the root, whatever name the form read into bears.
        else if (Cast<TCustomForm>(v)) out += at + "=<form>\n";
        else if (auto* c = Cast<TComponent>(v)) out += at + "=" + c->Name() + "\n";
        else Snapshot(v, path + p->name + ".", out, keep, depth + 1);
        break;
      }
      case tkUnknown: break;
    }
  }
}

// The lines of a snapshot that are stored, and the matching lines of
// another: what a round trip must give back.
std::string StoredPart(const std::string& written, const std::string& read) {
  std::map<std::string, std::string> values;
  auto each = [](const std::string& snap, const std::function<void(const std::string&, const std::string&)>& f) {
    for (size_t at = 0, nl; (nl = snap.find('\n', at)) != std::string::npos; at = nl + 1) {
      std::string line = snap.substr(at, nl - at);
      if (!line.empty() && line[0] == '~') line.erase(0, 1);
      const size_t eq = line.find('=');
      f(line.substr(0, eq), line.substr(eq + 1));
    }
  };
  each(read, [&](const std::string& k, const std::string& v) { values[k] = v; });
  std::string out;
  for (size_t at = 0, nl; (nl = written.find('\n', at)) != std::string::npos; at = nl + 1) {
    const std::string line = written.substr(at, nl - at);
    if (line.empty() || line[0] == '~') continue;
    const std::string key = line.substr(0, line.find('='));
    out += key + "=" + (values.count(key) ? values[key] : "(missing)") + "\n";
  }
  return out;
}

std::string StoredOnly(const std::string& snap) { return StoredPart(snap, snap); }

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

// One value to give a property: what it does to the object, and a label.
struct Value {
  std::string label;
  std::function<void(TObject*, const TPropInfo*)> set;
};

std::vector<Value> Values(const TPropInfo* p, TComponent* form) {
  std::vector<Value> v;
  auto ord = [&](Int64 n, std::string label) {
    v.push_back({label, [n](TObject* o, const TPropInfo* q) { SetOrdProp(o, q, n); }});
  };
  switch (p->kind) {
    case tkInteger:
    case tkInt64:
      for (Int64 n : {Int64{0}, Int64{1}, Int64{-1}, p->minValue, p->maxValue}) ord(n, std::to_string(n));
      if (p->defaultValue) {
        ord(*p->defaultValue, "default");
        ord(*p->defaultValue + 1, "default + 1");
      }
      break;
    case tkChar:
      for (Int64 n : {Int64{0}, Int64{'A'}, Int64{255}}) ord(n, std::to_string(n));
      break;
    case tkEnumeration:
      for (Integer i = 0; i < p->enumType->Count(); ++i) ord(i, p->enumType->Name(i));
      break;
    case tkSet:
      ord(0, "[]");
      ord(p->maxValue, "all");
      for (Integer i = 0; i < p->enumType->Count(); ++i) ord(Int64{1} << i, p->enumType->Name(i));
      if (p->defaultValue) ord(*p->defaultValue, "default");
      break;
    case tkFloat:
      for (double d : {0.0, 0.5, -1.25, 1e10})
        v.push_back({std::to_string(d), [d](TObject* o, const TPropInfo* q) { SetFloatProp(o, q, d); }});
      break;
    case tkLString:
    case tkWString:
      for (const char* s : {"", "x", "it's", "C:\\", "\xE9t\xE9"})
        v.push_back({std::string("'") + s + "'", [s](TObject* o, const TPropInfo* q) { SetStrProp(o, q, s); }});
      v.push_back({"300 characters", [](TObject* o, const TPropInfo* q) { SetStrProp(o, q, std::string(300, 'L')); }});
      break;
    case tkClass: {
      const TClass cls = p->PropClass();
      if (cls && cls->InheritsFrom(TComponent::StaticClass())) {
        v.push_back({"nil", [](TObject* o, const TPropInfo* q) { SetObjectProp(o, q, nullptr); }});
        if (form->InheritsFrom(cls))
          // The form the probe is on: the one passed here is gone by the time the value is set.
          v.push_back({"the form", [](TObject* o, const TPropInfo* q) {
                         auto* c = Cast<TComponent>(o);
                         SetObjectProp(o, q, c ? c->Owner() : nullptr);
                       }});
      }
      break;
    }
    case tkMethod:  // bound to a form's published methods in the saver's own tests
    case tkUnknown: break;
  }
  return v;
}

// A property reached from the component: a dotted path through
// subobjects, or through the first item of a collection.
struct Target {
  std::string path;
  std::function<TObject*(TComponent*)> object;  // the object that has the property
  const TPropInfo* prop;
};

void Targets(TClass cls, const std::string& path, const std::function<TObject*(TComponent*)>& object,
             TObject* sample, std::vector<Target>& out, int depth = 0) {
  if (depth > 4) return;
  for (const TPropInfo* p : GetPropList(cls)) {
    if (p->kind == tkClass) {
      TObject* sub = GetObjectProp(sample, p);
      if (!sub || Cast<TComponent>(sub)) {
        if (!p->readOnly) out.push_back({path + p->name, object, p});
        continue;
      }
      const auto subObject = [object, p](TComponent* c) { return GetObjectProp(object(c), p); };
      if (auto* coll = Cast<TCollection>(sub)) {
        // The item's properties, on an item added for the case.
        TCollectionItem* item = coll->Add();
        const auto itemObject = [subObject](TComponent* c) -> TObject* {
          auto* col = As<TCollection>(subObject(c));
          return col->Count() ? col->Items(0) : col->Add();
        };
        out.push_back({path + p->name + "[0]", itemObject, nullptr});
        Targets(item->ClassType(), path + p->name + "[0].", itemObject, item, out, depth + 1);
        coll->Clear();
      } else if (Cast<TStrings>(sub)) {
        out.push_back({path + p->name, subObject, nullptr});
      } else {
        Targets(sub->ClassType(), path + p->name + ".", subObject, sub, out, depth + 1);
      }
    } else if (!p->readOnly && p->kind != tkMethod && !detail::SameName(p->name, "Name")) {
      out.push_back({path + p->name, object, p});
    }
  }
}

class FormSaveProperties : public kbtest::AppTest {
 protected:
  // A form with a saver; the component under test goes on it.
  TForm* NewForm(const char* name) {
    auto* f = New<TForm>(Application, CreateNew);
    f->SetName(name);
    New<TFormSaver>(f)->SetName("cmpSaver");
    return f;
  }
  TComponent* Place(TClass cls, TForm* form) {
    auto* c = static_cast<TComponent*>(cls->Create(form));
    c->SetName("cmpProbe");
    if (auto* control = Cast<TControl>(c)) control->SetParent(form);
    return c;
  }
  // Writes form a with its saver and reads it into a new form; the probe read.
  std::string RoundTrip(TForm* a, std::vector<std::string>& errors) {
    auto* saver = As<TFormSaver>(a->FindComponent("cmpSaver"));
    TMemoryStream m;
    saver->SaveToStream(&m);
    TForm* b = NewForm("frmB");
    auto* loader = As<TFormSaver>(b->FindComponent("cmpSaver"));
    loader->SetOnReadError([&](TReader*, const String& message, bool&) { errors.push_back(message); });
    m.SetPosition(0);
    loader->LoadFromStream(&m);
    std::string snap;
    if (TComponent* probe = b->FindComponent("cmpProbe")) Snapshot(probe, "", snap);
    else errors.push_back("no cmpProbe read");
    b->Free();
    return snap;
  }
};

TEST_F(FormSaveProperties, EveryPropertyAtItsBoundariesReadsBackAsWritten) {
  int classes = 0, cases = 0;
  std::string walked;
  for (const TClassSource& c : ProgramClasses()) {
    if (!Placeable(c)) continue;
    SCOPED_TRACE(c.cls->name);
    ++classes;
    walked += " " + c.cls->name;
    std::vector<Target> targets;
    {
      TForm* f = NewForm("frmA");
      TComponent* sample = Place(c.cls, f);
      Targets(c.cls, "", [](TComponent* x) -> TObject* { return x; }, sample, targets);
      f->Free();
    }
    for (const Target& t : targets) {
      std::vector<Value> values;
      // The form a value may name lives while the values are used.
      TForm* named = nullptr;
      if (t.prop) {
        named = NewForm("frmNamed");
        values = Values(t.prop, named);
      } else {
        // A collection item, or a list's lines.
        values = {{"present", [](TObject*, const TPropInfo*) {}},
                  {"lines", [](TObject* o, const TPropInfo*) {
                     if (auto* s = Cast<TStrings>(o)) s->SetText("one\r\n\r\nit's\r\n" + std::string(300, 'L'));
                   }}};
      }
      for (const Value& v : values) {
        SCOPED_TRACE(t.path + " = " + v.label);
        TForm* a = NewForm("frmA");
        TComponent* probe = Place(c.cls, a);
        bool set = true;
        try {
          v.set(t.object(probe), t.prop);
        } catch (const Exception&) {
          set = false;  // a value the property refuses is no case
        }
        if (set) {
          ++cases;
          std::string written;
          Snapshot(probe, "", written);
          std::vector<std::string> errors;
          EXPECT_EQ(StoredPart(written, RoundTrip(a, errors)), StoredOnly(written));
          EXPECT_EQ(errors, std::vector<std::string>{});
        }
        a->Free();
      }
      if (named) named->Free();
    }
  }
  EXPECT_GE(classes, 10);
  EXPECT_GE(cases, 300);
  std::printf("%d classes, %d cases:%s\n", classes, cases, walked.c_str());
}

TEST_F(FormSaveProperties, StringsTheFileSearchAlwaysStoresAreWrittenEmptyToo) {
  TForm* a = NewForm("frmA");
  auto* search = New<kb::TFileSearch>(a);
  search->SetName("cmpProbe");
  search->SetSearchPath(u"");
  TMemoryStream m;
  As<TFormSaver>(a->FindComponent("cmpSaver"))->SaveComponentToStream(&m, search);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), m.Size()),
            "object cmpProbe: TFileSearch\r\n  SearchPath = ''\r\n  FileMask = '*'\r\n  FolderMask = '*'\r\nend\r\n");
  std::vector<std::string> errors;
  const std::string read = RoundTrip(a, errors);
  EXPECT_NE(read.find("SearchPath=''\n"), std::string::npos) << "the current folder, not C:\\";
  a->Free();
}

TEST_F(FormSaveProperties, TheFormsOwnPropertiesReadBackAsWritten) {
  std::vector<Target> targets;
  {
    TForm* f = NewForm("frmA");
    Targets(f->ClassType(), "", [](TComponent* x) -> TObject* { return x; }, f, targets);
    f->Free();
  }
  int cases = 0;
  for (const Target& t : targets) {
    if (!t.prop) continue;
    TForm* probe = NewForm("frmA");
    const std::vector<Value> values = Values(t.prop, probe);
    probe->Free();
    for (const Value& v : values) {
      SCOPED_TRACE(t.path + " = " + v.label);
      TForm* a = NewForm("frmA");
      try {
        v.set(t.object(a), t.prop);
      } catch (const Exception&) {
        a->Free();
        continue;
      }
      ++cases;
      std::string written;
      Snapshot(a, "", written);
      auto* saver = As<TFormSaver>(a->FindComponent("cmpSaver"));
      TMemoryStream m;
      saver->SaveToStream(&m);
      TForm* b = NewForm("frmB");
      std::vector<std::string> errors;
      auto* loader = As<TFormSaver>(b->FindComponent("cmpSaver"));
      loader->SetOnReadError([&](TReader*, const String& message, bool&) { errors.push_back(message); });
      m.SetPosition(0);
      loader->LoadFromStream(&m);
      std::string read;
      Snapshot(b, "", read);
      // The stored name is taken by form a: b keeps its own.
      EXPECT_EQ(StoredPart(written, read), Replace(StoredOnly(written), "Name='frmA'", "Name='frmB'"));
      EXPECT_EQ(errors, std::vector<std::string>{});
      b->Free();
      a->Free();
    }
  }
  EXPECT_GE(cases, 50);
}

}  // namespace
