#include "shared/codeminimizer.h"

#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QFileInfo>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// What the door refused, or the system's reason for Error, after What.
QString DoorProblem(TOutputDoor& Door, const QString& What, const QString& Path, int Error)
{
  const QStringList Refusals = Door.TakeRefusals();
  if (!Refusals.isEmpty())
    return Refusals.join(QLatin1Char('\n'));
  return Format(What, {Path, TOutputDoor::ErrorText(Error)});
}

} // namespace OWN
} // namespace

QString TCodeMinimizer::MinimizeFile(TOutputDoor& Door, const QString& Path)
{
  const QString minimizer = TProgramPaths::GetAppMinimizerPath();
  const QFileInfo file(Path);
  const QString filePath = file.absoluteFilePath();
  const bool styleSheet = file.suffix().compare(QLatin1String("css"), Qt::CaseInsensitive) == 0;

  QByteArray source;
  if (const int error = Door.ReadFile(filePath, source))
    return OWN::DoorProblem(Door, QStringLiteral("Error: the file \"%s\" could not be read for the code minimizer: %s"),
                       filePath, error);

  // The bytes go through the minifier's standard input and output: it is
  // given no file name to open or to write by.
  const QStringList arguments = {QStringLiteral("--minify"), QStringLiteral("--charset=utf8"),
                                 QStringLiteral("--log-level=error"),
                                 styleSheet ? QStringLiteral("--loader=css") : QStringLiteral("--loader=js")};
  QByteArray minified;
  const TProcessOutput result = TSysUtils::RunFilter(minimizer, arguments, source, minified);
  if (!result.Started)
    return Format(QStringLiteral("Error: the code minimizer \"%s\" could not be started. %s"),
                  {minimizer, result.ErrorText})
      .trimmed();
  // With --log-level=error a successful run prints nothing beside the
  // minified code, so any mention of an error, as well as a failed exit, is
  // a failure.
  if (!result.Succeeded() || result.Output.contains(QLatin1String("error"), Qt::CaseInsensitive)) {
    if (!result.Output.trimmed().isEmpty())
      return result.Output;
    if (!result.NormalExit)
      return Format(QStringLiteral("Error: the code minimizer ended abnormally on \"%s\". %s"),
                    {filePath, result.ErrorText})
        .trimmed();
    return Format(QStringLiteral("Error: the code minimizer failed on \"%s\" (exit code %d)."),
                  {filePath, result.ExitCode});
  }
  if (const int error = Door.WriteFile(filePath, minified))
    return OWN::DoorProblem(Door, QStringLiteral("Error: the minimized \"%s\" could not be written: %s"), filePath, error);
  return QString();
}

} // namespace Vantaro::Shared
