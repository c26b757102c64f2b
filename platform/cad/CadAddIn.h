#pragma once

#include <optional>
#include <string>

namespace velmora::cad {

// An add-in registered with the local CAD application under a module name (the
// PDM host registers as "VELMORA").
class CadAddIn {
 public:
  virtual ~CadAddIn() = default;
  // Runs the add-in's function with the argument text; no value when the add-in
  // has no such function.
  virtual std::optional<long> Call(const std::string& function, const std::string& argument) = 0;
  // Told while a document is being saved through the application. An add-in
  // that fails the save returns false and puts its reason into error.
  virtual bool OnSave(const std::string& documentPath, std::string& error) = 0;
};

}  // namespace velmora::cad
