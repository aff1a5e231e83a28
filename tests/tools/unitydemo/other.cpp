/*
 * Qualifies its call with OWN instead of a using directive, so Describe(int) stays hidden from
 * unqualified calls at file scope.
 */
#include "demo.h"

namespace {
namespace OWN {

const char* Describe(int)
{
  return "the other source's Describe(int)";
}

} // namespace OWN
} // namespace

const char* OthersChoice()
{
  return OWN::Describe(2);
}
