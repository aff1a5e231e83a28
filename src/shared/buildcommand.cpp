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
// "-lne") where the program bundles them; a letter that takes an argument
// takes the rest of its word, or the next word when nothing follows it in
// its word.
struct TInterpreter
{
  // Which operand, if any, the program reads as its program text.
  enum TOperand {
    // None: the first operand is a file of code or data.
    NoOperand,
    // A shell's: the first operand after -c is the script.
    AfterCode,
    // awk's and sed's: the first operand is the program, unless an option
    // gave the program already (-e, -f).
    UnlessScriptGiven,
  };
  // The program's file name.
  const char* Name;
  // The letters whose argument is code.
  const char* Code;
  // The letters whose argument is a file that holds the program (awk -f),
  // after which the first operand is data.
  const char* Script;
  // The letters that take an argument (the rest of the word or the next).
  const char* Argument;
  // The letters whose argument is the rest of their word only.
  const char* Attached;
  // The letters followed by a number written in their word (perl's -l, -0).
  const char* Number;
  // The letters after which the line is no longer the program's options
  // (python's -m names a module that takes the rest).
  const char* Stop;
  TOperand Operand;
  // Short options several to a word; node takes each alone (and "-pe").
  bool Bundles;
  // Options are read anywhere in the line, not only before the first
  // operand (GNU's getopt permutes them: "sed p -e s/a/b/").
  bool Permutes;
  // The words after the code are the program's arguments (python -c).
  bool CodeEnds;
  // Long options whose argument is code ("--eval code", "--eval=code"), and
  // a program that takes short options alone: its short options whose
  // argument is code ("-e", "-pe").
  std::array<const char*, 5> LongCode;
  // Long options whose argument is a file holding the program.
  std::array<const char*, 2> LongScript;
  // Options that take the next word (a program that takes short options
  // alone names its short ones here too).
  std::array<const char*, 10> LongArgument;
};

const TInterpreter Interpreters[] = {
  {"(sh|bash|dash|zsh|ksh|mksh|ash)", "c", "", "oO", "", "", "", TInterpreter::AfterCode, true, false, false, {}, {},
   {"--rcfile", "--init-file"}},
  {"(python|pypy)[0-9.]*", "c", "", "WX", "", "", "m", TInterpreter::NoOperand, true, false, true, {}, {}, {}},
  {"node(js)?", "", "", "", "", "", "", TInterpreter::NoOperand, false, false, false,
   {"--eval", "--print", "-e", "-p", "-pe"},
   {},
   {"--require", "--import", "--loader", "--experimental-loader", "--conditions", "--title", "-r", "-C"}},
  {"perl[0-9.]*", "eE", "", "", "IMmxiFdDV", "l0C", "", TInterpreter::NoOperand, true, false, false, {}, {}, {}},
  {"ruby[0-9.]*", "e", "", "IrCEF", "xWKT", "0", "", TInterpreter::NoOperand, true, false, false, {}, {}, {}},
  {"(awk|gawk|mawk|nawk|original-awk)", "e", "fE", "FvWil", "", "", "", TInterpreter::UnlessScriptGiven, true, true,
   false, {"--source"}, {"--file", "--exec"},
   {"--field-separator", "--assign", "--include", "--load"}},
  {"(g|gnu)?sed", "e", "f", "l", "i", "", "", TInterpreter::UnlessScriptGiven, true, true, false, {"--expression"},
   {"--file"}, {"--line-length"}},
  {"g?make", "E", "", "CfIoW", "O", "jl", "", TInterpreter::NoOperand, true, true, false, {"--eval"}, {},
   {"--directory", "--file", "--makefile", "--include-dir", "--old-file", "--assume-old", "--what-if", "--new-file",
    "--assume-new"}}};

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

// How Word names one of Options: not (None), alone, its argument the next
// word (Alone), or with its argument after "=" (Joined).
enum class TNamed { None, Alone, Joined };
template <size_t N>
TNamed Names(const std::array<const char*, N>& Options, const QString& Word)
{
  for (const char* Option : Options) {
    if (!Option)
      continue;
    if (Word == QLatin1String(Option))
      return TNamed::Alone;
    if (Word.startsWith(QLatin1String(Option) + QLatin1Char('=')) && Word.startsWith(QLatin1String("--")))
      return TNamed::Joined;
  }
  return TNamed::None;
}

