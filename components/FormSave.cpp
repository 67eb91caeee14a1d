#include "components/FormSave.h"

#include "vcl/Application.h"
#include "vcl/FileStream.h"
#include "vcl/Form.h"
#include "vcl/FormConvert.h"
#include "vcl/SafeSave.h"
#include "vcl/Writer.h"
#include "win/scopeexit.h"

namespace kb {

using vcl::TComponent;
using vcl::TMemoryStream;
using vcl::TStream;

namespace {

void DeclareFormSaver(vcl::TMetaClass& meta) {
  using T = TFormSaver;
  vcl::Publish<T>(meta)
      .Property("DataFormat", &T::DataFormat, &T::SetDataFormat)
      .NoDefault()
      .Property("AutoClear", &T::AutoClear, &T::SetAutoClear)
      .NoDefault()
      .Property("OnReadError", &T::OnReadError, &T::SetOnReadError);
}

// Takes the saver out of its form for one operation and puts it back, last,
// when the operation ends, also on an exception. Should a component read
// meanwhile have taken its name, the saver comes back under a free one.
class OutOfForm {
 public:
  OutOfForm(TCustomFormSaver* saver, TComponent* form) : FSaver(saver), FForm(form) { FForm->RemoveComponent(FSaver); }
  ~OutOfForm() {
    try {
      FForm->InsertComponent(FSaver);
      return;
    } catch (const vcl::Exception&) {
    }
    const String base = FSaver->ClassName().substr(1);
    String name;
    for (int i = 1; name.empty() || FForm->FindComponent(name); ++i) name = base + std::to_string(i);
    try {
      FSaver->SetName(name);
      FForm->InsertComponent(FSaver);
    } catch (...) {
      // Nothing is left to try; a destructor must not throw.
    }
  }
  OutOfForm(const OutOfForm&) = delete;
  OutOfForm& operator=(const OutOfForm&) = delete;

