#pragma once

#include "shared/scriptcheck.h"

#include <QString>
#include <QStringList>

namespace Vantaro::Shared {

// The code of a user function as the compiler writes it: a method of the
// app object with the function's arguments as its parameters, after the
// let block the compiler opens every such method with. The one judge of
// whether a function's code and arguments go together, asked by the compile
// and by every dialog that changes an argument.
class TUserFunctionCode
{
public:
  TUserFunctionCode() = delete;

  // The compiler's lines before the code (its let block: view, views,
  // frames, dialogs), each after a CR.
  static QString Prelude();
  // Why Code does not parse as the body of the method with the parameters
  // Arguments; empty when it does.
  static TScriptProblem Problem(const QStringList& Arguments, const QString& Code);
  // The compiler's error for Problem of the function Name.
  static QString Message(const QString& Name, const TScriptProblem& Problem);
};

} // namespace Vantaro::Shared
