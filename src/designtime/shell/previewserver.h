#pragma once

#include "designtime/shell/previewroom.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Vantaro::Designtime {

// The HTTP server of the preview: answers GET, HEAD and POST requests with the
// files of the `www` folder of a compiled app, at a chosen port on every
// local address, IPv6 and IPv4 alike, so that a phone on the same network
// previews the app at http://<machine>:<port> as the debugger panel does at
// 127.0.0.1. A GET for one byte range gets that part (206), as media
// players and phones' browsers ask for it; HEAD gets the GET answer's
// header without reading the file; a client that holds the version a file
// is now (If-None-Match, If-Modified-Since) gets 304 without it.
//
// Invariants a change must keep:
//  - Only regular files whose real location (symbolic links resolved) lies
//    inside the served folder are ever sent, whatever address a request
//    comes in on: the server only reads, and only there. A request with a ".." segment,
//    a backslash, a NUL byte or an encoded separator (%2f, %5c) is refused
//    before any file is opened; a symbolic link that leads outside is
//    refused after the file is opened, by checking what was really opened.
//  - Each answer comes from one open file: a compile that replaces the file
//    meanwhile (a new file renamed over the old one, or the old one
//    deleted) never mixes two versions in one answer, and a file cut short
//    while it is sent ends its connection at once. Its Last-Modified (the
//    file's own time) and ETag name that file's version, by the identity
//    the file had as it was looked at (none while a write could still
//    leave it as it is), and a range asked for under If-Range is sent only
//    from the version the client names; its date names it only while the
//    file's times show it was not set back.
//  - Any program on the machine and any device on the network can connect,
//    so no client can hold what another needs, nor what the environment
//    needs: connections are served by a few event threads, a waiting
//    connection costs a socket and a little memory, never a thread; the
//    descriptors of all connections and of the files they are sent from
//    stay within a budget that leaves DescriptorReserve of the process's
//    limit to the environment. One rule of room, of order and count, holds
//    every connection (TPreviewRoom): one the server has taken is answered
//    (its page, or 503 with Retry-After) or kept until its deadline. A
//    request head (with a small body), of any length the server accepts,
//    must arrive whole within HeadDeadlineSeconds of the moment the
//    connection began waiting for it (a deadline, not a timer that each
//    byte restarts), and one that does is answered, with room or without: a
//    client whose request is under way, or that waits between requests, is
//    never ended before that deadline to make room. Only a connection whose
//    client has sent no byte at all gives its place before then, to a
//    newcomer that needs it, the one that came first first: a crowd of
//    clients that send nothing never holds a request back, in the server or
//    in the system's queue. Nor does a crowd of heads under way: while they
//    hold the places, a request behind them in the system's queue is taken
//    and answered at once (its page, or 503), and so is a head under way
//    that finds no place (503). An answer that has begun is never cut while
//    its client takes it, nor because the system took less of it at once
//    than it gave room for; only one whose client has taken none of it for
//    StalledAnswerSeconds gives its place to a newcomer waiting for one.
//    When the budget is full, newcomers are seen in the order they came, as
//    far as a small lobby has places: one that asks for a large file is
//    answered 503 at once, so that one asking for a small file never waits
//    behind a crowd of them; one that asks plainly for a file whose answer
//    its socket has room for (with conditions or without, as a reload asks)
//    is answered then and there, and its connection closed after the
//    answer's last byte; any other keeps its place until room is made for
//    it or its deadline. What clients that take nothing pin in the
//    system's memory is bounded too: each connection's socket holds at
//    most SendBufferBytes of its answer, and the connections held at once
//    are as many as 1/TcpMemoryShare of the system's TCP memory has room
//    for, never fewer than a browser and the Debugger panel open for a page
//    (ConnectionFloor). And a request body is never kept: one of up to
//    BodyLimit bytes is read and dropped, a larger or chunked one is not
//    read at all (the page is answered at once and the connection closed).
//    Answers read whole into memory hold at most WholeReadBudget bytes
//    together, however many clients ask and stop reading; that includes
//    the files kept in memory to be sent again, each of which is sent only
//    while the file on disk is still that version.
//  - Start() and Stop() run on the owner's thread; requests run on the
//    server's event threads and only read the served folder, fixed at Start.
//    Stop() returns only when the listening socket and every connection are
//    closed and every thread has ended, so the port can be bound again at once.
class TPreviewServer
{
public:
  // The address this machine's own browsers and panels open it at.
  static constexpr const char* LoopbackAddress = "127.0.0.1";
  // Connections held at once, from all addresses together (their memory),
  // at most; fewer where the system's TCP memory is smaller (TcpMemoryShare).
  static constexpr int ConnectionLimit = 4000;
  // Connections one browser opens at once to one origin for a page (six in
  // every browser of today). However little TCP memory the machine has, the
  // server holds as many for a browser and as many beside them for the
  // environment's own Debugger panel: a page whose pictures, media and
  // fetches the browser asks for at once is answered, none of it 503.
  static constexpr int PageConnections = 6;
  static constexpr int ConnectionFloor = 2 * PageConnections;
  // What each connection's socket may hold of its answer that its client
  // has not taken yet (its send buffer, which the system doubles for its
  // own bookkeeping): a few of the loopback's 64 KB segments, so that a
  // local client is sent to at the loopback's pace (below one segment an
  // answer waits for delayed acknowledgements), and little enough that
  // clients that take nothing pin little of the system's memory.
  static constexpr int SendBufferBytes = 256 * 1024;
  // The share of the system's TCP memory (its pressure threshold, the
  // second figure of tcp_mem, past which every socket of the machine gets
  // smaller buffers) that the server's sockets may hold for their answers
  // together: one in TcpMemoryShare. The connections held at once are as
  // many as that share has room for, beside the answers given without room.
  static constexpr int TcpMemoryShare = 4;
  // Descriptors of the process's open-files limit that the server always
  // leaves to the environment: its projects, pages and help, the compiler
  // and the tools it starts. With a limit below twice this, half of it.
  static constexpr int DescriptorReserve = 1024;
  // Newcomers the server holds at most, beside its connections, while they
  // wait for room or for the rest of their request heads (what the limit in
  // force leaves for them, an eighth of the room, up to this many): each
  // costs a socket and what its client sent, nothing else.
  static constexpr int NewcomerLimit = 1024;
  // The open-files limit the program raises itself to at its start (within
  // its hard limit), so that ConnectionLimit connections, each sending a
  // file, fit beside the reserve and NewcomerLimit newcomers. The server
  // budgets whatever limit is in force at Start.
  static constexpr int OpenFilesWanted = 2 * ConnectionLimit + DescriptorReserve + NewcomerLimit + 256;
  // Time for a whole request head, from the connection's start or the end of
  // its previous answer.
  static constexpr int HeadDeadlineSeconds = 10;
  // How long the client of an answer may take none of it before the answer
  // is past its deadline and its connection may be ended to make room for
  // a new one.
  static constexpr int StalledAnswerSeconds = 5;
  // The largest request body that is read (and dropped) before the answer.
  static constexpr int BodyLimit = 8 * 1024;
  // Answers (whole files or the part a range asks for) up to this size are
  // read whole and sent with their header in one write, as long as the
  // answers read whole hold no more than WholeReadBudget bytes together;
  // others are sent from the open file a block at a time.
  static constexpr qint64 WholeReadLimit = 4 * 1024 * 1024;
  static constexpr qint64 WholeReadBudget = 64 * 1024 * 1024;

