#include "demo.h"

namespace {
namespace OWN {

const char* Describe(int)
{
  return "the other source's Describe(int)";
}

} // namespace OWN
} // namespace

// A shorthand for the source's own helpers: it stays in force for every
// source after this one in a batch.
using namespace OWN;

const char* OthersDirectChoice()
{
  return Describe(2);
}
