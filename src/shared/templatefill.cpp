/*
 * Collects placeholder fills in the order they are added and does no replacing until Text hands
 * template and fills together to TCompilerText::FillPlaceholders.
 */
#include "shared/templatefill.h"

namespace Vantaro::Shared {

TTemplateFill::TTemplateFill(QString Template, Qt::CaseSensitivity Case) : FTemplate(std::move(Template)), FCase(Case)
{
}

void TTemplateFill::Fill(const QString& Placeholder, QString Value)
{
  FFills.append({Placeholder, std::move(Value)});
}

void TTemplateFill::FillFirst(const QString& Placeholder, QString Value)
{
  FFills.append({Placeholder, std::move(Value), true});
}

void TTemplateFill::FillFirst(const QString& Placeholder, QList<TCachedFragment> Pieces)
{
  // The value stays empty, as the replacement comes in the pieces.
  FFills.append({Placeholder, QString(), true, std::move(Pieces)});
}

QString TTemplateFill::Text() const
{
  // Nothing is used up here: after further fills, a new call starts from the unfilled template
  // again.
  return TCompilerText::FillPlaceholders(FTemplate, FFills, FCase);
}

} // namespace Vantaro::Shared