 private:
  TCustomFormSaver* FSaver;
  TComponent* FForm;
};

// Back to the start of a stream just written, for the next step to read.
void Rewind(TStream& s) { s.SetPosition(0); }

}  // namespace

KB_IMPLEMENT_CLASS(TFormReader, nullptr)
KB_IMPLEMENT_CLASS(TCustomFormSaver, nullptr)
KB_IMPLEMENT_CLASS(TFormSaver, DeclareFormSaver)

// --- TFormReader ----------------------------------------------------------

TFormReader::TFormReader(TStream* stream, TCustomFormSaver* formSaver) : vcl::TReader(stream, 1024),
                                                                        FFormSaver(formSaver) {}

bool TFormReader::Error(const String& message) {
  bool handled = true;
  if (FFormSaver && FFormSaver->OnReadError()) FFormSaver->OnReadError()(this, message, handled);
  return handled;
}

void TFormReader::SetName(TComponent* component, String& name) {
  if (!component || !component->Owner() || !FFormSaver || name.empty()) return;
  TComponent* owner = component->Owner();
  if (owner->FindComponent(name) == component) return;
  // The saver is out of its form while the form is read: its name stays its own.
  const auto taken = [&](const String& n) {
    return owner->FindComponent(n) || (owner == FFormSaver->FHome && vcl::detail::SameName(n, FFormSaver->Name()));
  };
  String candidate = name;
  for (int counter = 2; taken(candidate); ++counter) candidate = component->ClassName().substr(1) + std::to_string(counter);
  try {
    component->SetName(candidate);
  } catch (const vcl::Exception& e) {
    try {
      component->SetName("");
    } catch (const vcl::Exception&) {
    }
    const String message = "Error reading " + name + ": " + e.Message();
    if (!Error(message)) throw vcl::EReadError(message);
  }
}

// --- TCustomFormSaver -----------------------------------------------------

void TCustomFormSaver::RegisterTypes() {
  TComponent* app = vcl::Application;
  if (!app) return;
  const vcl::Integer forms = app->ComponentCount();
  for (vcl::Integer i = 0; i < forms; ++i) {
    TComponent* form = app->Components(i);
    const vcl::Integer count = form->ComponentCount();
    for (vcl::Integer j = 0; j < count; ++j) vcl::RegisterClass(form->Components(j)->ClassType());
  }
}

void TCustomFormSaver::ClearForm() {
  if (!Owner()) return;
  vcl::TCustomForm* form = vcl::As<vcl::TCustomForm>(Owner());
  for (vcl::Integer i = 0; i < form->ComponentCount();) {
    TComponent* c = form->Components(i);
    if (c == this) ++i;
    else c->Free();
  }
}

void TCustomFormSaver::SaveToDFM(const String& fileName) {
  TComponent* root = Owner();
  if (!root) return;
  vcl::SaveFileSafely(fileName, [&](TStream& file) {
    TMemoryStream image;
    {
      OutOfForm out(this, root);
      vcl::TWriter writer(&image, 1024);
      vcl::As<vcl::TCustomForm>(root)->SetActiveControl(nullptr);
      writer.WriteRootComponent(root);
    }
    Rewind(image);
    if (FDataFormat == dfText) {
      vcl::ObjectBinaryToText(&image, &file);
    } else {
      TMemoryStream text;
      vcl::ObjectBinaryToText(&image, &text);
      Rewind(text);
      vcl::ObjectTextToResource(&text, &file);
    }
  });
}

void TCustomFormSaver::LoadFromDFM(const String& fileName) {
  RegisterTypes();
  TComponent* root = Owner();
  if (!root) return;
  // The file is opened and converted whole before anything is cleared: a
  // file that is missing or does not parse leaves the form as it was.
  TMemoryStream image;
  {
    vcl::TFileStream file(fileName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
    if (FDataFormat == dfText) {
      vcl::ObjectTextToBinary(&file, &image);
    } else {
      TMemoryStream text;
      vcl::ObjectResourceToText(&file, &text);
      Rewind(text);
      vcl::ObjectTextToBinary(&text, &image);
    }
  }
  if (FAutoClear) ClearForm();
  Rewind(image);
  // The form's own name must not count as taken when the reader names it
  // after the file; should the reading end before it does, the form gets
  // its name back.
  const String oldName = root->Name();
  root->SetName("");
  try {
    FHome = root;
    const win::ScopeExit home([this] { FHome = nullptr; });
    OutOfForm out(this, root);
    TFormReader reader(&image, this);
    reader.ReadRootComponent(root);
  } catch (...) {
    if (root->Name().empty()) {
      try {
        root->SetName(oldName);
      } catch (const vcl::Exception&) {
      }
    }
    throw;
  }
  vcl::As<vcl::TCustomForm>(root)->Invalidate();
}

void TCustomFormSaver::SaveComponent(TStream* stream, TComponent* component, TComponent* root) {
  TMemoryStream image;
  {
    vcl::TWriter writer(&image, 1024);
    writer.SetRoot(root);
    writer.WriteSignature();
    writer.WriteComponent(component);
  }
  Rewind(image);
  if (FDataFormat == dfBinary) stream->CopyFrom(&image, image.Size());
  else vcl::ObjectBinaryToText(&image, stream);
}

TComponent* TCustomFormSaver::LoadComponent(TStream* stream, TComponent* component, TComponent* root) {
  RegisterTypes();
  TMemoryStream image;
  if (FDataFormat == dfBinary) {
    const vcl::Int64 size = stream->Size();
    if (size > 0) image.CopyFrom(stream, size);
  } else {
    vcl::ObjectTextToBinary(stream, &image);
  }
  Rewind(image);
  TFormReader reader(&image, this);
  reader.BeginReferences();
  const win::ScopeExit end([&reader] { reader.EndReferences(); });
  reader.SetRoot(root);
  reader.ReadSignature();
  TComponent* result = reader.ReadComponent(component);
  reader.FixupReferences();
  return result;
}

// The writer's root: the saver's form; a saver on no form writes the
// component as a root of its own.
TComponent* TCustomFormSaver::WriteRoot(TComponent* component) const { return Owner() ? Owner() : component; }

// The reader's root: the component's owner; a component without one is a
// root itself, so that what is read into it has an owner.
TComponent* TCustomFormSaver::ReadRoot(TComponent* component) { return component->Owner() ? component->Owner() : component; }

void TCustomFormSaver::SaveComponentToStream(TStream* stream, TComponent* component) {
  if (!component) return;
  SaveComponent(stream, component, WriteRoot(component));
}

TComponent* TCustomFormSaver::LoadComponentFromStream(TStream* stream, TComponent* component) {
  if (!component) return nullptr;
  return LoadComponent(stream, component, ReadRoot(component));
}

void TCustomFormSaver::SaveComponentToFile(const String& fileName, TComponent* component) {
  if (!component) return;
  vcl::SaveFileSafely(fileName, [&](TStream& file) { SaveComponent(&file, component, WriteRoot(component)); });
}

TComponent* TCustomFormSaver::LoadComponentFromFile(const String& fileName, TComponent* component) {
  if (!component) return nullptr;
  vcl::TFileStream file(fileName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  return LoadComponent(&file, component, ReadRoot(component));
}

void TCustomFormSaver::SaveToStream(TStream* stream) {
  TComponent* form = Owner();
  if (!form) return;
  OutOfForm out(this, form);
  SaveComponent(stream, form, form);
}

void TCustomFormSaver::LoadFromStream(TStream* stream) {
  TComponent* form = Owner();
  if (!form) return;
  FHome = form;
  const win::ScopeExit home([this] { FHome = nullptr; });
  OutOfForm out(this, form);
  LoadComponent(stream, form, form);
}

void TCustomFormSaver::SaveToFile(const String& fileName) {
  TComponent* form = Owner();
  if (!form) return;
  vcl::SaveFileSafely(fileName, [&](TStream& file) {
    OutOfForm out(this, form);
    SaveComponent(&file, form, form);
  });
}

void TCustomFormSaver::LoadFromFile(const String& fileName) {
  TComponent* form = Owner();
  if (!form) return;
  vcl::TFileStream file(fileName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  FHome = form;
  const win::ScopeExit home([this] { FHome = nullptr; });
  OutOfForm out(this, form);
  LoadComponent(&file, form, form);
}

}  // namespace kb
