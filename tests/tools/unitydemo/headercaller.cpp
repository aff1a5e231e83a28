#include "demo.h"
#include "describe.h"

// Describe(2) fits the header's Describe(int) better than the program's
// Describe(double), which alone this source declares.
const char* CallersHeaderChoice()
{
  return Describe(2);
}
