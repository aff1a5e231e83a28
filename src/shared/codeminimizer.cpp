#include "shared/codeminimizer.h"

#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QFileInfo>

namespace Vantaro::Shared {

QString TCodeMinimizer::MinimizeFile(const QString& Path)
{
  const QString minimizer = TProgramPaths::GetAppMinimizerPath();
  const QFileInfo file(Path);
  // An absolute path can never be taken for one of the minifier's options.
  const QString filePath = file.absoluteFilePath();
  const QString suffix = file.suffix();
  const QString loader =
    suffix.compare(QLatin1String("css"), Qt::CaseInsensitive) == 0 ? QStringLiteral("css") : QStringLiteral("js");

  QStringList arguments = {filePath, QStringLiteral("--minify"), QStringLiteral("--charset=utf8"),
                           QStringLiteral("--log-level=error"), QStringLiteral("--allow-overwrite"),
                           QStringLiteral("--outfile=") + filePath};
  // The minifier picks its loader by the file's extension; name it for the
  // extension at hand so that any generated name is read the intended way.
  if (!suffix.isEmpty() && !suffix.contains(QLatin1Char('=')))
    arguments.append(Format(QStringLiteral("--loader:.%s=%s"), {suffix, loader}));

  const TProcessOutput result = TSysUtils::RunAndCapture(minimizer, arguments);
  if (!result.Started)
    return Format(QStringLiteral("Error: the code minimizer \"%s\" could not be started. %s"),
                  {minimizer, result.ErrorText})
      .trimmed();
  // With --log-level=error a successful run prints nothing, so any mention of
  // an error, as well as a failed exit, is a failure.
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
  return QString();
}

} // namespace Vantaro::Shared
