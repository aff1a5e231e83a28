#pragma once

// A header with helpers of its own namespace and, at file scope, a
// shorthand for them: every source after one that includes it in a batch
// sees them as its own.
namespace Formats {

inline const char* Describe(int)
{
  return "the header's Describe(int)";
}

} // namespace Formats

using namespace Formats;
