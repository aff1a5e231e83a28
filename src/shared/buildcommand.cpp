// The build commands' words, markers and the rule of where a marker may
// stand (TBuildCommand).

#include "shared/buildcommand.h"

#include "shared/i18nmodule.h"
#include "shared/strutils.h"
#include "shared/textformat.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// The markers of a build command, each with the environment variable that
// hands the same path to the command as data.
struct TMarker
{
  QLatin1String Marker;
  QLatin1String Variable;
};
const TMarker Markers[] = {{QLatin1String("$APP_PATH$"), QLatin1String("APP_PATH")},
                           {QLatin1String("$OUTPUT_DIR$"), QLatin1String("OUTPUT_DIR")}};

// The first marker in Word (any case), or none.
struct TMarkerAt
{
  const TMarker* Marker = nullptr;
  qsizetype At = -1;
};
TMarkerAt FirstMarker(const QString& Word)
{
  TMarkerAt First;
  for (const TMarker& Marker : Markers) {
    const qsizetype At = Word.indexOf(Marker.Marker, 0, Qt::CaseInsensitive);
    if (At >= 0 && (First.At < 0 || At < First.At))
      First = {&Marker, At};
  }
  return First;
}

// What may stand beside a marker in its word: the text of a path or of an
// option's name ("--out=", "www/index.html"). Anything else (a blank, a
// quote, ";", "$", "(", a backslash) makes the word read like a script for
// some program, where a path pasted in would be read as code.
bool IsPathTextBesideMarker(QChar C)
{
  return C.isLetterOrNumber() || QStringView(u"/._-+=@,:").contains(C);
}

// A program that runs a text of its command line as code, by its options
// as it reads them. Short options come one or several to a word ("-ec",
// "-lne"); a letter that takes an argument takes the rest of its word, or
// the next word when nothing follows it in its word.
struct TInterpreter
{
  // The program's file name.
  const char* Name;
  // The letters whose argument is code.
  const char* Code;
  // The letters that take an argument (the rest of the word or the next).
  const char* Argument;
  // The letters whose argument is the rest of their word only.
  const char* Attached;
  // The letters followed by a number written in their word (perl's -l, -0).
  const char* Number;
  // The letters after which the line is no longer the program's options
  // (python's -m names a module that takes the rest).
  const char* Stop;
  // A shell: its -c makes the first word after its options the script
  // ("sh -c -e 'script'"); its -o and -O take the next word.
  bool Shell;
  // Long options whose argument is code ("--eval code", "--eval=code").
  std::array<const char*, 2> LongCode;
  // Long options that take the next word.
  std::array<const char*, 6> LongArgument;
};

const TInterpreter Interpreters[] = {
  {"(sh|bash|dash|zsh|ksh|mksh|ash)", "c", "oO", "", "", "", true, {}, {"--rcfile", "--init-file"}},
  {"(python|pypy)[0-9.]*", "c", "WX", "", "", "m", false, {}, {}},
  {"node(js)?", "ep", "rC", "", "", "", false, {"--eval", "--print"},
   {"--require", "--import", "--loader", "--experimental-loader", "--conditions", "--title"}},
  {"perl[0-9.]*", "eE", "", "IMmxiFdDV", "l0C", "", false, {}, {}},
  {"ruby[0-9.]*", "e", "IrCEF", "xWKT", "0", "", false, {}, {}},
};

const TInterpreter* InterpreterNamed(const QString& Word)
{
  const QString Name = Word.section(QLatin1Char('/'), -1);
  for (const TInterpreter& Interpreter : Interpreters)
    if (QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(Interpreter.Name))).match(Name).hasMatch())
      return &Interpreter;
  return nullptr;
}

bool Holds(const char* Letters, QChar C)
{
  return C.unicode() > 0 && C.unicode() < 128 && std::strchr(Letters, char(C.unicode())) != nullptr;
}

bool Names(const std::array<const char*, 6>& Options, const QString& Word)
{
  return std::any_of(Options.begin(), Options.end(),
                     [&Word](const char* Option) { return Option && Word == QLatin1String(Option); });
}

