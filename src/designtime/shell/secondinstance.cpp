#include "designtime/shell/secondinstance.h"

#include "shared/sysutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace Vantaro::Designtime {

TSecondInstance* AppInstances = nullptr;

namespace {
namespace OWN {

// A request larger than this is no command line of ours; the connection is
// dropped instead of buffering whatever a stray client sends.
constexpr qsizetype MaxRequestSize = 1024 * 1024;

QByteArray JsonLine(const QJsonObject& Object)
{
  return QJsonDocument(Object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace OWN
} // namespace

TSecondInstance::TSecondInstance(const QString& ServerName, QObject* Parent)
    : QObject(Parent), FServerName(ServerName)
{
  if (!AppInstances)
    AppInstances = this;
}

TSecondInstance::~TSecondInstance()
{
  Close();
  if (AppInstances == this)
    AppInstances = nullptr;
}

QString TSecondInstance::DefaultServerName()
{
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir())
    return QDir(runtimeDir).filePath(QStringLiteral("quorvel-vantaro.socket"));
  return QDir(QDir::tempPath()).filePath(QStringLiteral("quorvel-vantaro-%1.socket").arg(::getuid()));
}

QString TSecondInstance::NoticeId() { return QStringLiteral("6F0A2C1E-8B4D-4E7A-9C35-D2B81F4A7E60"); }

bool TSecondInstance::Start(const QStringList& Arguments)
{
  QLockFile lock(FServerName + QStringLiteral(".lock"));
  // A start that cannot get the lock in time (a start hanging while it
  // holds it) goes on as if it were alone rather than not starting at all.
  const bool locked = lock.tryLock(10000);
  const TAnswer answer = Send(FServerName, CmdLineRequest(Arguments), 10000);
  if (answer == TAnswer::Accepted)
    return false;
  if (answer == TAnswer::Refused) {
    // The running instance is closing. Its socket file goes with it; taking
    // the name before that would let its closing remove our socket file.
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo::exists(FServerName) && waited.elapsed() < 10000)
      QThread::msleep(50);
  }
  Listen();
  if (locked)
    lock.unlock();
  return true;
}

bool TSecondInstance::Listen()
{
  Close();
  FServer = new QLocalServer(this);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, [this] { NewConnection(); });
  if (FServer->listen(FServerName))
    return true;
  // A socket file without a server behind it (the program that made it
  // ended abruptly) blocks the name until it is removed.
  if (FServer->serverError() == QAbstractSocket::AddressInUseError) {
    QLocalServer::removeServer(FServerName);
    if (FServer->listen(FServerName))
      return true;
  }
  delete FServer;
  FServer = nullptr;
  return false;
}

bool TSecondInstance::IsListening() const { return FServer && FServer->isListening(); }

void TSecondInstance::Close()
{
  if (!FServer)
    return;
  // Aborting a connection removes it from FBuffers (its disconnected
  // handler), so walk a copy of the keys.
  const QList<QLocalSocket*> sockets = FBuffers.keys();
  FBuffers.clear();
  for (QLocalSocket* socket : sockets)
    socket->abort();
  FServer->close();
  delete FServer;
  FServer = nullptr;
}

void TSecondInstance::NewConnection()
{
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    FBuffers.insert(socket, QByteArray());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      FBuffers.remove(socket);
      socket->deleteLater();
    });
    // A client that never finishes its line does not hold the socket open.
    QPointer<QLocalSocket> guard = socket;
    QTimer::singleShot(30000, this, [guard] {
      if (guard)
        guard->abort();
    });
    if (socket->bytesAvailable() > 0)
      ReadRequest(socket);
  }
}

void TSecondInstance::ReadRequest(QLocalSocket* Socket)
{
  auto it = FBuffers.find(Socket);
  if (it == FBuffers.end())
    return;
  it.value() += Socket->readAll();
  const qsizetype end = it.value().indexOf('\n');
  if (end < 0) {
    if (it.value().size() > OWN::MaxRequestSize)
      Socket->abort();
    return;
  }
  const QByteArray line = it.value().left(end);
  it.value().clear();
  const bool accepted = Dispatch(line);
  Socket->write(OWN::JsonLine(QJsonObject{{QStringLiteral("accepted"), accepted}}));
  Socket->flush();
  Socket->disconnectFromServer();
}

