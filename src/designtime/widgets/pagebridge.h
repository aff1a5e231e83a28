#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace Vantaro::Designtime {

// The page side of the page-message protocol, and the one object a page's
// web channel publishes to it.
//
// Every document of a page host gets PageScript() at its creation. With
// messages it defines, before any script of the page runs:
//  - window.chrome.webview: postMessage(x) (a string travels as a plain text
//    message, anything else as JSON), addEventListener("message", f) and
//    removeEventListener; a host message arrives as a MessageEvent whose
//    "data" is the parsed JSON value or the plain text;
//  - window.kov.call(funcID, args): posts {id, uuid, data} with a fresh
//    version 4 uuid and returns a promise settled by the host's reply
//    {uuid, success, result} for that uuid (resolved with result when
//    success is true, else rejected with it);
//  - a click listener that posts "kov-webbrowser-clicked".
// Always, with or without messages, dragging over and dropping onto the page
// is cancelled, so a dropped file never replaces the page.
//
// Page to host: the page's web channel calls PostText/PostJson on this
// object (messages posted before the channel is up wait in the page).
// Host to page: the host runs the page's deliver function in the current
// document (DeliverScript), which exists from the document's creation on, so
// a message posted at load time is never lost while the channel connects.
class TPageBridge : public QObject
{
  Q_OBJECT

public:
  explicit TPageBridge(QObject* Parent = nullptr);

  // The name under which the channel publishes this object.
  static QString ChannelObjectName();
  // The script run at the creation of every document (see above).
  static QString PageScript(bool WithMessages);
  // A script that hands one message to the current document's bridge; Text
  // is JSON text when IsJson, else a plain text. Both are written into the
  // script by a JSON writer, never pasted.
  static QString DeliverScript(const QString& Text, bool IsJson);

  std::function<void(const QString& Text)> OnText;
  std::function<void(const QString& Json)> OnJson;

public slots:
  // Called by the page's bridge through the web channel.
  void PostText(const QString& Text);
  void PostJson(const QString& Json);
};

} // namespace Vantaro::Designtime
