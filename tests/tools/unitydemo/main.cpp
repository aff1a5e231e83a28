/*
 * Prints the caller's choice, then the other source's; only their order tells the lines apart.
 */
#include "demo.h"

#include <cstdio>

int main()
{
  std::printf("%s\n%s\n", CallersChoice(), OthersChoice());
  return 0;
}
