/*
 * With headerother.cpp ahead of headercaller.cpp in one unit, the first line changes from
 * Describe(double) to the header's Describe(int).
 */
#include "demo.h"

#include <cstdio>

int main()
{
  std::printf("%s\n%s\n", CallersHeaderChoice(), OthersHeaderChoice());
  return 0;
}
