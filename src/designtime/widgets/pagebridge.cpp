#include "designtime/widgets/pagebridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The global through which the host hands messages to a document. Defined
// non-writable and non-configurable, so no later script of the page can take
// the host's messages in its place.
const QString DeliverFunction = QStringLiteral("__vantaroPageDeliver");

// The web channel's own client, wrapped with the bridge into one function
// scope so that none of its names (QWebChannel, QObject, ...) leak into the
// page's globals.
QString ChannelClientScript()
{
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning("The web channel's client script is missing: pages cannot post messages.");
    return QString();
  }
  return QString::fromUtf8(file.readAll());
}

// The bridge proper. %CHANNEL_CLIENT% and %HOST_OBJECT% are filled in by
// PageScript.
const char* const BridgeScript = R"JS(
(function () {
  "use strict";
  if (window.chrome && window.chrome.webview && window.chrome.webview.__vantaroBridge) {
    return;
  }
%CHANNEL_CLIENT%
  var target = new EventTarget();
  var outbox = [];
  var host = null;

  function send(message) {
    if (message.text) {
      host.PostText(message.value);
    } else {
      host.PostJson(message.value);
    }
  }

  function postMessage(message) {
    var item;
    if (typeof message === "string") {
      item = { text: true, value: message };
    } else {
      var json = JSON.stringify(message);
      if (json === undefined) {
        throw new TypeError("The message cannot be written as JSON.");
      }
      item = { text: false, value: json };
    }
    if (host) {
      send(item);
    } else {
      outbox.push(item);
    }
  }

  function deliver(text, isJson) {
    var data = text;
    if (isJson) {
      try {
        data = JSON.parse(text);
      } catch (e) {
        return;
      }
    }
    target.dispatchEvent(new MessageEvent("message", { data: data }));
  }

  // The channel's transport exists from the document's creation on in
  // current engines; the retry covers an engine that installs it later.
  function connect(attempt) {
    if (typeof qt === "undefined" || !qt.webChannelTransport) {
      if (attempt < 500) {
        setTimeout(function () { connect(attempt + 1); }, 10);
      }
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects["%HOST_OBJECT%"];
      if (!host) {
        return;
      }
      outbox.splice(0).forEach(send);
    });
  }

  var webview = {
    postMessage: postMessage,
    addEventListener: function (type, listener, options) {
      target.addEventListener(type, listener, options);
    },
    removeEventListener: function (type, listener, options) {
      target.removeEventListener(type, listener, options);
    }
  };
  Object.defineProperty(webview, "__vantaroBridge", { value: true });
  Object.defineProperty(window, "%DELIVER%", { value: deliver, writable: false, configurable: false });
  if (!window.chrome) {
    window.chrome = {};
  }
  window.chrome.webview = webview;

  function newUuid() {
    return "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".replace(/[xy]/g, function (c) {
      var r = (Math.random() * 16) | 0;
      return (c === "x" ? r : (r & 0x3) | 0x8).toString(16);
    });
  }

  window.kov = {
    call: function (funcID, args) {
      return new Promise(function (resolve, reject) {
        var uuid = newUuid();
        function listener(event) {
          var reply = event.data;
          if (!reply || typeof reply !== "object" || reply.uuid !== uuid) {
            return;
          }
          webview.removeEventListener("message", listener);
          if (reply.success === true) {
            resolve(reply.result);
          } else {
            reject(reply.result);
          }
        }
        webview.addEventListener("message", listener);
        webview.postMessage({ id: funcID, uuid: uuid, data: args });
      });
    }
  };

  connect(0);
})();)JS";

} // namespace OWN
} // namespace

TPageBridge::TPageBridge(QObject* Parent)
  : QObject(Parent)
{
}

QString TPageBridge::ChannelObjectName() { return QStringLiteral("vantaroPageHost"); }

QString TPageBridge::PageScript(bool WithMessages)
{
  // Pieces joined by carriage returns, one also first, as every page of the
  // environment has always received them.
  QStringList pieces{QString()};
  if (WithMessages) {
    QString bridge = QString::fromUtf8(OWN::BridgeScript);
    bridge.replace(QStringLiteral("%HOST_OBJECT%"), ChannelObjectName());
    bridge.replace(QStringLiteral("%DELIVER%"), OWN::DeliverFunction);
    bridge.replace(QStringLiteral("%CHANNEL_CLIENT%"), OWN::ChannelClientScript());
    pieces.append(bridge);
  }
  pieces.append(QStringLiteral("window.addEventListener(\"dragover\", function(e){e.preventDefault();},false);"));
  pieces.append(QStringLiteral("window.addEventListener(\"drop\", function(e){e.preventDefault();}, false);"));
  if (WithMessages)
    pieces.append(QStringLiteral("window.addEventListener(\"click\", function(e){"
                                 "window.chrome.webview.postMessage(\"kov-webbrowser-clicked\");}, false);"));
  return pieces.join(QLatin1Char('\r'));
}

QString TPageBridge::DeliverScript(const QString& Text, bool IsJson)
{
  // The arguments go in as one JSON array: quotes, backslashes, "</script>"
  // and line separators inside Text stay data.
  const QByteArray arguments = QJsonDocument(QJsonArray{Text, IsJson}).toJson(QJsonDocument::Compact);
  return QStringLiteral("(function(a){var d=window.") + OWN::DeliverFunction +
         QStringLiteral(";if(typeof d===\"function\"){d(a[0],a[1]);}})(") + QString::fromUtf8(arguments) +
         QStringLiteral(");");
}

void TPageBridge::PostText(const QString& Text)
{
  if (OnText)
    OnText(Text);
}

void TPageBridge::PostJson(const QString& Json)
{
  if (OnJson)
    OnJson(Json);
}

} // namespace Vantaro::Designtime
