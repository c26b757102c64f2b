#pragma once

#include <string>
#include <vector>

namespace velmora {

// The user's choices, named by their keys in the parameter file. The defaults
// here are the ones a user without a parameter file starts with.
struct WizardSettings {
  // Regular-expression patterns on the document ID, one per line of
  // FilterEditBox; an empty line is an empty entry. The size is the count.
  std::vector<std::string> FILTER;
  // 1: matching components are not duplicated; 2: only matching ones are.
  int FILTERMATCH = 1;
  // Naming mode: 1 suffix, 2 prefix, 3 text replacement.
  int GLOBALPREFIX = 1;
  std::string GLOBALPREFIXTEXT = "_Rev1";
  std::string GLOBALREPLACETEXT;
  std::string GLOBALREPLACEWITHTEXT;
  // 1: the database-value filter is on.
  int GLOBALUSEDBFILTER = 0;
  std::string GLOBALUSEDBFILTERFIELD;
  std::string GLOBALUSEDBFILTERFIELDVALUE;
  // 1: only the selected components; 2: the complete structure.
  int GLOBALCOPYCOMPLETE = 2;
  // 1: open the new top document after the duplication.
  int GLOBALOPENASSEMBLY = 1;
  // Under a new root directory: 1 keeps the original sub-directories.
  int GLOBALFLATSTRUCTURE = 0;
  // 1: use the user's locally checked-out file where there is one.
  int GLOBALUSELOCALCHECKEDOUT = 0;
  // 1: copies go into the original directories; 2: under STARTDIRROOT.
  int CREATEINNEWDIRECTORY = 1;
  // The new root directory; when not empty it ends with "\".
  std::string STARTDIRROOT;
  // Physical field names carried over to the new documents (the items of
  // FieldsToRead). The size is the count.
  std::vector<std::string> FIELDTOREAD;

  bool operator==(const WizardSettings&) const = default;
};

}  // namespace velmora
