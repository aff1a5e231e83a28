#pragma once

#include <QString>

namespace Vantaro::Ollama {

// A file's content as Base64 text, for images attached to chat messages.
struct TBase64Data
{
  // The MIME type of the file, by its extension.
  QString ContentType;
  // The file's bytes in the standard Base64 alphabet, CR LF after every 76
  // characters of output.
  QString Data;

  // Reads FileName whole; raises EOllamaError when it cannot be read.
  static TBase64Data FromFile(const QString& FileName);
  // Bytes in Base64, broken into lines of 76 characters.
  static QString Encode(const QByteArray& Bytes);

  QString ToString() const { return Data; }
};

} // namespace Vantaro::Ollama
