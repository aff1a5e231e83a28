#pragma once

namespace Vantaro::Tests {

// How long a test waits for anything (a process, a page, an answer) before
// it gives up: a guard against a hang, minutes, which a passing run never
// comes near however busy the machine. What a test asserts about time is an
// order or a count, never how soon something came.
inline constexpr int HangGuardMs = 5 * 60 * 1000;

} // namespace Vantaro::Tests
