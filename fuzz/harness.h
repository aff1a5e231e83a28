#pragma once

// What the harnesses of the readers share. Each harness (one per file format)
// defines LLVMFuzzerTestOneInput: built with clang and libFuzzer it is a
// fuzzer (make fuzz); built with the rest of the tree it is a program that
// feeds it every file of its seed corpus (fuzz/corpus/<name>/), a test of
// `make test`. A harness must never crash, leak, hang or raise: every
// failure of a reader is an exception of the system's own, caught here.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

namespace Vantaro::Fuzz {

// The private user folder of the run (HOME and the XDG folders point into a
// temporary folder of their own), with the program folder of the build as
// the installation; set up at the first call. Ends with '/'.
const QString& Sandbox();
// The input as bytes (shared, not copied).
QByteArray Bytes(const uint8_t* Data, size_t Size);
// Writes Bytes to Path (below the sandbox), replacing it.
void WriteFile(const QString& Path, const QByteArray& Bytes);
// True when no text or attribute of the document could name a file outside
// its project (an absolute path, or one with ".."): only then does a harness
// hand the project to the compiler, which copies the files a project names.
bool NamesNoOutsideFile(pugi::xml_document& Document);
// Compiles the project file AppFile as the environment's preview does (no
// build commands, no platform projects) into its folder's "compiled",
// catching the system's own exceptions.
void CompilePreview(const QString& AppFile);

} // namespace Vantaro::Fuzz

// The entry of each harness, which libFuzzer (or replay.cpp) calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);
