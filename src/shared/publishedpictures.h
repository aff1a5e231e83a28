#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace Vantaro::Shared {

class TOutputDoor;

// The names under which the pictures of controls (image buttons, images,
// figures, video posters) are published into the app's www/app/images/:
// every picture file gets a name of its own, so two pictures of the same
// file name from different folders each keep their picture.
//
// A picture goes by its file name, unless another picture file already
// took that name, or another owner has it in www/app/images/ (an app image
// of another file, the app's icon); it then goes by its file name with a
// digest of its path added ("logo-3fa2c1d0.png"). Cached script objects name their pictures,
// so once two pictures have shared a file name, every name given so far is
// kept in the cache folder (NamesFileName) and stays the same in later
// compiles, whichever unit comes first; without such a clash nothing is
// kept, and names follow the pipeline order (a picture's file name, as
// always).
class TPublishedPictures
{
public:
  // The list of kept names in the cache folder: a name that no unit's cache
  // files can have (theirs begin with the unit's name, an identifier).
  static constexpr const char* NamesFileName = "@pictures.txt";

  // Taken(Name, Source): the name belongs to another owner than the
  // picture Source.
  using TTaken = std::function<bool(const QString& Name, const QString& Source)>;
  explicit TPublishedPictures(TTaken Taken = {}) : FTaken(std::move(Taken)) {}
  // Takes the names kept in CacheDir (a folder path ending with '/'); a
  // kept name another owner has now is left out.
  void Load(TOutputDoor& Door, const QString& CacheDir);
  // Gives Source (the absolute path of an existing picture file) its name,
  // unless it has one.
  void Assign(const QString& Source);
  // Keeps the names in CacheDir when a clash made them worth keeping and
  // they changed; raises EFileError when the file cannot be written.
  void Save(TOutputDoor& Door, const QString& CacheDir) const;

  // The name of Source; empty when it has none.
  QString NameOf(const QString& Source) const { return FNames.value(Source); }
  // True when Source goes by a name other than its file name.
  bool Renamed(const QString& Source) const;

private:
  // Source -> name, name -> source, and the sources in the order they got
  // their names (the order of the kept file).
  QHash<QString, QString> FNames;
  QHash<QString, QString> FOwners;
  QStringList FOrder;
  TTaken FTaken;
  bool FKept = false;
  bool FChanged = false;
};

} // namespace Vantaro::Shared
