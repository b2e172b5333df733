/*
 * Holds the throw that calling an empty Function ends in.
 */
#include "engine/core/Function.h"

namespace pl::function_detail {

void ThrowBadCall() { throw std::bad_function_call(); }

}  // namespace pl::function_detail
