#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;
class QMimeData;

namespace Vantaro::Designtime {

// One environment per user: the first start listens on a local socket of
// the user; a later start hands its command line to it and ends. The same
// socket takes the notices of cooperating processes ("launched", "close").
//
// Wire format: the client writes one JSON object on one line and the server
// answers one line {"accepted": true|false} before the connection closes:
//   {"kind": "cmdline", "arguments": ["/path/app.kov", ...]}
//   {"kind": "notice", "id": "<NoticeId()>", "text": "launched"}
// A notice whose id is not NoticeId() is no notice and is ignored.
//
// The socket lives in XDG_RUNTIME_DIR (a folder only the user can enter),
// else in the temporary folder with the user's id in its name; the server
// allows only the user's own processes, and a client refuses a socket file
// that another user owns.
class TSecondInstance : public QObject
{
  Q_OBJECT

public:
  explicit TSecondInstance(const QString& ServerName = DefaultServerName(), QObject* Parent = nullptr);
  ~TSecondInstance() override;

  // The socket path of the current user.
  static QString DefaultServerName();
  // The fixed identifier a notice carries (GUID form, upper case); a
  // cooperating sender uses the same text.
  static QString NoticeId();

  QString ServerName() const { return FServerName; }

  // The start-up decision, made under a lock so that two starts at the same
  // moment cannot both become the running instance: when a running instance
  // takes Arguments, false (this start must end); otherwise this object
  // listens (when it can) and true (this start goes on).
  bool Start(const QStringList& Arguments);
  // Listens on the server name, replacing a socket file left by a program
  // that is gone. False when it could not.
  bool Listen();
  bool IsListening() const;
  // Stops listening and removes the socket file. The next start then
  // becomes the running instance, so a program that restarts itself must
  // call this before it starts its successor.
  void Close();

  // While false, every command line is refused (the running instance is
  // closing): the later start then goes on by itself. False at creation.
  bool Accepting() const { return FAccepting; }
  void SetAccepting(bool Value) { FAccepting = Value; }

  // Client side, used by a later start: hands Arguments to the instance
  // listening on ServerName. A relative argument that names an existing file
  // or folder is made absolute against the current folder first (the
  // running instance has a current folder of its own). True when the
  // running instance took them; false when none listens, it refused, or it
  // did not answer within TimeoutMs.
  static bool SendCmdLine(const QString& ServerName, const QStringList& Arguments, int TimeoutMs = 10000);
  // Sends a notice text; true when the running instance took it.
  static bool SendNotice(const QString& ServerName, const QString& Text, int TimeoutMs = 10000);

  // Closes the listening instance of the process (AppInstances), so that
  // the new program becomes the running instance, then starts the running
  // program's executable again with Arguments, detached. True when started.
  static bool RestartProgram(const QStringList& Arguments);

  // A later start's command line (may be empty), delivered from the event
  // loop after the sender was answered, so the handler may ask the user.
  std::function<void(TSecondInstance* Sender, const QStringList& CmdLine)> OnCmdLineReceived;
  // The text of a notice with the right identifier, delivered the same way.
  std::function<void(TSecondInstance* Sender, const QString& Text)> OnNoticeReceived;

private:
  void NewConnection();
  void ReadRequest(QLocalSocket* Socket);
  bool Dispatch(const QByteArray& Line);
  // What became of a request.
  enum class TAnswer { NoServer, Refused, Accepted };
  static TAnswer Send(const QString& ServerName, const QByteArray& Request, int TimeoutMs);
  static QByteArray CmdLineRequest(const QStringList& Arguments);

  QString FServerName;
  QLocalServer* FServer = nullptr;
  QHash<QLocalSocket*, QByteArray> FBuffers;
  bool FAccepting = false;
};

// The instance of the running program; null while none exists.
extern TSecondInstance* AppInstances;

// The files of one drop onto the main window (local files only, in the
// order they were dropped) and the point of the drop.
class TFileCatcher
{
public:
  TFileCatcher(const QMimeData* Data, const QPoint& DropPoint);

  int FileCount() const { return int(FFiles.size()); }
  QString Files(int Idx) const { return FFiles.at(Idx); }
  QPoint DropPoint() const { return FDropPoint; }

  // True for anything but a folder (or a link to one) whose extension,
  // lower-cased, is ".kov": a link that leads nowhere too.
  static bool IsAcceptedFileExt(const QString& FilePath);
  // The accepted files in drop order, at most Limit of them.
  QStringList AcceptedFiles(int Limit = 100) const;

private:
  QStringList FFiles;
  QPoint FDropPoint;
};

} // namespace Vantaro::Designtime
