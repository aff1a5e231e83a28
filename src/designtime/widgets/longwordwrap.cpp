#include "designtime/widgets/longwordwrap.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// A place the layout may break a line after: a blank or a line end (U+2029
// is the paragraph end of a document's text), but no no-break space.
bool Breaks(QChar C)
{
  const char16_t Unit = C.unicode();
  if (Unit == 0x00A0 || Unit == 0x2007 || Unit == 0x202F)
    return false;
  return C.isSpace();
}

// The document's text from From to To, paragraph ends as U+2029.
QString TextBetween(QTextDocument* Document, int From, int To)
{
  QTextCursor Cursor(Document);
  Cursor.setPosition(From);
  Cursor.setPosition(To, QTextCursor::KeepAnchor);
  return Cursor.selectedText();
}

// The editors' own layout, which tells its owner of a paragraph before it
// lays it out (the editor and the text cursors ask for a paragraph's
// rectangle to have it laid out).
class TTellingLayout : public QPlainTextDocumentLayout
{
public:
  TTellingLayout(QTextDocument* Document, TLongWordWrap* Owner) : QPlainTextDocumentLayout(Document), FOwner(Owner) {}

  QRectF blockBoundingRect(const QTextBlock& Block) const override
  {
    if (FOwner && Block.isValid() && Block.layout()->lineCount() == 0)
      FOwner->Judge(Block);
    return QPlainTextDocumentLayout::blockBoundingRect(Block);
  }

private:
  QPointer<TLongWordWrap> FOwner;
};

} // namespace OWN
} // namespace

bool TLongWordWrap::HasLongWord(QStringView Text)
{
  qsizetype Run = 0;
  for (const QChar C : Text) {
    Run = OWN::Breaks(C) ? 0 : Run + 1;
    if (Run > LongestWord)
      return true;
  }
  return false;
}

TLongWordWrap* TLongWordWrap::Attach(QPlainTextEdit* Editor)
{
  return new TLongWordWrap(Editor);
}

TLongWordWrap::TLongWordWrap(QPlainTextEdit* Editor)
    : QObject(Editor), FEditor(Editor), FWordWrap(Editor->wordWrapMode())
{
  auto* Document = new QTextDocument(Editor);
  Document->setDocumentLayout(new OWN::TTellingLayout(Document, this));
  Document->setDefaultFont(Editor->document()->defaultFont());
  Editor->setDocument(Document);
  connect(Document, &QTextDocument::contentsChange, this, &TLongWordWrap::Changed);
}

void TLongWordWrap::SetAnywhere(bool Anywhere)
{
  if (Anywhere == FAnywhere)
    return;
  FAnywhere = Anywhere;
  FEditor->setWordWrapMode(Anywhere ? QTextOption::WrapAnywhere : FWordWrap);
}

void TLongWordWrap::Judge(const QTextBlock& Block)
{
  if (!FAnywhere && Block.length() > LongestWord && HasLongWord(Block.text()))
    SetAnywhere(true);
}

void TLongWordWrap::Changed(int Position, int /*Removed*/, int Added)
{
  QTextDocument* Document = FEditor->document();
  // The last position of a document is its closing paragraph end, which no
  // cursor selects.
  const int End = Document->characterCount() - 1;
  if (!FAnywhere) {
    // A word made long here holds a character added here: the text added
    // and a word's length on either side of it is enough to find it, so a
    // text growing at its end is looked at once.
    const int From = qMax(0, Position - int(LongestWord) - 1);
    const int To = qMin(End, Position + Added + int(LongestWord) + 1);
    if (From < To && HasLongWord(OWN::TextBetween(Document, From, To)))
      SetAnywhere(true);
    return;
  }
  // Whether a long word is left anywhere (a blank added may split one, a
  // text removed may take it). An emptied document is a text about to be
  // replaced (setPlainText empties it, and then lays the new text out
  // before it tells it): the mode stays until there is text to judge.
  if (End > 0 && !HasLongWord(OWN::TextBetween(Document, 0, End)))
    SetAnywhere(false);
}

} // namespace Vantaro::Designtime
