#pragma once

#include <QObject>
#include <QStringView>
#include <QTextOption>
#include <QtGlobal>

class QPlainTextEdit;
class QTextBlock;

namespace Vantaro::Designtime {

// A plain-text editor that wraps its lines at word boundaries lays a word
// longer than a line out in time that grows with the square of the word's
// length: at every line it breaks, the layout looks for the word's end once
// more. One word of a megabyte (an AI answer without a blank, a value
// pasted) held the window for minutes, at every addition to it. Attached to
// an editor, this object makes it break its lines anywhere while its text
// holds a word of more than LongestWord characters, and at word boundaries
// again once it holds none. A word longer than a line is broken anywhere in
// either mode: only the other words of such a text may be broken too.
//
// The mode is decided before the text is laid out: when the document tells
// a change (an addition to text laid out before), and when a paragraph is
// about to be laid out, which a new text is inside the very edit that
// brings it (setPlainText), before the document tells the change.
class TLongWordWrap : public QObject
{
  Q_OBJECT

public:
  // Far wider than any editor's line; a word of this length costs the
  // layout little more than a short one.
  static constexpr qsizetype LongestWord = 1000;

  // Watches Editor's text from now on (the object is a child of Editor).
  // Editor gets a new, empty document laid out by a layout that tells this
  // object of every paragraph it is about to lay out: attach it before the
  // editor's text, font and highlighter are set.
  static TLongWordWrap* Attach(QPlainTextEdit* Editor);

  // Whether Text holds a run of more than LongestWord characters without a
  // place to break a line: blanks and line ends break it, no-break spaces
  // do not.
  static bool HasLongWord(QStringView Text);

  // The paragraph Block is about to be laid out.
  void Judge(const QTextBlock& Block);

private:
  explicit TLongWordWrap(QPlainTextEdit* Editor);
  void Changed(int Position, int Removed, int Added);
  void SetAnywhere(bool Anywhere);

  QPlainTextEdit* FEditor;
  // The editor's own mode, put back when no long word is left.
  QTextOption::WrapMode FWordWrap;
  bool FAnywhere = false;
};

} // namespace Vantaro::Designtime
