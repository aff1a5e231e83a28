#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace Vantaro::Shared {

// A before- or after-build command line of a project: split into a program
// and its arguments without a command interpreter, its markers "$APP_PATH$"
// and "$OUTPUT_DIR$" (any case) replaced by the project's paths, and the one
// rule of where a marker may stand, which the compiler refuses a command by
// and the options page marks the command's field with.
class TBuildCommand
{
public:
  TBuildCommand() = delete;

  // Why Command (read trimmed, as the project holds it) can't be run in the
  // project whose file is AppFilePath and whose output folder is
  // OutputDirPath (as the compiler names them; an empty path is not known
  // yet and not judged), "" when it can: a line that does not split into
  // words; a marker where the path it stands for would be read as code,
  // anywhere in the script a shell or an interpreter is handed to run (the
  // word after -c of sh, bash, dash, zsh or ksh; -c of python; -e, -p or -pe
  // of node; -e of perl and ruby; awk's and sed's program and their -e;
  // make's --eval), wherever the shell or interpreter stands in the line
  // (after env, nice and the like too), and in any word beside text that is
  // no path's (a blank, a quote, "$", ";"); and a marker whose path holds a
  // character with which a shell makes text into commands ($, `, ;, &, |,
  // <, >, a line break), whatever program it is handed to. The refusal
  // names the safe forms: the path read from the environment variable the
  // command gets, or the marker as a word of its own.
  static QString Problem(const QString& Command, const QString& AppFilePath, const QString& OutputDirPath);

  // The program and its arguments of Command, which passes Problem, each
  // marker replaced by its path in one pass (a project folder named
  // "$OUTPUT_DIR$" stays its name).
  static QStringList Words(const QString& Command, const QString& AppFilePath, const QString& OutputDirPath);

  // The environment variables that hand the two paths to the command as
  // data (APP_PATH and OUTPUT_DIR).
  static QList<std::pair<QString, QString>> Variables(const QString& AppFilePath, const QString& OutputDirPath);
};

} // namespace Vantaro::Shared
