/*
 * Compiled apart, the lines name Describe(double), then Describe(int); with directiveother.cpp
 * ahead in one unit, both name Describe(int).
 */
#include "demo.h"

#include <cstdio>

int main()
{
  std::printf("%s\n%s\n", CallersDirectChoice(), OthersDirectChoice());
  return 0;
}
