/*
 * Describe(2) finds Formats::Describe(int) through the header's using directive, an exact match
 * for an int.
 */
#include "demo.h"
#include "formats.h"

const char* OthersHeaderChoice()
{
  return Describe(2);
}
