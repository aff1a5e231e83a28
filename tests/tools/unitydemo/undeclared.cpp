// At global scope, this overload would win Describe(2) over Describe(double) for sources later in
// the same unit.
const char* Describe(int)
{
  return "a helper outside the namespace of its source";
}
