// The seed corpus of a harness as a test: every file below the folders named
// on the command line goes through the harness once, in name order. A crash
// ends the test; the number of inputs is printed.
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

int main(int argc, char** argv)
{
  QStringList Files;
  for (int I = 1; I < argc; ++I) {
    QDirIterator It(QFile::decodeName(argv[I]), QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext())
      Files.append(It.next());
  }
  Files.sort();
  for (const QString& Path : Files) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", qPrintable(Path));
      return 1;
    }
    const QByteArray Bytes = File.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.constData()), size_t(Bytes.size()));
  }
  std::printf("%lld inputs\n", static_cast<long long>(Files.size()));
  return Files.isEmpty() ? 1 : 0;
}