bool TSecondInstance::Dispatch(const QByteArray& Line)
{
  const QJsonDocument document = QJsonDocument::fromJson(Line);
  if (!document.isObject())
    return false;
  const QJsonObject request = document.object();
  const QString kind = request.value(QStringLiteral("kind")).toString();
  // The handlers run from the event loop, after the sender has its answer:
  // one that asks the user must not keep the later start waiting.
  QPointer<TSecondInstance> self = this;
  if (kind == QStringLiteral("cmdline")) {
    if (!FAccepting || !OnCmdLineReceived)
      return false;
    QStringList cmdLine;
    for (const QJsonValue& value : request.value(QStringLiteral("arguments")).toArray())
      cmdLine.append(value.toString());
    QTimer::singleShot(0, this, [self, cmdLine] {
      if (self && self->OnCmdLineReceived)
        self->OnCmdLineReceived(self, cmdLine);
    });
    return true;
  }
  if (kind == QStringLiteral("notice")) {
    if (request.value(QStringLiteral("id")).toString() != NoticeId() || !OnNoticeReceived)
      return false;
    const QString text = request.value(QStringLiteral("text")).toString();
    QTimer::singleShot(0, this, [self, text] {
      if (self && self->OnNoticeReceived)
        self->OnNoticeReceived(self, text);
    });
    return true;
  }
  return false;
}

TSecondInstance::TAnswer TSecondInstance::Send(const QString& ServerName, const QByteArray& Request, int TimeoutMs)
{
  const QFileInfo socketFile(ServerName);
  // A socket that another user placed under our name would receive our
  // command line: talk only to a socket of our own.
  if (!socketFile.exists() || socketFile.ownerId() != ::getuid())
    return TAnswer::NoServer;
  QLocalSocket socket;
  socket.connectToServer(ServerName);
  if (!socket.waitForConnected(TimeoutMs))
    return TAnswer::NoServer;
  socket.write(Request);
  if (!socket.waitForBytesWritten(TimeoutMs))
    return TAnswer::NoServer;
  QByteArray reply;
  while (!reply.contains('\n')) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(TimeoutMs))
      break;
    reply += socket.readAll();
  }
  socket.abort();
  // No answer in time: a server that hangs is no running instance to
  // count on.
  const qsizetype end = reply.indexOf('\n');
  if (end < 0)
    return TAnswer::NoServer;
  const QJsonDocument answer = QJsonDocument::fromJson(reply.left(end));
  return answer.isObject() && answer.object().value(QStringLiteral("accepted")).toBool() ? TAnswer::Accepted
                                                                                           : TAnswer::Refused;
}

QByteArray TSecondInstance::CmdLineRequest(const QStringList& Arguments)
{
  QJsonArray arguments;
  for (const QString& argument : Arguments) {
    const QFileInfo info(argument);
    arguments.append(!argument.isEmpty() && info.isRelative() && info.exists() ? info.absoluteFilePath()
                                                                                : argument);
  }
  return OWN::JsonLine(
      QJsonObject{{QStringLiteral("kind"), QStringLiteral("cmdline")}, {QStringLiteral("arguments"), arguments}});
}

bool TSecondInstance::SendCmdLine(const QString& ServerName, const QStringList& Arguments, int TimeoutMs)
{
  return Send(ServerName, CmdLineRequest(Arguments), TimeoutMs) == TAnswer::Accepted;
}

bool TSecondInstance::SendNotice(const QString& ServerName, const QString& Text, int TimeoutMs)
{
  return Send(ServerName,
              OWN::JsonLine(QJsonObject{{QStringLiteral("kind"), QStringLiteral("notice")},
                                   {QStringLiteral("id"), NoticeId()},
                                   {QStringLiteral("text"), Text}}),
              TimeoutMs) == TAnswer::Accepted;
}

bool TSecondInstance::RestartProgram(const QStringList& Arguments)
{
  if (AppInstances) {
    AppInstances->SetAccepting(false);
    AppInstances->Close();
  }
  return Shared::TSysUtils::StartProgram(QCoreApplication::applicationFilePath(), Arguments);
}

// Dropped files.

TFileCatcher::TFileCatcher(const QMimeData* Data, const QPoint& DropPoint) : FDropPoint(DropPoint)
{
  if (!Data || !Data->hasUrls())
    return;
  for (const QUrl& url : Data->urls())
    if (url.isLocalFile())
      FFiles.append(url.toLocalFile());
}

bool TFileCatcher::IsAcceptedFileExt(const QString& FilePath)
{
  // Anything of that name but a folder is taken (a pipe, a device, a link
  // to nothing or a loop of links): opening it says what is wrong with it.
  const QFileInfo info(FilePath);
  return (info.exists() || info.isSymLink()) && !info.isDir() && info.suffix().toLower() == QStringLiteral("kov");
}

QStringList TFileCatcher::AcceptedFiles(int Limit) const
{
  QStringList accepted;
  for (const QString& file : FFiles) {
    if (accepted.size() >= Limit)
      break;
    if (IsAcceptedFileExt(file))
      accepted.append(file);
  }
  return accepted;
}

} // namespace Vantaro::Designtime
