// Appending the elements of a JSON array, from a text or a file, to an
// existing array: order kept, nothing lost, nothing appended from what is
// not an array.
#include "designtime/project/jsonarrayutils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringConverter>
#include <QTemporaryDir>

namespace {
namespace OWN {

using Vantaro::Designtime::TJSONUtils;

// Built anew on each call, so a case can change its array and still compare it with an untouched
// one.
QJsonArray ThreeItems()
{
  return QJsonArray{QJsonObject{{QStringLiteral("label"), QStringLiteral("x")}},
                    QJsonObject{{QStringLiteral("label"), QStringLiteral("y")}},
                    QJsonObject{{QStringLiteral("label"), QStringLiteral("z")}}};
}

// Qt gives an empty array for a text that does not parse or holds no array, so "[]" as the
// expected part means nothing appended.
QJsonArray Parsed(const char* Json)
{
  return QJsonDocument::fromJson(QByteArray(Json)).array();
}

TEST(JSONUtilsString, AppendsTheElementsOfAnArrayInOrder)
{
  struct TCase
  {
    const char* Source;
    const char* Appended; // what the three items must be followed by
  };
  // The truncated text still contains one complete element, but nothing of it may be taken: a
  // source is appended as a whole or not at all. Nested arrays and nulls must arrive as single
  // elements.
  const TCase cases[] = {
      {"[]", "[]"},
      {"[{\"label\":\"a\"},{\"label\":\"b\"}]", "[{\"label\":\"a\"},{\"label\":\"b\"}]"},
      {" [ {\"label\":\"a\",\"kind\":[1,2]} , [3,{\"d\":null}] ] ", "[{\"label\":\"a\",\"kind\":[1,2]},[3,{\"d\":null}]]"},
      // Scalars are copied as they are, not turned into empty items.
      {"[\"text\", 42, 1.5, true, null]", "[\"text\", 42, 1.5, true, null]"},
      // Not an array, or not JSON at all: nothing.
      {"{\"label\":\"a\"}", "[]"},
      {"\"just text\"", "[]"},
      {"[{\"label\":\"a\"},", "[]"},
      {"", "[]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    QJsonArray existing = ThreeItems();
    TJSONUtils::AppendArrayItemsFromJSONArrayString(existing, QString::fromUtf8(c.Source));
    QJsonArray expected = ThreeItems();
    // Appending value by value keeps [3,{"d":null}] as one element, so a version that flattened
    // nested arrays would fail.
    for (const QJsonValue& value : Parsed(c.Appended))
      expected.append(value);
    EXPECT_EQ(existing, expected);
  }
}

class JSONUtilsFile : public ::testing::Test
{
protected:
  // The file object closes when the function returns, so the data is on disk before the path is
  // used.
  QString Write(const QString& Name, const QByteArray& Data)
  {
    const QString path = FDir.filePath(Name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Data);
    return path;
  }

  QTemporaryDir FDir;
};

TEST_F(JSONUtilsFile, ReadsTheFileWithItsEncoding)
{
  // These letters take two or three bytes each in UTF-8, so reading the file in the wrong encoding
  // would visibly change the label.
  const QString labels = QString::fromUtf8("ñandú €uro 漢字");
  const QByteArray json = "[{\"label\":\"" + labels.toUtf8() + "\"},{\"label\":\"b\"}]";
  // The encoder writes no byte order mark by default, which is why the two bytes FF FE are put in
  // front by hand below.
  QStringEncoder toUtf16(QStringConverter::Utf16LE);
  const QString jsonText = QString::fromUtf8(json);
  const QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray(toUtf16(jsonText));

  // The same JSON three times: UTF-8 without a mark, UTF-8 with one, and little-endian UTF-16 with
  // one.
  const QString files[] = {Write(QStringLiteral("plain.json"), json),
                           Write(QStringLiteral("bom.json"), QByteArray("\xEF\xBB\xBF") + json),
                           Write(QStringLiteral("utf16.json"), utf16)};
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QJsonArray existing = ThreeItems();
    TJSONUtils::AppendArrayItemsFromJSONArrayFile(existing, file);
    // Three items were there and two are added, so the new ones are at 3 and 4.
    ASSERT_EQ(existing.size(), 5);
    EXPECT_EQ(existing.at(3).toObject().value(QStringLiteral("label")).toString(), labels);
    EXPECT_EQ(existing.at(4).toObject().value(QStringLiteral("label")).toString(), QStringLiteral("b"));
  }
}

TEST_F(JSONUtilsFile, MissingFilesFoldersAndNonArraysAppendNothing)
{
  // A missing file, a folder, an empty path, an object instead of an array, and a text cut off in
  // the middle.
  const QString paths[] = {FDir.filePath(QStringLiteral("missing.json")), FDir.path(), QString(),
                           Write(QStringLiteral("object.json"), "{\"label\":\"a\"}"),
                           Write(QStringLiteral("broken.json"), "[{\"label\":")};
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    QJsonArray existing = ThreeItems();
    TJSONUtils::AppendArrayItemsFromJSONArrayFile(existing, path);
    // The items already present must survive a failed read unchanged, not just keep their number.
    EXPECT_EQ(existing, ThreeItems());
  }
}

} // namespace OWN
} // namespace
