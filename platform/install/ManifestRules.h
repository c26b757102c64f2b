#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdm/Database.h"

namespace velmora::install {

// Called with what is wrong; it throws with the place in front.
using Complain = std::function<void(const std::string&)>;

// Windows paths compare without regard to case.
std::string PathKey(std::string_view path);
bool SamePath(std::string_view a, std::string_view b);

// A document path is a full Windows path ("C:\..." or "\\server\share\...") with a file name.
void CheckDocumentPath(const std::string& path, const Complain& complain);
// A column the manifest may fill through "fields": a column of the document table
// that no other manifest field fills; numbers in numeric columns.
void CheckFieldValue(const std::string& column, const std::string& value, const std::vector<std::string>& addedColumns,
                     const Complain& complain);
void CheckAddedColumn(const std::string& column, const Complain& complain);

// The value to bind for a field: a number for a numeric column, the text otherwise.
SqlValue FieldValue(const std::string& column, const std::string& value, const std::vector<std::string>& addedColumns);

}  // namespace velmora::install
