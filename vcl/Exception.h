// The exception classes of the run-time library.
//
// Raise by value (throw EReadError(SReadError)), catch by reference. Each
// class answers its own name, as the default error handler and tests need.
#pragma once
#include <exception>
#include <string>

#include "vcl/Types.h"

namespace vcl {

class Exception : public std::exception {
 public:
  explicit Exception(String message) : message_(std::move(message)) {}
  const String& Message() const noexcept { return message_; }
  void SetMessage(String m) { message_ = std::move(m); }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  String message_;
};

#define KB_EXCEPTION(Name, Base)                                          \
  class Name : public Base {                                              \
   public:                                                                \
    using Base::Base;                                                     \
    const char* ClassName() const noexcept override { return #Name; }     \
  };

// EAbort is the silent exception: the default handler shows nothing for it.
KB_EXCEPTION(EAbort, Exception)
KB_EXCEPTION(EConvertError, Exception)
KB_EXCEPTION(EInvalidCast, Exception)
KB_EXCEPTION(EInvalidOperation, Exception)
KB_EXCEPTION(EInvalidPointer, Exception)
KB_EXCEPTION(EListError, Exception)
KB_EXCEPTION(EStringListError, Exception)
KB_EXCEPTION(EComponentError, Exception)
KB_EXCEPTION(EPropertyError, Exception)
KB_EXCEPTION(EParserError, Exception)
KB_EXCEPTION(EOutOfMemory, Exception)
KB_EXCEPTION(EResNotFound, Exception)
KB_EXCEPTION(EOutOfResources, EOutOfMemory)
KB_EXCEPTION(EOSError, Exception)
KB_EXCEPTION(EIntError, Exception)
KB_EXCEPTION(ERangeError, EIntError)
KB_EXCEPTION(EStreamError, Exception)
KB_EXCEPTION(EFCreateError, EStreamError)
KB_EXCEPTION(EFOpenError, EStreamError)
KB_EXCEPTION(EFilerError, EStreamError)
KB_EXCEPTION(EReadError, EFilerError)
KB_EXCEPTION(EWriteError, EFilerError)
KB_EXCEPTION(EClassNotFound, EFilerError)
KB_EXCEPTION(EInvalidImage, EFilerError)
KB_EXCEPTION(EMethodNotFound, EFilerError)
KB_EXCEPTION(EInvalidGraphic, Exception)
KB_EXCEPTION(EOleError, Exception)

// A failed COM result, with the system's text for it.
class EOleSysError : public EOleError {
 public:
  EOleSysError(String message, Integer errorCode) : EOleError(std::move(message)), errorCode_(errorCode) {}
  Integer ErrorCode() const noexcept { return errorCode_; }
  const char* ClassName() const noexcept override { return "EOleSysError"; }

 private:
  Integer errorCode_;
};

// Raises EAbort with the platform's "Operation aborted".
[[noreturn]] void Abort();

}  // namespace vcl
