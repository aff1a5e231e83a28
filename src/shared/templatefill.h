#pragma once

#include "shared/compilercache.h"
#include "shared/compilertext.h"

#include <QList>
#include <QString>

namespace Vantaro::Shared {

// A template that several steps of a compile fill, each with the values of
// its own placeholders, made into its text at once: every value goes where
// its placeholder stands in the template (TCompilerText::FillPlaceholders),
// and no value is ever searched for the placeholders filled after it. So an
// app's description that names "//__APP_USER_FUNCTIONS__", a head line that
// names "<!-- DIALOGS -->" or event code that names another event's
// placeholder is written as the user typed it, whatever is filled later.
class TTemplateFill
{
public:
  TTemplateFill() = default;
  // Case: how Fill compares the placeholders (FillFirst always compares
  // letter case).
  TTemplateFill(QString Template, Qt::CaseSensitivity Case);

  // Every occurrence of Placeholder in the template is to take Value.
  void Fill(const QString& Placeholder, QString Value);
  // Only its first occurrence, letter case compared, is to take Value, or
  // the Pieces one after the other; later ones stay as they stand.
  void FillFirst(const QString& Placeholder, QString Value);
  void FillFirst(const QString& Placeholder, QList<TCachedFragment> Pieces);

  // The template with every value given so far in its place; a placeholder
  // that has none stays as it stands. A placeholder given a value twice
  // keeps the first.
  QString Text() const;

private:
  QString FTemplate;
  Qt::CaseSensitivity FCase = Qt::CaseSensitive;
  QList<TCompilerText::TFill> FFills;
};

} // namespace Vantaro::Shared