// The indexes of the words that hold the code the interpreter of Words[At]
// runs (the word after its -c, the word of "-cscript" itself, awk's and
// sed's program operand, every -e of perl and sed), in the order they
// stand.
QList<qsizetype> CodeWordsOf(const TInterpreter& Interpreter, const QStringList& Words, qsizetype At)
{
  QList<qsizetype> Code;
  bool CodePending = false;
  bool ScriptGiven = false;
  bool OperandSeen = false;
  // The first operand: the program's text when its program is read there.
  const auto Operand = [&](qsizetype J) {
    if (OperandSeen || J >= Words.size())
      return;
    OperandSeen = true;
    if ((Interpreter.Operand == TInterpreter::AfterCode && CodePending) ||
        (Interpreter.Operand == TInterpreter::UnlessScriptGiven && !ScriptGiven))
      Code.append(J);
  };
  // Code in word J (Self) or in the word after it.
  const auto CodeAt = [&](qsizetype J, bool Self) {
    ScriptGiven = true;
    if (Self)
      Code.append(J);
    else if (J + 1 < Words.size())
      Code.append(J + 1);
  };
  for (qsizetype J = At + 1; J < Words.size(); ++J) {
    const QString& Word = Words.at(J);
    const bool Shell = Interpreter.Operand == TInterpreter::AfterCode;
    const bool Option = Word.size() > 1 && (Word.startsWith(QLatin1Char('-')) || (Shell && Word.startsWith(QLatin1Char('+'))));
    // "--" ends the options (and a shell's "-" too).
    if (Word == QLatin1String("--") || (Shell && Word == QLatin1String("-"))) {
      Operand(J + 1);
      break;
    }
    if (!Option) {
      Operand(J);
      if (!Interpreter.Permutes)
        break;
      continue;
    }
    if (const TNamed Named = Names(Interpreter.LongCode, Word); Named != TNamed::None) {
      CodeAt(J, Named == TNamed::Joined);
      if (Named == TNamed::Alone)
        ++J;
      if (Interpreter.CodeEnds)
        break;
      continue;
    }
    if (const TNamed Named = Names(Interpreter.LongScript, Word); Named != TNamed::None) {
      ScriptGiven = true;
      if (Named == TNamed::Alone)
        ++J;
      continue;
    }
    if (Names(Interpreter.LongArgument, Word) == TNamed::Alone) {
      ++J;
      continue;
    }
    if (Word.startsWith(QLatin1String("--")) || !Interpreter.Bundles)
      continue;
    // A word of short options.
    qsizetype Taken = 0;
    bool Ends = false;
    for (qsizetype K = 1; K < Word.size(); ++K) {
      const QChar C = Word.at(K);
      const bool Rest = K + 1 < Word.size();
      if (Holds(Interpreter.Code, C) && Word.startsWith(QLatin1Char('-'))) {
        if (Shell) {
          CodePending = true;
          continue;
        }
        CodeAt(J, Rest);
        Taken = Rest ? 0 : 1;
        Ends = Interpreter.CodeEnds;
        break;
      }
      if (Holds(Interpreter.Stop, C))
        return Code;
      if (Holds(Interpreter.Script, C)) {
        ScriptGiven = true;
        Taken = Rest ? 0 : 1;
        break;
      }
      if (Holds(Interpreter.Argument, C)) {
        if (Shell) {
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
    if (Ends)
      break;
  }
  return Code;
}

// The characters with which a shell makes text into commands: command
// substitution ("$(...)", "`...`"), a list (";", "&", "|", a line break)
// and redirection ("<", ">"). A path without them runs nothing in any shell
// it is pasted into, whatever program hands it on; spaces, quotes and
// parentheses alone run nothing.
constexpr char16_t CommandCharacters[] = u"$`;&|<>\n\r";

// The character as a message names it.
QString CharacterShown(QChar C)
{
  if (C == QLatin1Char('\n'))
    return Translate(QStringLiteral("a line break"));
  if (C == QLatin1Char('\r'))
    return Translate(QStringLiteral("a carriage return"));
  return QLatin1Char('"') + C + QLatin1Char('"');
}

} // namespace OWN
} // namespace

QString TBuildCommand::Problem(const QString& Command, const QString& AppFilePath, const QString& OutputDirPath)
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
    for (const qsizetype Code : OWN::CodeWordsOf(*Interpreter, Words, At)) {
      const QString& Word = Words.at(Code);
      const OWN::TMarkerAt Marker = OWN::FirstMarker(Word);
      if (!Marker.Marker)
        continue;
      const QString Variable = Marker.Marker->Variable;
      return Format(Translate(QStringLiteral("the marker %s stands in the script that %s runs as code (\"%s\"), where "
                                             "the path would run as commands. Read the path in the script from the "
                                             "environment variable %s that the command gets (\"$%s\" in a shell "
                                             "script), or give the marker after the script as a word of its own, "
                                             "which the script takes as an argument.")),
                    {Word.mid(Marker.At, Marker.Marker->Marker.size()), Words.at(At).section(QLatin1Char('/'), -1),
                     Word, Variable, Variable});
    }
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
  // The path itself, wherever its marker stands: a program the line starts
  // may hand any word to a shell (su -c, script -c, flock -c, npx -c, ssh,
  // watch ...), and no list of such programs is complete. A path a shell
  // would run part of is put into no command; its variable holds it as data.
  const QString Paths[] = {AppFilePath, OutputDirPath};
  static_assert(std::size(OWN::Markers) == std::size(Paths));
  for (size_t Index = 0; Index < std::size(Paths); ++Index) {
    const QString& Path = Paths[Index];
    const auto Character = std::find_if(Path.cbegin(), Path.cend(), [](QChar C) {
      return QStringView(OWN::CommandCharacters).contains(C);
    });
    if (Character == Path.cend())
      continue;
    const OWN::TMarker& Marker = OWN::Markers[Index];
    const auto Used = std::find_if(Words.cbegin(), Words.cend(), [&Marker](const QString& Word) {
      return Word.contains(Marker.Marker, Qt::CaseInsensitive);
    });
    if (Used == Words.cend())
      continue;
    QString Shown = Path;
    Shown.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return Format(Translate(QStringLiteral("the marker %s stands for the path \"%s\", which holds %s, a character "
                                           "with which a shell makes text into commands: a program of the line may "
                                           "hand the path to a shell, so the marker is put into no command while "
                                           "its path holds one. Read the path from the environment variable %s "
                                           "that the command gets (\"$%s\" in a shell script), or move the project "
                                           "to a folder whose path holds none of $ ` ; & | < > and no line break.")),
                  {Used->mid(Used->indexOf(Marker.Marker, 0, Qt::CaseInsensitive), Marker.Marker.size()), Shown,
                   OWN::CharacterShown(*Character), QString(Marker.Variable), QString(Marker.Variable)});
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
