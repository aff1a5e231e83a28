#include "support/mounteddisk.h"

#include "support/hangguard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>

namespace Vantaro::Tests {

namespace {
namespace OWN {

// Runs Program with Arguments; true when it ended with 0.
bool Ran(const QString& Program, const QStringList& Arguments, QString& Said)
{
  QProcess Tool;
  Tool.setProcessChannelMode(QProcess::MergedChannels);
  Tool.start(Program, Arguments);
  const bool Ended = Tool.waitForFinished(HangGuardMs) && Tool.exitStatus() == QProcess::NormalExit;
  Said = QString::fromLocal8Bit(Tool.readAll()).trimmed();
  return Ended && Tool.exitCode() == 0;
}

} // namespace OWN
} // namespace

TMountedDisk::TMountedDisk(const QString& Work, TKind Kind)
{
  const QString Image = Work + QStringLiteral("/disk.img");
  const QString MountPoint = Work + QStringLiteral("/disk");
  QDir().mkpath(MountPoint);
  QFile File(Image);
  if (!File.open(QIODevice::WriteOnly) || !File.resize(qint64(96) << 20)) {
    FMissing = QStringLiteral("no room for a disk image in ") + Work;
    return;
  }
  File.close();
  QString Said;
  const bool Made = Kind == TKind::WholeSeconds
                      ? OWN::Ran(QStringLiteral("mkfs.ext4"),
                                 {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"), QStringLiteral("128"), Image},
                                 Said)
                      : OWN::Ran(QStringLiteral("mkfs.exfat"), {Image}, Said);
  if (!Made) {
    FMissing = (Kind == TKind::WholeSeconds ? QStringLiteral("mkfs.ext4 -I 128") : QStringLiteral("mkfs.exfat")) +
               QStringLiteral(" did not make a file system (tools/debian-packages.txt installs it): ") + Said;
    return;
  }
  // exfat-fuse takes a block device: a loop device of the image, given up
  // again with the mount. The shell unmounts when its input ends (the test
  // is over) and then ends itself; the FUSE daemon ends with the mount.
  const QString Script =
    Kind == TKind::WholeSeconds
      ? QStringLiteral("mount -o loop \"$0\" \"$1\" && echo mounted && exec cat")
      : QStringLiteral("L=$(losetup -f --show \"$0\") || exit 1\n"
                       "mount.exfat-fuse \"$L\" \"$1\" || { losetup -d \"$L\"; exit 1; }\n"
                       "echo mounted\n"
                       "cat\n"
                       "umount \"$1\"\n"
                       "losetup -d \"$L\"\n");
  FShell.setProcessChannelMode(QProcess::MergedChannels);
  FShell.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                           QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                                           Script, Image, MountPoint});
  QByteArray Out;
  QElapsedTimer Waited;
  Waited.start();
  while (!Out.contains("mounted\n") && Waited.elapsed() < HangGuardMs) {
    if (!FShell.waitForReadyRead(200) && FShell.state() == QProcess::NotRunning)
      break;
    Out += FShell.readAll();
  }
  if (!Out.contains("mounted\n")) {
    FMissing = QStringLiteral("a file system cannot be mounted here (it needs root in a mount namespace, a loop "
                              "device and /dev/fuse): ") +
               QString::fromLocal8Bit(Out + FShell.readAll()).trimmed();
    return;
  }
  FRoot = MountPoint;
}

TMountedDisk::~TMountedDisk()
{
  FShell.closeWriteChannel();
  if (FShell.state() != QProcess::NotRunning && !FShell.waitForFinished(HangGuardMs))
    FShell.kill();
  FShell.waitForFinished(HangGuardMs);
}

QString TMountedDisk::Through() const
{
  return QStringLiteral("/proc/") + QString::number(Namespace()) + QStringLiteral("/root");
}

void TMountedDisk::Enter(QProcess& Process) const
{
  Process.setArguments(QStringList{QStringLiteral("-t"), QString::number(Namespace()), QStringLiteral("-m"),
                                   QStringLiteral("--"), Process.program()} +
                       Process.arguments());
  Process.setProgram(QStringLiteral("nsenter"));
}

} // namespace Vantaro::Tests
