#pragma once

#include <QJsonArray>
#include <QString>

namespace Vantaro::Designtime {

// Merging of JSON arrays, as the code-editor completion lists are built: the
// elements of an array given as a file or as text are appended, in order, to
// an existing array. Nothing is ever removed or reordered.
class TJSONUtils
{
public:
  TJSONUtils() = delete;

  // Appends the elements of the JSON array in FileName (encoding from its
  // byte-order mark, UTF-8 without one). A missing file, or a text that is
  // not a JSON array, appends nothing. Throws EFileError when the file exists
  // but cannot be read.
  static void AppendArrayItemsFromJSONArrayFile(QJsonArray& ExistingArray, const QString& FileName);
  // The same for a text. Every element is copied as it is: objects and
  // arrays, and strings, numbers, booleans and nulls alike.
  static void AppendArrayItemsFromJSONArrayString(QJsonArray& ExistingArray, const QString& JSONArrayString);
};

} // namespace Vantaro::Designtime