// The index of the word that holds the code the interpreter of Words[At]
// runs (the word after its -c, or the word of "-cscript" itself), or none.
std::optional<qsizetype> CodeWordOf(const TInterpreter& Interpreter, const QStringList& Words, qsizetype At)
{
  bool CodePending = false;
  for (qsizetype J = At + 1; J < Words.size(); ++J) {
    const QString& Word = Words.at(J);
    const bool Option =
      Word.size() > 1 && (Word.startsWith(QLatin1Char('-')) || (Interpreter.Shell && Word.startsWith(QLatin1Char('+'))));
    // "--" ends the options (and a shell's "-" too).
    const bool EndOfOptions = Word == QLatin1String("--") || (Interpreter.Shell && Word == QLatin1String("-"));
    if (EndOfOptions || !Option) {
      // The first operand: a shell's script when -c came, else the
      // program's own file and arguments.
      const qsizetype Operand = EndOfOptions ? J + 1 : J;
      return CodePending && Operand < Words.size() ? std::optional<qsizetype>(Operand) : std::nullopt;
    }
    if (Word.startsWith(QLatin1String("--"))) {
      for (const char* Long : Interpreter.LongCode) {
        if (!Long)
          continue;
        if (Word == QLatin1String(Long))
          return J + 1 < Words.size() ? std::optional<qsizetype>(J + 1) : std::nullopt;
        if (Word.startsWith(QLatin1String(Long) + QLatin1Char('=')))
          return J;
      }
      if (Names(Interpreter.LongArgument, Word))
        ++J;
      continue;
    }
    // A word of short options.
    qsizetype Taken = 0;
    for (qsizetype K = 1; K < Word.size(); ++K) {
      const QChar C = Word.at(K);
      const bool Rest = K + 1 < Word.size();
      if (Holds(Interpreter.Code, C) && Word.startsWith(QLatin1Char('-'))) {
        if (Interpreter.Shell) {
          CodePending = true;
          continue;
        }
        if (Rest)
          return J;
        return J + 1 < Words.size() ? std::optional<qsizetype>(J + 1) : std::nullopt;
      }
      if (Holds(Interpreter.Stop, C))
        return std::nullopt;
      if (Holds(Interpreter.Argument, C)) {
        if (Interpreter.Shell) {
          ++Taken;
          continue;
        }
        if (!Rest)
          Taken = 1;
        break;
      }
      if (Holds(Interpreter.Attached, C))
        break;
      if (Holds(Interpreter.Number, C)) {
        while (K + 1 < Word.size() && Word.at(K + 1).isDigit())
          ++K;
        if (K + 1 < Word.size() && (Word.at(K + 1) == QLatin1Char('x') || Word.at(K + 1) == QLatin1Char('X'))) {
          ++K;
          while (K + 1 < Word.size() && QStringView(u"0123456789abcdefABCDEF").contains(Word.at(K + 1)))
            ++K;
        }
      }
    }
    J += Taken;
  }
  return std::nullopt;
}

} // namespace OWN
} // namespace

QString TBuildCommand::Problem(const QString& Command)
{
  QStringList Words;
  QString SplitProblem;
  if (!TStrUtils::SplitCommandLine(Command, Words, SplitProblem))
    return SplitProblem;
  // The script of every shell and interpreter the line starts: a marker
  // anywhere in it is the path pasted into code, whatever stands beside it.
  for (qsizetype At = 0; At < Words.size(); ++At) {
    const OWN::TInterpreter* Interpreter = OWN::InterpreterNamed(Words.at(At));
    if (!Interpreter)
      continue;
    const std::optional<qsizetype> Code = OWN::CodeWordOf(*Interpreter, Words, At);
    if (!Code)
      continue;
    const QString& Word = Words.at(*Code);
    const OWN::TMarkerAt Marker = OWN::FirstMarker(Word);
    if (!Marker.Marker)
      continue;
    const QString Variable = Marker.Marker->Variable;
    return Format(Translate(QStringLiteral("the marker %s stands in the script that %s runs as code (\"%s\"), where "
                                           "the path would run as commands. Read the path in the script from the "
                                           "environment variable %s that the command gets (\"$%s\" in a shell "
                                           "script), or give the marker after the script as a word of its own, which "
                                           "the script takes as an argument.")),
                  {Word.mid(Marker.At, Marker.Marker->Marker.size()), Words.at(At).section(QLatin1Char('/'), -1), Word,
                   Variable, Variable});
  }
  // Every other word: a marker beside anything but the text of a path.
  for (const QString& Word : Words) {
    const OWN::TMarkerAt Marker = OWN::FirstMarker(Word);
    if (!Marker.Marker)
      continue;
    QString Rest = Word;
    for (const OWN::TMarker& Each : OWN::Markers)
      Rest.replace(Each.Marker, QString(), Qt::CaseInsensitive);
    if (std::all_of(Rest.cbegin(), Rest.cend(), OWN::IsPathTextBesideMarker))
      continue;
    const QString Variable = Marker.Marker->Variable;
    return Format(Translate(QStringLiteral("the marker %s stands inside the word \"%s\", which a program may read as "
                                           "code (as a shell reads the script after -c), and the path would then run "
                                           "as a command. Give the marker as a word of its own, or use the "
                                           "environment variable %s that the command gets (\"$%s\" in a shell "
                                           "script).")),
                  {Word.mid(Marker.At, Marker.Marker->Marker.size()), Word, Variable, Variable});
  }
  return QString();
}

QStringList TBuildCommand::Words(const QString& Command, const QString& AppFilePath, const QString& OutputDirPath)
{
  QStringList Words;
  QString SplitProblem;
  TStrUtils::SplitCommandLine(Command, Words, SplitProblem);
  const QString Paths[] = {AppFilePath, OutputDirPath};
  static_assert(std::size(OWN::Markers) == std::size(Paths));
  for (QString& Word : Words) {
    QString Expanded;
    Expanded.reserve(Word.size());
    for (qsizetype I = 0; I < Word.size();) {
      const QStringView Rest = QStringView(Word).mid(I);
      const auto Marker = std::find_if(std::cbegin(OWN::Markers), std::cend(OWN::Markers), [Rest](const OWN::TMarker& M) {
        return Rest.startsWith(M.Marker, Qt::CaseInsensitive);
      });
      if (Marker == std::cend(OWN::Markers)) {
        Expanded += Word.at(I++);
        continue;
      }
      Expanded += Paths[Marker - std::cbegin(OWN::Markers)];
      I += Marker->Marker.size();
    }
    Word = Expanded;
  }
  return Words;
}

QList<std::pair<QString, QString>> TBuildCommand::Variables(const QString& AppFilePath, const QString& OutputDirPath)
{
  return {{OWN::Markers[0].Variable, AppFilePath}, {OWN::Markers[1].Variable, OutputDirPath}};
}

} // namespace Vantaro::Shared
