#pragma once

#include <QRandomGenerator>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Vantaro::Tests {

// The seeds a test of generated cases runs. make test: Fixed alone, so a run
// is the same every time. make fuzz sets VANTARO_GENERATOR_SEEDS to a number
// of further seeds drawn at random. VANTARO_GENERATOR_SEED=<seed> runs that
// one seed alone, to build again the case a failure printed (a test puts
// its seed into every failure message).
//
// make fuzz finds the tests it gives more seeds by their names, which end in
// GeneratedSuffix (its selection is ctest -R 'Generated$'): a test that
// takes its seeds here under another name would never get more than the
// fixed one, so it fails until it is named so.
inline constexpr const char* GeneratedSuffix = "Generated";

inline std::vector<quint32> GeneratorSeeds(quint32 Fixed)
{
  if (const ::testing::TestInfo* Test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    // A parameterized case's name ends in its parameter ("Name/0"), as its
    // CTest name does.
    const std::string Name = Test->name();
    const std::string Suffix = GeneratedSuffix;
    if (Name.size() < Suffix.size() || Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
      ADD_FAILURE() << Test->test_suite_name() << "." << Name << " takes generator seeds, but its name does not end in \""
                    << Suffix << "\": make fuzz never gives it more seeds. Name it so.";
  }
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

// The seed of case Index of a round: the case is built again from it alone.
inline quint64 CaseSeed(quint64 RoundSeed, int Index)
{
  quint64 Z = RoundSeed + 0x9E3779B97F4A7C15ull * quint64(Index + 1);
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
  return Z ^ (Z >> 31);
}

// The choices of a generated case, the same on every machine for one seed.
class TGeneratorRandom
{
public:
  explicit TGeneratorRandom(quint64 Seed) : FEngine(Seed) {}
  // 0 .. N - 1 (0 for N < 1).
  int Below(qsizetype N) { return N <= 1 ? 0 : int(FEngine() % quint64(N)); }
  bool Chance(int Percent) { return Below(100) < Percent; }
  template <class TList>
  const auto& Pick(const TList& Items)
  {
    return Items.at(Below(Items.size()));
  }

private:
  std::mt19937_64 FEngine;
};

} // namespace Vantaro::Tests