  // The places the server keeps on a machine whose open-files limit (the
  // soft one in force at Start) is OpenFiles and whose TCP memory pressure
  // threshold (the second figure of tcp_mem, in bytes) is TcpMemory, 0 when
  // unknown: what Start budgets.
  static TPreviewRoom::TLimits PlacesFor(qint64 OpenFiles, qint64 TcpMemory);

  TPreviewServer();
  ~TPreviewServer();
  TPreviewServer(const TPreviewServer&) = delete;
  TPreviewServer& operator=(const TPreviewServer&) = delete;

  // Serves WwwDir (an existing folder) on Port (1-65535; 0 picks a free
  // one). A running server is stopped first. False with ErrorText set when
  // the folder is missing, the port is out of range or cannot be bound (in
  // use, no permission); nothing is then held.
  bool Start(const QString& WwwDir, int Port, QString& ErrorText);
  // Stops an active server and frees its port; nothing when none is active.
  void Stop();
  bool IsActive() const;

  // The port listened on (the chosen one when Start got 0); 0 when inactive.
  int Port() const;
  // The canonical path of the served folder, without a trailing '/'; empty
  // when inactive.
  QString RootDirPath() const;
  // "http://127.0.0.1:<port>" of the active server; empty when inactive.
  QString Url() const;
  // The addresses of this machine the server answers on: 127.0.0.1 first
  // (where this machine's own browsers and panels open it), then every
  // address of the machine's interfaces that are up, loopback ones
  // included, IPv4 and IPv6 (in brackets); an IPv6 link-local address with
  // its zone, the interface it is reached through ("[fe80::1%eth0]").
  static QStringList MachineAddresses();
  // "http://<address>:<port>" of the active server on each of them, a
  // zone's '%' written "%25" as a URL writes it; empty when inactive.
  QStringList Urls() const;
  // True once a request has reached the server since the last Start.
  bool RequestServed() const;

  // Fired for every request, on an event thread (never the owner's), before
  // it is answered. Set it before Start and leave it alone while active.
  std::function<void(TPreviewServer* Sender)> OnRequest;

private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};

} // namespace Vantaro::Designtime
