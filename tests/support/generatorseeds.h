#pragma once

#include <QRandomGenerator>
#include <QtGlobal>

#include <vector>

namespace Vantaro::Tests {

// The seeds a test of generated cases runs. make test: Fixed alone, so a run
// is the same every time. make fuzz sets VANTARO_GENERATOR_SEEDS to a number
// of further seeds drawn at random. VANTARO_GENERATOR_SEED=<seed> runs that
// one seed alone, to build again the case a failure printed (a test puts
// its seed into every failure message).
inline std::vector<quint32> GeneratorSeeds(quint32 Fixed)
{
  bool Given = false;
  const uint One = qEnvironmentVariable("VANTARO_GENERATOR_SEED").toUInt(&Given);
  if (Given)
    return {quint32(One)};
  std::vector<quint32> Seeds{Fixed};
  const int More = qEnvironmentVariableIntValue("VANTARO_GENERATOR_SEEDS");
  for (int I = 0; I < More; ++I)
    Seeds.push_back(QRandomGenerator::system()->generate());
  return Seeds;
}

} // namespace Vantaro::Tests
