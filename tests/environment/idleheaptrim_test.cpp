// The heap's free pages given back at a pause in the user's input: never
// while the user types or clicks, once per pause, and the pages of freed
// blocks pinned inside the heap are resident no more.
#include "designtime/widgets/idleheaptrim.h"
#include "environment/environmenttesting.h"
#include "support/generatorseeds.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::GeneratorSeeds;
using Vantaro::Tests::TGeneratorRandom;
using Vantaro::Tests::WaitTimeoutMs;
using Vantaro::Tests::WaitUntil;

double ResidentMB()
{
  QFile Statm(QStringLiteral("/proc/self/statm"));
  if (!Statm.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> Fields = Statm.readAll().split(' ');
  return Fields.size() > 1 ? Fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// One input of a person, of a kind the seed picks.
void Input(QLineEdit& Field, TGeneratorRandom& Random)
{
  switch (Random.Below(3)) {
  case 0:
    QTest::keyClick(&Field, Qt::Key(Qt::Key_A + Random.Below(26)));
    break;
  case 1:
    QTest::mouseClick(&Field, Qt::LeftButton, {}, QPoint(5 + Random.Below(40), 5));
    break;
  default: {
    QWheelEvent Wheel(QPointF(5, 5), Field.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Field, &Wheel);
  }
  }
}

// The inputs of a person and when they came, as far as a busy machine lets
// a test know it: the trim's timer starts again somewhere between the
// clock's reading before an input and the one after it. A stalled test may
// leave a longer pause than it meant to; the pauses are told from these
// readings, never from the waits the test asked for.
class TInputs
{
public:
  TInputs(QLineEdit& Field, TGeneratorRandom& Random) : FField(Field), FRandom(Random) { FClock.start(); }

  void Give()
  {
    const qint64 Before = FClock.elapsed();
    Input(FField, FRandom);
    const qint64 After = FClock.elapsed();
    if (FBefore >= 0)
      FLongestPause = std::max(FLongestPause, After - FBefore);
    FBefore = Before;
    ++FCount;
  }

  int Count() const { return FCount; }
  // At least the time since the timer last started again.
  qint64 SinceLast() const { return FClock.elapsed() - FBefore; }
  // At most the longest pause between inputs so far, the one since the
  // last included.
  qint64 LongestPause() const { return std::max(FLongestPause, SinceLast()); }

private:
  QLineEdit& FField;
  TGeneratorRandom& FRandom;
  QElapsedTimer FClock;
  qint64 FBefore = -1;
  qint64 FLongestPause = 0;
  int FCount = 0;
};

// A timer set to the pause never runs out sooner; a few milliseconds of
// rounding aside.
constexpr int RoundingMs = 20;

// Blocks freed inside the heap, each held in place by a smaller one left
// after it, as the browser engine's frames leave them between the objects
// of the designer: the allocator keeps their pages. The pins are too large
// for the small free chunks the heap already holds, so that each comes from
// the heap's top right after its block. Returns the pins.
std::vector<void*> FreedBlocksBetweenPins(int Blocks, size_t Size)
{
  std::vector<void*> Large, Pins;
  for (int I = 0; I < Blocks; ++I) {
    Large.push_back(std::malloc(Size));
    std::memset(Large.back(), 0x5a, Size);
    // Written for real: the compiler may not drop a block nobody reads.
    asm volatile("" : : "g"(Large.back()) : "memory");
    Pins.push_back(std::malloc(16 * 1024));
  }
  for (void* Block : Large)
    std::free(Block);
  return Pins;
}

TEST(IdleHeapTrim, PagesOfFreedBlocksGoBackAtThePauseAfterInputAndNotWhileThePersonIsAtWork)
{
  constexpr int IdleMs = 800;
  QLineEdit Field;
  Field.show();
  TIdleHeapTrim Trim(nullptr, IdleMs);
  QSignalSpy Trims(&Trim, &TIdleHeapTrim::Trimmed);
  ASSERT_TRUE(Trims.wait(WaitTimeoutMs)) << "what the start left goes back at the first pause";

  // 24 MB freed in blocks the mapping threshold leaves inside the heap.
  const std::vector<void*> Pins = FreedBlocksBetweenPins(200, 120 * 1024);
  const double Freed = 200 * 120.0 / 1024.0;
  const double Before = ResidentMB();

  // A person at work: input at least every tenth of the pause for three
  // pauses' time.
  TGeneratorRandom Random(7);
  TInputs Inputs(Field, Random);
  std::vector<qint64> TooSoon;
  QObject::connect(&Trim, &TIdleHeapTrim::Trimmed, &Trim, [&] {
    if (Inputs.Count() > 0 && Inputs.SinceLast() < IdleMs - RoundingMs)
      TooSoon.push_back(Inputs.SinceLast());
  });
  QElapsedTimer AtWork;
  AtWork.start();
  while (AtWork.elapsed() < 3 * IdleMs) {
    Inputs.Give();
    QTest::qWait(IdleMs / 10);
  }
  const bool TrimmedAtWork = Trims.count() > 1;
  // A machine that stalled the test for a whole pause gave the trim its
  // pause: only the rule that none comes sooner holds then.
  if (Inputs.LongestPause() < IdleMs) {
    EXPECT_FALSE(TrimmedAtWork) << "nothing is trimmed while input comes";
  }
  if (!TrimmedAtWork) {
    EXPECT_GT(ResidentMB(), Before - Freed / 2);
  }

  Inputs.Give();
  const int TrimsBefore = int(Trims.count());
  ASSERT_TRUE(WaitUntil([&] { return Trims.count() > TrimsBefore; }));
  EXPECT_LT(ResidentMB(), Before - Freed * 0.7) << "the freed blocks' pages are resident no more";
  EXPECT_TRUE(TooSoon.empty()) << "a trim " << (TooSoon.empty() ? 0 : TooSoon.front()) << " ms after input";

  // A pause with no input since the last trim gives nothing back again.
  EXPECT_FALSE(Trims.wait(IdleMs * 3));
  for (void* Pin : Pins)
    std::free(Pin);
}

// Input at random gaps, shorter and longer than the pause: a trim only ever
// comes a full pause after the last input, at most one per pause, and every
// pause well over its length that followed input gets one.
TEST(IdleHeapTrim, InputGapsGetOneTrimPerPauseAndNoneSoonerGenerated)
{
  constexpr int IdleMs = 250, Slack = 450, Gaps = 16;
  QLineEdit Field;
  Field.show();
  for (const quint32 Seed : GeneratorSeeds(2201)) {
    TIdleHeapTrim Trim(nullptr, IdleMs);
    ASSERT_TRUE(WaitUntil([&] { return Trim.Trims() == 1; })) << "seed " << Seed;
    TGeneratorRandom Random(Seed);
    TInputs Inputs(Field, Random);
    std::vector<qint64> TooSoon;
    int SecondTrims = 0;
    int InputsAtTrim = 0;
    QObject::connect(&Trim, &TIdleHeapTrim::Trimmed, &Trim, [&] {
      if (Inputs.SinceLast() < IdleMs - RoundingMs)
        TooSoon.push_back(Inputs.SinceLast());
      if (Inputs.Count() == InputsAtTrim)
        ++SecondTrims;
      InputsAtTrim = Inputs.Count();
    });
    for (int Gap = 0; Gap < Gaps; ++Gap) {
      const int Bursts = 1 + Random.Below(4);
      for (int Each = 0; Each < Bursts; ++Each) {
        Inputs.Give();
        QTest::qWait(Random.Below(IdleMs / 2));
      }
      const int Wait = Random.Chance(50) ? Random.Below(IdleMs / 2) : IdleMs + Slack + Random.Below(IdleMs);
      SCOPED_TRACE(testing::Message() << "seed " << Seed << ", gap " << Gap << " of " << Wait << " ms");
      if (Wait >= IdleMs + Slack) {
        // However late a busy machine lets the timer run out, the pause
        // gets its trim before the next input.
        EXPECT_TRUE(WaitUntil([&] { return InputsAtTrim == Inputs.Count(); })) << "one trim in a pause after input";
      }
      QTest::qWait(int(Wait - std::min<qint64>(Wait, Inputs.SinceLast())));
    }
    EXPECT_TRUE(TooSoon.empty()) << "seed " << Seed << ": a trim " << (TooSoon.empty() ? 0 : TooSoon.front())
                                 << " ms after input";
    EXPECT_EQ(SecondTrims, 0) << "seed " << Seed << ": a pause trimmed twice";
  }
}

} // namespace OWN
} // namespace
