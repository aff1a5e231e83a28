#include "shared/publishedpictures.h"

#include "shared/compilercache.h"
#include "shared/compilertext.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace Vantaro::Shared {

namespace {
namespace OWN {

const QChar Tab = QLatin1Char('\t');

// "logo.png" of /a/b/logo.png as "logo-<8 hex digits of its path>.png".
QString WithDigest(const QString& Source, int Salt)
{
  QByteArray Key = Source.toUtf8();
  if (Salt > 0)
    Key += '\n' + QByteArray::number(Salt);
  const QString Digest =
    QString::fromLatin1(QCryptographicHash::hash(Key, QCryptographicHash::Sha1).toHex().left(8));
  const QFileInfo Info(Source);
  const QString Suffix = Info.suffix();
  if (Suffix.isEmpty())
    return Info.fileName() + QLatin1Char('-') + Digest;
  return Info.completeBaseName() + QLatin1Char('-') + Digest + QLatin1Char('.') + Suffix;
}

} // namespace OWN
} // namespace

void TPublishedPictures::Load(TOutputDoor& Door, const QString& CacheDir)
{
  QString Text;
  if (!TCompilerCache::ReadCacheFile(Door, CacheDir + QLatin1String(NamesFileName), Text))
    return;
  FKept = true;
  for (const QString& Line : TCompilerText::SplitLines(Text)) {
    const qsizetype At = Line.indexOf(OWN::Tab);
    const QString Name = Line.left(At);
    const QString Source = Line.mid(At + 1);
    // A line a hand edit broke, or a second claim on a name, is left out:
    // the picture then gets a name again.
    if (At <= 0 || Source.isEmpty() || FNames.contains(Source) || FOwners.contains(Name) ||
        (FTaken && FTaken(Name, Source)))
      continue;
    FNames.insert(Source, Name);
    FOwners.insert(Name, Source);
    FOrder.append(Source);
  }
}

void TPublishedPictures::Assign(const QString& Source)
{
  if (FNames.contains(Source))
    return;
  QString Name = QFileInfo(Source).fileName();
  // A digest that another picture's name happens to equal gets a salt.
  for (int Salt = 0; FOwners.contains(Name) || (FTaken && FTaken(Name, Source)); ++Salt)
    Name = OWN::WithDigest(Source, Salt);
  FNames.insert(Source, Name);
  FOwners.insert(Name, Source);
  FOrder.append(Source);
  FChanged = true;
}

bool TPublishedPictures::Renamed(const QString& Source) const
{
  const auto It = FNames.constFind(Source);
  return It != FNames.constEnd() && It.value() != QFileInfo(Source).fileName();
}

void TPublishedPictures::Save(TOutputDoor& Door, const QString& CacheDir) const
{
  if (!FChanged)
    return;
  bool Clash = FKept;
  for (const QString& Source : FOrder)
    Clash = Clash || Renamed(Source);
  if (!Clash)
    return;
  QString Text;
  for (const QString& Source : FOrder)
    Text += FNames.value(Source) + OWN::Tab + Source + QLatin1Char('\n');
  TCompilerCache::WriteCacheFile(Door, CacheDir + QLatin1String(NamesFileName), Text);
}

} // namespace Vantaro::Shared
