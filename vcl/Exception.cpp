/*
 * Implements Abort by throwing EAbort by value; it does not return.
 */
#include "vcl/Exception.h"

#include "vcl/Consts.h"

namespace vcl {

void Abort() { throw EAbort(SOperationAborted); }

}  // namespace vcl
