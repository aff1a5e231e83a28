#include "harness.h"

#include "shared/compilermodule.h"
#include "shared/exceptions.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace Vantaro::Fuzz {

namespace {
namespace OWN {

// A value that could name a file outside the project's folder: an absolute
// path (the compiler reads '\\' as '/') or one that climbs with "..".
bool NamesOutside(const char* Text)
{
  while (*Text == ' ' || *Text == '\t' || *Text == '\r' || *Text == '\n')
    ++Text;
  return *Text == '/' || *Text == '\\' || std::strstr(Text, "..") != nullptr;
}

} // namespace OWN
} // namespace

const QString& Sandbox()
{
  static const QString Path = []() -> QString {
    // Lives as long as the process; the fuzzer ends by exiting.
    static QTemporaryDir Dir;
    const QByteArray Home = QFile::encodeName(Dir.path());
    qputenv("HOME", Home);
    qputenv("XDG_CONFIG_HOME", Home + "/.config");
    qputenv("XDG_DATA_HOME", Home + "/.local/share");
    qputenv("XDG_CACHE_HOME", Home + "/.cache");
    qputenv("XDG_STATE_HOME", Home + "/.local/state");
    qunsetenv("XDG_DOCUMENTS_DIR");
    QByteArray Program = qgetenv("VANTARO_PROGRAM_DIR");
    if (Program.isEmpty())
      Program = VANTARO_PROGRAM_DIR;
    const QString ProgramDir = QFile::decodeName(Program) + QLatin1Char('/');
    Shared::TProgramPaths::SetProgramFolderOverride(ProgramDir);
    // The user folder as a first run leaves it: the app template and themes.
    const QString User = Dir.path() + QStringLiteral("/Documents/Quorvel/Vantaro/");
    QDir().mkpath(User);
    for (const char* Folder : {"Template", "Themes"})
      Shared::TSysUtils::CopyDirectory(ProgramDir + QLatin1String(Folder), User);
    return Dir.path() + QLatin1Char('/');
  }();
  return Path;
}

QByteArray Bytes(const uint8_t* Data, size_t Size)
{
  return QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
}

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QFile File(Path);
  if (File.open(QIODevice::WriteOnly | QIODevice::Truncate))
    File.write(Bytes);
}

bool NamesNoOutsideFile(pugi::xml_document& Document)
{
  struct TWalker : pugi::xml_tree_walker
  {
    bool Found = false;
    bool for_each(pugi::xml_node& Node) override
    {
      if (OWN::NamesOutside(Node.value()))
        Found = true;
      for (const pugi::xml_attribute& Attribute : Node.attributes())
        if (OWN::NamesOutside(Attribute.value()))
          Found = true;
      return !Found;
    }
  } Walker;
  // pugixml walks without recursion, whatever the document's depth.
  Document.traverse(Walker);
  return !Walker.Found;
}

void CompilePreview(const QString& AppFile)
{
  Shared::TCompilerModule Compiler;
  Compiler.SetInDebugMode(true);
  // The units on the calling thread: a fuzzer finds a crash faster in one.
  Compiler.SetThreadCount(1);
  try {
    Compiler.CompileFromFile(AppFile, QFileInfo(AppFile).absolutePath() + QStringLiteral("/compiled"));
  } catch (const Shared::EVantaroError&) {
  }
}

} // namespace Vantaro::Fuzz
