#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace Vantaro::Shared {

class IPreparedPictures;
class TEncodedPictures;
class TOutputDoor;
struct TPictureRecipe;

// The work on pixels: reading a picture, scaling or cropping it, encoding it.
// It takes the toolkit's GUI library, whose loading was a third of a compile
// that makes no picture (a warm one): the command-line compiler
// loads it, from the picture library of the program folder
// (TProgramPaths::GetPictureLibraryFile), at its first picture. The
// environment and the tests hold these functions themselves.
struct TPictureFunctions
{
  // The PNG of Recipe's picture made from its source (TResizerModule: an icon
  // row or a splash screen) at the recipe's level; empty when the source is
  // no picture or the picture cannot be encoded.
  QByteArray (*RowPng)(const TPictureRecipe& Recipe);
  // The pictures of Recipes made ahead on Threads threads, written through
  // Door, their bytes taken from and given to Encoded (TPreparedPictures).
  std::shared_ptr<IPreparedPictures> (*Prepare)(std::vector<TPictureRecipe> Recipes, int Threads,
                                                 std::shared_ptr<TOutputDoor> Door,
                                                 std::shared_ptr<TEncodedPictures> Encoded);
  // Why FilePath is no picture the resizers can read, translated; empty when
  // it is one (its header is enough).
  QString (*PictureProblem)(const QString& FilePath);
  // The size of the picture FilePath as its header gives it (invalid when it
  // is no picture).
  QSize (*PictureSize)(const QString& FilePath);
};

class TPictureEngine
{
public:
  TPictureEngine() = delete;

  // The functions: the program's own, or else those of the library, loaded at
  // the first call and kept to the end. Null when the library cannot be
  // loaded; Problem says why.
  static const TPictureFunctions* Functions();
  // "The picture library "<file>" could not be loaded: <reason>.", or empty.
  static QString Problem();
};

} // namespace Vantaro::Shared
