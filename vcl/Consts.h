// The run-time library's message texts, as the platform words them.
// Texts with %s, %d take Format arguments.
#pragma once

namespace vcl {

inline constexpr const char SAssignError[] = "Cannot assign a %s to a %s";
inline constexpr const char SInvalidCast[] = "Invalid class typecast";
inline constexpr const char SInvalidInteger[] = "'%s' is not a valid integer value";
inline constexpr const char SInvalidFormat[] = "Format '%s' invalid or incompatible with argument";
inline constexpr const char SArgumentMissing[] = "No argument for format '%s'";
inline constexpr const char SInvalidFloat[] = "'%s' is not a valid floating point value";
inline constexpr const char SInvalidDate[] = "'%s' is not a valid date";
inline constexpr const char SInvalidTime[] = "'%s' is not a valid time";
inline constexpr const char SDateEncodeError[] = "Invalid argument to date encode";
inline constexpr const char STimeEncodeError[] = "Invalid argument to time encode";
inline constexpr const char SListIndexError[] = "List index out of bounds (%d)";
inline constexpr const char SListCapacityError[] = "List capacity out of bounds (%d)";
inline constexpr const char SListCountError[] = "List count out of bounds (%d)";
inline constexpr const char SDuplicateString[] = "String list does not allow duplicates";
inline constexpr const char SSortedListError[] = "Operation not allowed on sorted string list";
inline constexpr const char SDuplicateName[] = "A component named %s already exists";
inline constexpr const char SInvalidName[] = "'%s' is not a valid component name";
inline constexpr const char SDuplicateClass[] = "A class named %s already exists";
inline constexpr const char SClassNotFound[] = "Class %s not found";
inline constexpr const char SReadError[] = "Stream read error";
inline constexpr const char SWriteError[] = "Stream write error";
inline constexpr const char SFCreateError[] = "Cannot create file %s";
inline constexpr const char SFOpenError[] = "Cannot open file %s";
inline constexpr const char SFCreateErrorEx[] = "Cannot create file \"%s\". %s";
inline constexpr const char SMemoryStreamError[] = "Out of memory while expanding memory stream";
inline constexpr const char SInvalidImage[] = "Invalid stream format";
inline constexpr const char SInvalidProperty[] = "Invalid property value";
inline constexpr const char SInvalidPropertyPath[] = "Invalid property path";
inline constexpr const char SInvalidPropertyValue[] = "Invalid property value";
inline constexpr const char SInvalidPropertyElement[] = "Invalid property element: %s";
inline constexpr const char SUnknownProperty[] = "Property %s does not exist";
inline constexpr const char SReadOnlyProperty[] = "Property is read-only";
inline constexpr const char SPropertyException[] = "Error reading %s%s%s: %s";
inline constexpr const char SMethodNotFound[] = "Method %s not found";
inline constexpr const char SInvalidBinary[] = "Invalid binary value";
inline constexpr const char SParseError[] = "%s on line %d";
inline constexpr const char SIdentifierExpected[] = "Identifier expected";
inline constexpr const char SStringExpected[] = "String expected";
inline constexpr const char SNumberExpected[] = "Number expected";
inline constexpr const char SCharExpected[] = "'%s' expected";
inline constexpr const char SSymbolExpected[] = "%s expected";
inline constexpr const char SInvalidString[] = "Invalid string constant";
inline constexpr const char SAncestorNotFound[] = "Ancestor for '%s' not found";
inline constexpr const char SUnresolvedReference[] = "Unresolved reference to '%s'";
inline constexpr const char SParentRequired[] = "Control '%s' has no parent window";
inline constexpr const char SCannotFocus[] = "Cannot focus a disabled or invisible window";
inline constexpr const char SVisibleChanged[] = "Cannot change Visible in OnShow or OnHide";
inline constexpr const char SResNotFound[] = "Resource %s not found";
inline constexpr const char SCannotShowModal[] = "Cannot make a visible window modal";
inline constexpr const char SCannotOpenClipboard[] = "Cannot open clipboard";
inline constexpr const char SOutOfMemory[] = "Out of memory";
inline constexpr const char SOutOfResources[] = "Out of system resources";
inline constexpr const char SNoCanvasHandle[] = "Canvas does not allow drawing";
inline constexpr const char SInvalidImageSize[] = "Invalid image size";
inline constexpr const char SInvalidBitmap[] = "Bitmap image is not valid";
inline constexpr const char SRangeError[] = "Range check error";
inline constexpr const char SOperationAborted[] = "Operation aborted";
inline constexpr const char SInvalidPointer[] = "Invalid pointer operation";
inline constexpr const char SOSError[] = "System Error.  Code: %d.\n%s";
inline constexpr const char SOleError[] = "OLE error %.8x";

}  // namespace vcl
