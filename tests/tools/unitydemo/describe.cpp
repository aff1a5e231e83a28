/*
 * Defines the global Describe(double), which a call with an int reaches by conversion when no
 * closer overload is visible.
 */
#include "describe.h"

const char* Describe(double)
{
  return "the program's Describe(double)";
}
