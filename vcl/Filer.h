// TFiler: what the form reader and writer share: the stream, the root
// component, and the properties that objects stream by hand
// (DefineProperties, as TStrings does with its "Strings").
#pragma once
#include <functional>

#include "vcl/Component.h"
#include "vcl/Stream.h"

namespace vcl {

class TReader;
class TWriter;

using TReaderProc = std::function<void(TReader* reader)>;
using TWriterProc = std::function<void(TWriter* writer)>;
using TStreamProc = std::function<void(TStream* stream)>;

class TFiler : public TObject {
  KB_CLASS(TFiler, TObject)

 public:
  // bufSize: how many bytes go between the stream and the filer at a time.
  TFiler(TStream* stream, Integer bufSize);

  TStream* Stream() const { return stream_; }
  // The component whose published methods events name, and which owns the
  // components read; the writer names references relative to LookupRoot.
  TComponent* Root() const { return root_; }
  virtual void SetRoot(TComponent* value) { root_ = lookupRoot_ = value; }
  TComponent* LookupRoot() const { return lookupRoot_; }

  // A property streamed by the object's own code. The reader calls readData
  // when the stream holds the property; the writer writes it, through
  // writeData, when hasData.
  virtual void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                              bool hasData) = 0;
  // The same for binary data, handed over in a stream.
  virtual void DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc& writeData,
                                    bool hasData) = 0;
  // Brings the stream up to date with the filer's buffer.
  virtual void FlushBuffer() = 0;

 protected:
  TStream* stream_;
  Integer bufSize_;
  TComponent* root_ = nullptr;
  TComponent* lookupRoot_ = nullptr;
};

}  // namespace vcl
