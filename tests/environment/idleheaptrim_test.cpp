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

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Vantaro::Designtime;
using Vantaro::Tests::GeneratorSeeds;
using Vantaro::Tests::TGeneratorRandom;
using Vantaro::Tests::WaitUntil;

namespace {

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
  ASSERT_TRUE(Trims.wait(IdleMs * 4)) << "what the start left goes back at the first pause";

  // 24 MB freed in blocks the mapping threshold leaves inside the heap.
  const std::vector<void*> Pins = FreedBlocksBetweenPins(200, 120 * 1024);
  const double Freed = 200 * 120.0 / 1024.0;
  const double Before = ResidentMB();

  // A person at work: input at least every tenth of the pause for three
  // pauses' time.
  TGeneratorRandom Random(7);
  QElapsedTimer SinceInput, AtWork;
  AtWork.start();
  while (AtWork.elapsed() < 3 * IdleMs) {
    Input(Field, Random);
    SinceInput.start();
    QTest::qWait(IdleMs / 10);
  }
  EXPECT_EQ(Trims.count(), 1) << "nothing is trimmed while input comes";
  EXPECT_GT(ResidentMB(), Before - Freed / 2);

  ASSERT_TRUE(Trims.wait(IdleMs * 4));
  EXPECT_GE(SinceInput.elapsed(), IdleMs - 20);
  EXPECT_LT(ResidentMB(), Before - Freed * 0.7) << "the freed blocks' pages are resident no more";

  // A pause with no input since the last trim gives nothing back again.
  EXPECT_FALSE(Trims.wait(IdleMs * 3));
  for (void* Pin : Pins)
    std::free(Pin);
}

// Input at random gaps, shorter and longer than the pause: a trim only ever
// comes a full pause after the last input, at most one per pause, and every
// pause well over its length that followed input gets one.
TEST(IdleHeapTrim, GeneratedInputGapsGetOneTrimPerPauseAndNoneSooner)
{
  constexpr int IdleMs = 250, Slack = 450, Gaps = 16;
  QLineEdit Field;
  Field.show();
  for (const quint32 Seed : GeneratorSeeds(2201)) {
    TIdleHeapTrim Trim(nullptr, IdleMs);
    ASSERT_TRUE(WaitUntil([&] { return Trim.Trims() == 1; }, IdleMs * 8)) << "seed " << Seed;
    TGeneratorRandom Random(Seed);
    QElapsedTimer SinceInput;
    std::vector<qint64> TooSoon;
    QObject::connect(&Trim, &TIdleHeapTrim::Trimmed, &Trim, [&] {
      if (SinceInput.isValid() && SinceInput.elapsed() < IdleMs - 20)
        TooSoon.push_back(SinceInput.elapsed());
    });
    for (int Gap = 0; Gap < Gaps; ++Gap) {
      const int Bursts = 1 + Random.Below(4);
      for (int Each = 0; Each < Bursts; ++Each) {
        Input(Field, Random);
        SinceInput.start();
        QTest::qWait(Random.Below(IdleMs / 2));
      }
      const int Wait = Random.Chance(50) ? Random.Below(IdleMs / 2) : IdleMs + Slack + Random.Below(IdleMs);
      const int TrimsBefore = Trim.Trims();
      QTest::qWait(int(Wait - std::min<qint64>(Wait, SinceInput.elapsed())));
      SCOPED_TRACE(testing::Message() << "seed " << Seed << ", gap " << Gap << " of " << Wait << " ms");
      if (Wait >= IdleMs + Slack) {
        EXPECT_EQ(Trim.Trims(), TrimsBefore + 1) << "one trim in a pause after input";
      }
    }
    EXPECT_TRUE(TooSoon.empty()) << "seed " << Seed << ": a trim " << (TooSoon.empty() ? 0 : TooSoon.front())
                                 << " ms after input";
  }
}

} // namespace

