#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// One document of a circular structure: its unique ID and file name.
struct CycleMember {
  std::string uid;
  std::string fileName;
};

// The parent-child table makes a document contain itself, directly or through
// others. The text names the documents of the cycle in containment order, the
// repeated document at both ends:
//   "The assembly structure is circular: TOP.SLDASM (1000) contains
//    SUB.SLDASM (1003) contains TOP.SLDASM (1000). The structure cannot be
//    duplicated until the circular reference is removed."
// (one line).
class StructureCycle : public std::runtime_error {
 public:
  explicit StructureCycle(std::vector<CycleMember> members);
  const std::vector<CycleMember>& Members() const { return members_; }

 private:
  std::vector<CycleMember> members_;
};

}  // namespace velmora
