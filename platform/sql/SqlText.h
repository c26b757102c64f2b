#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QVariant>

#include "pdm/Database.h"

namespace velmora::sql {

// The wizard's strings are single-byte text. They cross into Qt as Latin-1, so
// every byte is one character and comes back as the same byte; a character
// beyond U+00FF that a database holds reads as "?".
QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);

// A value as text exactly as the database gives it; NULL reads as "". Byte
// strings are handed over as they are.
std::string ValueText(const QVariant& value);

// A statement parameter for Qt: monostate is a NULL of no particular type.
QVariant ToVariant(const SqlValue& value);

// The text with every occurrence of the secret blotted out, so that a driver
// message can never carry the password.
std::string WithoutSecret(std::string text, const std::string& secret);

}  // namespace velmora::sql
