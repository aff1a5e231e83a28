// An editor that shows a long word (an AI answer without a blank, a value
// pasted) breaks its lines anywhere while it holds one, and at word
// boundaries again once it holds none; the mode is decided before the
// paragraph is laid out, also inside the edit that brings the word.
#include "designtime/widgets/longwordwrap.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <functional>

namespace {
namespace OWN {

using Vantaro::Designtime::TLongWordWrap;

constexpr QTextOption::WrapMode Words = QTextOption::WrapAtWordBoundaryOrAnywhere;
constexpr QTextOption::WrapMode Anywhere = QTextOption::WrapAnywhere;

QString Run(qsizetype Length)
{
  return QString(Length, QLatin1Char('a'));
}

void Append(QPlainTextEdit& Editor, const QString& Text)
{
  QTextCursor Cursor(Editor.document());
  Cursor.movePosition(QTextCursor::End);
  Cursor.insertText(Text);
}

TEST(LongWordWrap, AnEditorBreaksAnywhereExactlyWhileItHoldsAWordOfMoreThanAThousandCharacters)
{
  QPlainTextEdit Editor;
  Editor.setWordWrapMode(OWN::Words);
  TLongWordWrap::Attach(&Editor);
  Editor.resize(400, 300);
  Editor.show();
  const QString Nbsp(QChar(0x00A0));
  struct TStep
  {
    const char* Name;
    std::function<void()> Edit;
    QTextOption::WrapMode Mode;
  };
  // Each step edits the text the step before left.
  const TStep Steps[] = {
      {"short words", [&] { Editor.setPlainText(QStringLiteral("Hasta luego")); }, OWN::Words},
      {"a word of a thousand", [&] { Editor.setPlainText(OWN::Run(1000)); }, OWN::Words},
      {"a word of 1,001", [&] { Editor.setPlainText(OWN::Run(1001)); }, OWN::Anywhere},
      {"short words again", [&] { Editor.setPlainText(QStringLiteral("Hola")); }, OWN::Words},
      {"words joined by no-break spaces",
       [&] { Editor.setPlainText(QStringLiteral("ab") + QString(Nbsp + QStringLiteral("abcd")).repeated(200)); },
       OWN::Anywhere},
      {"two words of 999 and a line of them",
       [&] { Editor.setPlainText(OWN::Run(999) + QLatin1Char(' ') + OWN::Run(999) + QLatin1Char('\n') + OWN::Run(999)); },
       OWN::Words},
      {"the last word grown by 1 at its end", [&] { OWN::Append(Editor, QStringLiteral("b")); }, OWN::Words},
      {"and by one more", [&] { OWN::Append(Editor, QStringLiteral("c")); }, OWN::Anywhere},
      {"a word that long in the middle of the first line loses a character",
       [&] {
         QTextCursor Cursor(Editor.document());
         Cursor.setPosition(1500);
         Cursor.deletePreviousChar();
       },
       OWN::Anywhere},
      {"the long one cut by a blank",
       [&] {
         QTextCursor Cursor(Editor.document());
         Cursor.movePosition(QTextCursor::End);
         Cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 500);
         Cursor.insertText(QStringLiteral(" "));
       },
       OWN::Words},
      {"a long word grown in pieces, as an answer streams",
       [&] {
         Editor.clear();
         for (int Piece = 0; Piece < 4; ++Piece)
           OWN::Append(Editor, OWN::Run(300));
       },
       OWN::Anywhere},
      {"emptied", [&] { Editor.clear(); }, OWN::Anywhere},
      {"and given a short text", [&] { Editor.setPlainText(QStringLiteral("Adi\u00f3s")); }, OWN::Words},
  };
  for (const TStep& Step : Steps) {
    SCOPED_TRACE(Step.Name);
    Step.Edit();
    EXPECT_EQ(Editor.wordWrapMode(), Step.Mode);
    // Every paragraph is laid out in the editor's mode.
    for (QTextBlock Block = Editor.document()->begin(); Block.isValid(); Block = Block.next()) {
      if (Block.layout()->lineCount() > 0) {
        EXPECT_EQ(Block.layout()->textOption().wrapMode(), Step.Mode);
      }
    }
  }
}

TEST(LongWordWrap, TheModeIsDecidedBeforeALongWordIsLaidOutInsideTheEditThatBringsIt)
{
  // setPlainText lays its new text out inside its edit, before the
  // document tells the change: a word laid out there at word boundaries
  // cost the window minutes before the mode could change.
  QPlainTextEdit Editor;
  TLongWordWrap::Attach(&Editor);
  Editor.show();
  QTextCursor Cursor(Editor.document());
  Cursor.beginEditBlock();
  Cursor.insertText(QStringLiteral("Hola"));
  // A paragraph never laid out, as setPlainText makes its text one.
  Cursor.insertBlock();
  Cursor.insertText(QStringLiteral("y ") + OWN::Run(5000));
  // Placing a cursor lays its paragraph out.
  Cursor.movePosition(QTextCursor::StartOfBlock);
  const QTextBlock Block = Editor.document()->lastBlock();
  ASSERT_GT(Block.layout()->lineCount(), 0);
  EXPECT_EQ(Block.layout()->textOption().wrapMode(), OWN::Anywhere);
  Cursor.endEditBlock();
  EXPECT_EQ(Editor.wordWrapMode(), OWN::Anywhere);
}

TEST(LongWordWrap, TheEditorKeepsItsFontAndItsOwnModeOnItsNewDocument)
{
  QPlainTextEdit Editor;
  Editor.setWordWrapMode(QTextOption::WordWrap);
  QFont Font = Editor.font();
  Font.setPixelSize(17);
  Editor.setFont(Font);
  TLongWordWrap::Attach(&Editor);
  EXPECT_EQ(Editor.document()->defaultFont().pixelSize(), 17);
  Editor.setPlainText(OWN::Run(2000));
  EXPECT_EQ(Editor.wordWrapMode(), OWN::Anywhere);
  Editor.setPlainText(QStringLiteral("short"));
  EXPECT_EQ(Editor.wordWrapMode(), QTextOption::WordWrap);
}

} // namespace OWN
} // namespace
