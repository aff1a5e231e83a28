#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace Vantaro::Shared {

// Base of the system's own exceptions. The message is user-facing text (already
// translated where the caller translates); ClassName() names the kind, which the
// command-line program prints for an exception that escapes a run.
class EVantaroError : public std::exception
{
public:
  explicit EVantaroError(const QString& Message) : FMessage(Message), FWhat(Message.toUtf8()) {}
  const QString& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FWhat.constData(); }
  virtual QString ClassName() const { return QStringLiteral("EVantaroError"); }

private:
  QString FMessage;
  QByteArray FWhat;
};

#define VANTARO_DECLARE_ERROR(Name, Base)                                                                              \
  class Name : public Base                                                                                             \
  {                                                                                                                    \
  public:                                                                                                              \
    using Base::Base;                                                                                                  \
    QString ClassName() const override { return QStringLiteral(#Name); }                                               \
  };

// A file could not be opened, read or written.
VANTARO_DECLARE_ERROR(EFileError, EVantaroError)
// An argument was empty or malformed.
VANTARO_DECLARE_ERROR(EArgumentError, EVantaroError)
// A look-up by key found nothing; the message names the key.
VANTARO_DECLARE_ERROR(ENotFoundError, EVantaroError)
// An XML document could not be parsed.
VANTARO_DECLARE_ERROR(EXmlError, EVantaroError)

} // namespace Vantaro::Shared
