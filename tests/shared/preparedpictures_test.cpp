// Pictures made ahead on several threads within a budget of bytes: every
// picture is the one a conversion on one thread writes, the bytes held at
// once never pass the budget but for one picture made alone, and a cancel
// ends the threads' waits for bytes while a row is still under way.
#include "shared/outputdoor.h"
#include "shared/resizermodule.h"
#include "shared/splashresizermodule.h"

#include "support/generatorseeds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

// A picture whose pixels all differ, so that every scaling and crop shows
// in the bytes written.
QImage Noise(int Width, int Height, quint64 Seed)
{
  TGeneratorRandom Random(Seed);
  QImage Picture(Width, Height, QImage::Format_ARGB32);
  for (int Y = 0; Y < Height; ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Picture.scanLine(Y));
    for (int X = 0; X < Width; ++X)
      Line[X] = qRgba(Random.Below(256), Random.Below(256), Random.Below(256), 128 + Random.Below(128));
  }
  return Picture;
}

QByteArray Bytes(const QString& Path)
{
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// What a conversion on one thread writes for Recipe (TResizerModule::MakeRow).
QImage OneThreadPicture(const TPictureRecipe& Recipe)
{
  const QImage Source = TResizerModule::LoadPicture(Recipe.Source);
  if (Recipe.Side > 0)
    return TSplashResizerModule::CropSplash(Source, Recipe.Width, Recipe.Height);
  if (Recipe.Width == -1 || Recipe.Height == -1)
    return Source;
  return Source.scaled(Recipe.Width, Recipe.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

qint64 PictureBytes(qint64 Width, qint64 Height)
{
  return Width * Height * 4;
}

// Waits (without a bound on the rule: only against a hung run) until Ready.
template <class TReady>
bool WaitFor(TReady Ready)
{
  for (int I = 0; I < 120000; ++I) {
    if (Ready())
      return true;
    QThread::msleep(1);
  }
  return false;
}

class PreparedPicturesTest : public ::testing::Test
{
protected:
  QString Path(const QString& Name) const { return Work.path() + QLatin1Char('/') + Name; }

  QTemporaryDir Work;
  std::shared_ptr<TOutputDoor> Door = std::make_shared<TOutputDoor>(QStringList{Work.path()}, false);
};

// Sources of several sizes, splash rows of several squares (some sharing
// one), icon rows, a target asked for twice; budgets from one byte (every
// picture alone) to more than all; two to eight threads. Every picture is
// the one-thread picture, and the most bytes held at once stay within the
// budget, or within the sources and one square made alone when one picture
// alone is larger than the budget.
TEST_F(PreparedPicturesTest, EveryBudgetGivesThePicturesOfOneThreadGenerated)
{
  for (const quint32 Seed : GeneratorSeeds(0x48b0d6e7u)) {
    for (int Case = 0; Case < 6; ++Case) {
      const quint64 Seeded = CaseSeed(Seed, Case);
      TGeneratorRandom Random(Seeded);
      const QString Dir = QStringLiteral("case-%1-%2/").arg(Seed).arg(Case);
      ASSERT_TRUE(QDir().mkpath(Path(Dir + QStringLiteral("src"))));
      QStringList Sources;
      QMap<QString, qint64> SourceBytes;
      for (int I = 0, Count = 1 + Random.Below(2); I < Count; ++I) {
        const QImage Picture = Noise(8 + Random.Below(120), 8 + Random.Below(120), Seeded + I);
        Sources.append(Path(Dir + QStringLiteral("src/%1.png").arg(I)));
        ASSERT_TRUE(Picture.save(Sources.last(), "PNG"));
        SourceBytes[Sources.last()] = PictureBytes(Picture.width(), Picture.height());
      }
      const QList<int> Sides{60, 150, 240, 400, 520};
      std::vector<TPictureRecipe> Recipes;
      // The bytes one row holds when it is made alone beside every source.
      qint64 Alone = 0;
      for (int I = 0, Count = 4 + Random.Below(20); I < Count; ++I) {
        TPictureRecipe Recipe;
        Recipe.Source = Random.Pick(Sources);
        Recipe.Target = Path(Dir + QStringLiteral("out/%1/%2.png").arg(Random.Below(3)).arg(I));
        Recipe.CompressionLevel = Random.Below(10);
        const qint64 Source = SourceBytes[Recipe.Source];
        if (Random.Chance(60)) {
          Recipe.Side = Random.Pick(Sides);
          const int Other = 1 + Random.Below(Recipe.Side);
          Recipe.Width = Random.Chance(50) ? Recipe.Side : Other;
          Recipe.Height = Recipe.Width == Recipe.Side ? Other : Recipe.Side;
          Alone = qMax(Alone, PictureBytes(Recipe.Side, Recipe.Side) + Source);
        } else if (Random.Chance(80)) {
          Recipe.Width = 1 + Random.Below(300);
          Recipe.Height = 1 + Random.Below(300);
          Alone = qMax(Alone, PictureBytes(Recipe.Width, Recipe.Height) * 2 + Source);
        }
        Recipes.push_back(Recipe);
        if (Random.Chance(10)) {
          // Asked for twice: made once, by the first recipe.
          Recipe.Side = 0;
          Recipe.Width = Recipe.Height = 7;
          Recipes.push_back(Recipe);
        }
      }
      for (const qint64 Bytes : SourceBytes)
        Alone += Bytes;
      const QList<qint64> Budgets{1, PictureBytes(300, 300), PictureBytes(700, 700), qint64(1) << 40};
      const qint64 Budget = Random.Pick(Budgets);
      const int Threads = 2 + Random.Below(7);
      const std::string Context = "seed " + std::to_string(Seed) + ", case " + std::to_string(Case) + ": " +
                                  std::to_string(Recipes.size()) + " rows, " + std::to_string(Sources.size()) +
                                  " sources, budget " + std::to_string(Budget) + ", " + std::to_string(Threads) +
                                  " threads";
      qint64 MostHeld = 0;
      {
        TPreparedPictures Prepared(Recipes, Threads, Door, Budget);
        QSet<QString> Taken;
        for (const TPictureRecipe& Recipe : Recipes) {
          if (!Taken.contains(Recipe.Target)) {
            ASSERT_EQ(Prepared.Take(Recipe.Target), TPictureOutcome::Saved) << Context;
          }
          Taken.insert(Recipe.Target);
          EXPECT_FALSE(Prepared.Has(Recipe.Target)) << Context;
        }
        MostHeld = Prepared.MostHeld();
      }
      EXPECT_LE(MostHeld, qMax(Budget, Alone)) << Context;
      QSet<QString> Checked;
      for (const TPictureRecipe& Recipe : Recipes) {
        if (Checked.contains(Recipe.Target))
          continue;
        Checked.insert(Recipe.Target);
        const QString Expected = Recipe.Target + QStringLiteral(".one");
        const QByteArray One = TResizerModule::EncodePng(OneThreadPicture(Recipe), Recipe.CompressionLevel);
        ASSERT_FALSE(One.isEmpty()) << Context;
        ASSERT_EQ(Door->WriteFile(Expected, One), 0) << Context;
        EXPECT_EQ(Bytes(Recipe.Target), Bytes(Expected))
            << Context << ": " << Recipe.Target.toStdString() << " (side " << Recipe.Side << ", " << Recipe.Width
            << " x " << Recipe.Height << ")";
      }
      ASSERT_TRUE(QDir(Path(Dir)).removeRecursively());
    }
  }
}

// A budget of one byte: one square at a time, and the other threads wait
// while its rows are under way. A cancel then ends their waits at once,
// before the large row under way ends, and no other square is begun.
TEST_F(PreparedPicturesTest, ACancelEndsTheWaitsForBytesAtOnce)
{
  const QString Source = Path(QStringLiteral("splash.png"));
  ASSERT_TRUE(Noise(700, 700, 48).save(Source, "PNG"));
  std::vector<TPictureRecipe> Recipes;
  // The first square's rows: one a few pixels wide, one the whole square at
  // the slowest level (it is still being written when the thin one is done).
  Recipes.push_back({Source, Path(QStringLiteral("a/thin.png")), 2732, 4, 2732, 0});
  Recipes.push_back({Source, Path(QStringLiteral("a/whole.png")), 2732, 2732, 2732, 9});
  for (const int Side : {2000, 1800, 1600, 1400, 1200})
    for (const int Width : {Side, Side / 2})
      Recipes.push_back({Source, Path(QStringLiteral("b/%1-%2.png").arg(Side).arg(Width)), Side, Width, Side, 5});

  TPreparedPictures Prepared(Recipes, 8, Door, 1);
  ASSERT_EQ(Prepared.Take(Recipes[0].Target), TPictureOutcome::Saved);
  ASSERT_TRUE(WaitFor([&] { return Prepared.Waiting() > 0; })) << "no thread waits for the first square";
  Prepared.Cancel();
  ASSERT_TRUE(WaitFor([&] { return Prepared.Waiting() == 0; })) << "a wait outlived the cancel";
  EXPECT_GT(Prepared.Busy(), 0) << "the waits ended only when the row under way ended";
  EXPECT_EQ(Prepared.Take(Recipes[1].Target), TPictureOutcome::Saved);
  for (size_t I = 2; I < Recipes.size(); ++I)
    EXPECT_EQ(Prepared.Take(Recipes[I].Target), TPictureOutcome::Skipped) << Recipes[I].Target.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("b"))));
}

} // namespace OWN
} // namespace
