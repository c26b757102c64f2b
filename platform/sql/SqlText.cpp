#include "sql/SqlText.h"

#include <fmt/format.h>
#include <QByteArray>

#include "text/BoundedQuote.h"
#include "text/Utf8.h"

namespace velmora::sql {

QString FromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string ValueText(const QVariant& value) {
  // A NULL of a numeric column converts to "0" in Qt; it must read as "".
  if (!value.isValid() || value.isNull()) return {};
  // A row of a document holds dozens of values, most of them whole numbers
  // or short ASCII texts: those are written straight into the result, with
  // the same digits and bytes as Qt's own conversion but without its
  // intermediate strings.
  switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
      const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
      return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    case QMetaType::Int: return std::to_string(*static_cast<const int*>(value.constData()));
    case QMetaType::LongLong: return std::to_string(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::UInt: return std::to_string(*static_cast<const uint*>(value.constData()));
    case QMetaType::ULongLong: return std::to_string(*static_cast<const qulonglong*>(value.constData()));
    case QMetaType::QString: {
      const QString& text = *static_cast<const QString*>(value.constData());
      std::string ascii(static_cast<std::size_t>(text.size()), '\0');
      const QChar* const units = text.constData();
      for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i].unicode() >= 0x80) return ToBytes(text);
        ascii[static_cast<std::size_t>(i)] = static_cast<char>(units[i].unicode());
      }
      return ascii;
    }
    default: return ToBytes(value.toString());
  }
}

QVariant ToVariant(const SqlValue& value) {
  struct Convert {
    QVariant operator()(std::monostate) const { return QVariant(); }
    QVariant operator()(std::int64_t number) const { return QVariant(static_cast<qlonglong>(number)); }
    QVariant operator()(double number) const { return QVariant(number); }
    QVariant operator()(const std::string& text) const {
      if (!IsUtf8(text)) {
        std::size_t at = 0;
        for (std::size_t next = 0; NextCodePoint(text, next);) at = next;
        throw DatabaseError(
            fmt::format("The text \"{}\" cannot be given to the database: its byte 0x{:02X} at {} is no UTF-8 text",
                        BoundedQuote(ToBytes(FromBytes(text))), static_cast<unsigned char>(text[at]), at));
      }
      return QVariant(FromBytes(text));
    }
  };
  return std::visit(Convert{}, value);
}

std::string WithoutSecret(std::string text, const std::string& secret) {
  // An empty secret matches at every position, so the loop below would insert masks without end.
  if (secret.empty()) return text;
  static constexpr std::string_view kMask = "********";
  // The search resumes behind the mask, so a secret of asterisks cannot match its own replacement:
  // with "*", "a*b" becomes "a********b" and ends there.
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size()))
    text.replace(at, secret.size(), kMask);
  return text;
}

}  // namespace velmora::sql
