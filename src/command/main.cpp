// VantaroCLI: compiles one saved app project in batch.
//   VantaroCLI "app-path" [/fresh] [/debug] [/minimize]
#include "command/mainmodule.h"
#include "shared/exceptions.h"
#include "shared/sharedmodules.h"
#include "shared/sysutils.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {
namespace OWN {

// The readable name of an exception's class.
QString ExceptionClassName(const std::exception& E)
{
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(E).name(), nullptr, nullptr, &status),
                                                   &std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : typeid(E).name());
}

// An exception that escapes the run: one line naming its class and giving its
// message on standard error.
void ReportEscapedException(const QString& ClassName, const QString& Message)
{
  std::fputs((ClassName + QStringLiteral(": ") + Message + QLatin1Char('\n')).toUtf8().constData(), stderr);
  std::fflush(stderr);
}

// The whole run: every object of it, the application's included, is gone
// when it returns.
int Run(int argc, char** argv)
{
  // The project path as the system gave it: arguments() decodes it as UTF-8.
  const QByteArray rawProjectPath = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments().mid(1);
  const QString programName = QFileInfo(application.applicationFilePath()).fileName();

  int exitCode = 0;
  // The shared modules outlive the run, so the run is counted and the
  // settings saved on every way out below.
  Vantaro::Shared::TSharedModules sharedModules(arguments);
  try {
    Vantaro::Command::TMainModule mainModule(arguments, programName, rawProjectPath);
    exitCode = mainModule.Ready() ? mainModule.Init() : 1;
  } catch (const Vantaro::Shared::EVantaroError& E) {
    ReportEscapedException(E.ClassName(), E.Message());
    exitCode = 1;
  } catch (const std::exception& E) {
    ReportEscapedException(ExceptionClassName(E), QString::fromLocal8Bit(E.what()));
    exitCode = 1;
  } catch (...) {
    ReportEscapedException(QStringLiteral("Exception"), QStringLiteral("Unknown exception"));
    exitCode = 1;
  }
  return exitCode;
}

} // namespace OWN
} // namespace

int main(int argc, char** argv)
{
  // A compile fills tens of megabytes once and ends.
  Vantaro::Shared::TSysUtils::UseLargePagesForHeap();
  // A closed output pipe becomes a write error the program reports, instead
  // of a silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);

  const int exitCode = OWN::Run(argc, argv);
  // Everything is written, the settings saved and the lock let go: what is
  // left are the libraries' own exit handlers, which free memory the system
  // takes back anyway and fault in code never run before (some milliseconds
  // of every compile). Only the output streams still hold something.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}
