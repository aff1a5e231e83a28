#include "demo.h"

namespace {
namespace OWN {

// Describe(2) fits the other source's Describe(int) better than this one.
const char* Describe(double)
{
  return "the caller's Describe(double)";
}

} // namespace OWN
} // namespace

using namespace OWN;

const char* CallersDirectChoice()
{
  return Describe(2);
}
