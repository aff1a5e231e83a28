// Where bytes stop being UTF-8, held to Qt's own validator over every
// sequence the rules tell apart, and how such bytes are shown.
#include "shared/utf8bytes.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {
namespace OWN {

using Vantaro::Shared::TUtf8Bytes;

TEST(Utf8Bytes, TheFirstByteOutsideACharacterIsNamed)
{
  const struct
  {
    const char* Name;
    QByteArray Bytes;
    qsizetype At;
  } Cases[] = {
      {"nothing", "", -1},
      {"ASCII", "Hello.kov", -1},
      {"two, three and four bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", -1},
      {"U+FFFE is UTF-8, whatever else it is", "\xef\xbf\xbe", -1},
      {"Latin-1", "/tmp/caf\xe9/Hello.kov", 8},
      {"a continuation byte alone", "ab\x80", 2},
      {"an overlong slash", "\xc0\xaf", 0},
      {"an overlong three-byte form", "x\xe0\x80\xaf", 1},
      {"a surrogate", "\xed\xa0\x80", 0},
      {"past U+10FFFF", "\xf4\x90\x80\x80", 0},
      {"a sequence cut short at the end", "ok\xe2\x82", 2},
      {"a sequence cut short by ASCII", "\xe2\x82z", 0},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(TUtf8Bytes::InvalidAt(Case.Bytes), Case.At);
  }
}

TEST(Utf8Bytes, EverySequenceOfUpToThreeBytesIsJudgedAsQtJudgesIt)
{
  // Every byte in every place of one to three bytes, and the four-byte
  // leads with every second byte: the ranges of the rules (overlong forms,
  // surrogates, the end of Unicode) lie in there.
  qsizetype Checked = 0;
  const auto Check = [&Checked](const QByteArray& Bytes) {
    const bool Valid = QByteArrayView(Bytes).isValidUtf8();
    const qsizetype At = TUtf8Bytes::InvalidAt(Bytes);
    ++Checked;
    if (Valid != (At < 0)) {
      ADD_FAILURE() << "bytes " << Bytes.toHex(' ').toStdString() << ": Qt says " << Valid << ", InvalidAt " << At;
      return false;
    }
    // What comes before the byte named is UTF-8.
    if (At >= 0 && !QByteArrayView(Bytes).first(At).isValidUtf8()) {
      ADD_FAILURE() << "bytes " << Bytes.toHex(' ').toStdString() << ": not UTF-8 before byte " << At;
      return false;
    }
    return true;
  };
  const auto Bytes = [](std::initializer_list<int> Values) {
    QByteArray Result;
    for (const int Value : Values)
      Result.append(char(Value));
    return Result;
  };
  for (int A = 0; A < 256; ++A)
    for (int B = 0; B < 256; ++B) {
      if ((B == 0 && !Check(Bytes({A}))) || !Check(Bytes({A, B})))
        return;
      if (A >= 0xE0)
        for (int C = 0; C < 256; ++C)
          if (!Check(Bytes({A, B, C})) || (A >= 0xF0 && !Check(Bytes({A, B, C, 0x80}))))
            return;
    }
  EXPECT_GT(Checked, 2'000'000);
}

TEST(Utf8Bytes, BytesOutsideACharacterShowAsEscapesAndTheRestAsText)
{
  EXPECT_EQ(TUtf8Bytes::Shown("/tmp/caf\xe9/Hello.kov"), QStringLiteral("/tmp/caf\\xE9/Hello.kov"));
  EXPECT_EQ(TUtf8Bytes::Shown("\xc3\xa9t\xc3\xa9"), QStringLiteral("\u00e9t\u00e9"));
  EXPECT_EQ(TUtf8Bytes::Shown("a\xe2\x82" "b\x0a"), QStringLiteral("a\\xE2\\x82b\n"));
  EXPECT_EQ(TUtf8Bytes::Shown(""), QString());
}

} // namespace OWN
} // namespace
