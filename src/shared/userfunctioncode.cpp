/*
 * Judges a user function's code together with its arguments and the let block that precedes it,
 * and words the problem found as a translated message.
 */
#include "shared/userfunctioncode.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

QString TUserFunctionCode::Prelude()
{
  return QStringLiteral("\r      let"
                        "\r        view = this._getCurrentView(),"
                        "\r        views = this._getLoadedViews(),"
                        "\r        frames = this._getLoadedFrames(),"
                        "\r        dialogs = this._getLoadedDialogs();");
}

TScriptProblem TUserFunctionCode::Problem(const QStringList& Arguments, const QString& Code)
{
  // The let block takes part in the check because JavaScript forbids let to redeclare a parameter:
  // an argument named view does not parse.
  return TScriptCheck::FunctionBody(Arguments, Prelude(), Code);
}

QString TUserFunctionCode::Message(const QString& Name, const TScriptProblem& Problem)
{
  // The values stand in the order of the placeholders.
  return Format(Translate(QStringLiteral("The code of the app function \"%s\" does not parse, line %d: %s. The "
                                         "function is left out.")),
                {Name, Problem.Line, Problem.Message});
}

} // namespace Vantaro::Shared
