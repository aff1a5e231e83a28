#pragma once

// The seeds of the cases a generator test runs. `make test` runs Count cases
// from the fixed seed First on, the same ones every time. With
// VANTARO_GENERATOR_SEEDS=<n> in the environment (`make fuzz`), n cases more
// run from a seed drawn at random, printed first; with
// VANTARO_GENERATOR_SEED=<s>, only the case of seed s runs (a failure prints
// the seed of its case, so it can be run again alone).

#include <QList>
#include <QRandomGenerator>
#include <QtGlobal>

#include <cstdio>

namespace Vantaro::Tests {

inline QList<quint32> GeneratorSeeds(quint32 First, int Count)
{
  bool Ok = false;
  const quint32 Only = qEnvironmentVariable("VANTARO_GENERATOR_SEED").toUInt(&Ok);
  if (Ok)
    return {Only};
  QList<quint32> Seeds;
  for (int I = 0; I < Count; ++I)
    Seeds.append(First + quint32(I));
  const int More = qEnvironmentVariableIntValue("VANTARO_GENERATOR_SEEDS");
  if (More > 0) {
    const quint32 From = QRandomGenerator::global()->generate();
    std::fprintf(stderr, "generator: %d more cases from seed %u\n", More, From);
    for (int I = 0; I < More; ++I)
      Seeds.append(From + quint32(I));
  }
  return Seeds;
}

} // namespace Vantaro::Tests
