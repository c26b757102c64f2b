#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
struct WizardContext;
}

namespace velmora::dupwiz {

// What a user asks of the dialog's controls before a command works on the
// form. Everything left empty keeps what the parameter file gave.
struct FormChoices {
  enum class Copy { Keep, Complete, SelectedOnly };
  enum class Naming { Keep, Suffix, Prefix, Replace };
  enum class Location { Keep, OriginalDir, NewDir };
  enum class PatternMode { Keep, RemoveLike, KeepLike, Clear };

  Copy copy = Copy::Keep;

  Naming naming = Naming::Keep;
  std::string affix;            // the suffix or prefix text
  std::string replaceText;      // mode Replace: the text to replace ...
  std::string replaceWithText;  // ... and what replaces it

  Location location = Location::Keep;
  std::string newDirectory;  // typed into NewDirectory
  std::optional<bool> keepStructure;

  PatternMode patternMode = PatternMode::Keep;
  std::vector<std::string> patterns;  // the lines of FilterEditBox

  struct DbFilter {
    std::string field;
    std::string value;
  };
  std::optional<DbFilter> dbFilter;
  bool noDbFilter = false;

  std::vector<std::string> uncarry;  // double-clicked in FieldsToRead
  std::vector<std::string> carry;    // double-clicked in DBFieldList

  std::optional<bool> useCheckedOut;
  bool registerCopies = false;
  std::optional<std::string> project;
  std::optional<bool> openDocument;
  bool saveParameters = false;
};

// A choice the opened form cannot take as asked: a control that is hidden or
// disabled, a field the list does not offer, a save that did not happen.
class FormChoiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets the controls as a user would, so that the form's own handlers run, in
// this order: copy mode, naming, location, patterns, database filter, carried
// fields, local check-out, registration, opening, and last "Save Parameters".
// Throws FormChoiceError at the first choice the form refuses; nothing has
// been saved then.
void ApplyFormChoices(const FormChoices& choices, WizardContext& ctx);

}  // namespace velmora::dupwiz
