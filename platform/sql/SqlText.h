#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QVariant>

#include "pdm/Database.h"

namespace velmora::sql {

// The wizard's strings are UTF-8 text: they cross into Qt as UTF-8 and come
// back as UTF-8, so every character a database holds reads as itself.
QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);

// A value as text exactly as the database gives it, in UTF-8; NULL reads as
// "". Byte strings (BLOB, BYTEA) are handed over as they are.
std::string ValueText(const QVariant& value);

// A statement parameter for Qt: monostate is a NULL of no particular type; a
// text is bound as Unicode. A text that is no UTF-8 throws DatabaseError
// naming its first stray byte: it is never bound with characters replaced.
QVariant ToVariant(const SqlValue& value);

// The text with every occurrence of the secret blotted out, so that a driver
// message can never carry the password.
std::string WithoutSecret(std::string text, const std::string& secret);

}  // namespace velmora::sql
