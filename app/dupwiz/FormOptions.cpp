/*
 * Declares the dialog's controls as CLI11 options of one command and turns what was parsed into
 * FormChoices. The parser writes straight into this object's members, so the object must stay in
 * place until parsing is over, and Choices() means something only after that. Contradictory
 * options are refused by the parser through excludes and needs, which is why Choices() can test
 * them one by one without settling conflicts. Option pointers are kept where it matters whether an
 * option was given, not just what its text is.
 */
#include "FormOptions.h"

namespace velmora::dupwiz {
namespace {

constexpr const char* kGroup = "Dialog controls (set in this order once the form is open, as a user sets them)";

// The one value of each occurrence of a repeatable option.
CLI::Option* OneValueEach(CLI::Option* option) {
  // An option bound to a vector would otherwise also take the words that follow its value. With
  // this, "--carry A --carry B" gives A and B, while in "--carry A B" the B is not taken as a
  // second field.
  return option->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(kGroup);
}

// The text of a one-line box: the dialog's one-line boxes take no line break,
// and a setting with one would write a line of its own into the parameter
// file.
std::string CheckOneLine(const std::string& text) {
  // CLI11 reads an empty result as valid and any other text as the error message.
  if (text.find_first_of("\r\n") == std::string::npos) return "";
  return "a one-line box takes no line break (CR or LF)";
}

// The empty description keeps the validator out of the help text. The same option is returned, so
// the calls can be chained.
CLI::Option* OneLine(CLI::Option* option) { return option->check(CLI::Validator(CheckOneLine, "")); }

// FIELD=VALUE, split at the first "="; the value may be empty, the field not.
std::string CheckDbFilter(const std::string& text) {
  // Only the first "=" matters: "A=B=C" passes with B=C as the value, "A=" passes with an empty
  // value, and "=B" is refused.
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return "give the filter as FIELD=VALUE";
  if (equals == 0) return "the field name before \"=\" is empty";
  return "";
}

}  // namespace

// The help lists options in the order they are added, and the group's title promises that this is
// the order in which they are set. A change here has to agree with ApplyFormChoices.
FormOptions::FormOptions(CLI::App& command) {
  AddCopyAndNaming(command);
  AddLocationAndPatterns(command);
  AddFilterAndFields(command);
  AddRegistration(command);
}

void FormOptions::AddCopyAndNaming(CLI::App& command) {
  auto* complete = command.add_flag("--complete", complete_, "Copy: select \"Complete Document\"")->group(kGroup);
  command.add_flag("--selected-only", selectedOnly_, "Copy: select \"Selected Components\"")
      ->group(kGroup)
      ->excludes(complete);

  // --suffix and --prefix write into the same member. That works because they exclude each other,
  // so at most one of them fills it.
  suffix_ = OneLine(command.add_option("--suffix", affix_, "Names: select \"Suffix\" and type TEXT as the suffix"))
                ->type_name("TEXT")
                ->group(kGroup);
  prefix_ = OneLine(command.add_option("--prefix", affix_, "Names: select \"Prefix\" and type TEXT as the prefix"))
                ->type_name("TEXT")
                ->group(kGroup)
                ->excludes(suffix_);
  replace_ = OneLine(command.add_option("--replace", replaceText_,
                                        "Names: select \"Replace\" and type OLD as the text to replace (with --with)"))
                 ->type_name("OLD")
                 ->group(kGroup)
                 ->excludes(suffix_)
                 ->excludes(prefix_);
  auto* with =
      OneLine(command.add_option("--with", replaceWithText_, "Names: type NEW as the replacement of --replace"))
          ->type_name("NEW")
          ->group(kGroup)
          ->needs(replace_);
  // needs() binds in one direction only. Together with the call above, it makes the parser refuse
  // --replace without --with as well as --with without --replace; this half can be added only now
  // that both options exist.
  replace_->needs(with);
}

void FormOptions::AddLocationAndPatterns(CLI::App& command) {
  auto* original =
      command.add_flag("--original-dir", originalDir_, "Location: select \"Create in original directory\"")
          ->group(kGroup);
  newDir_ = OneLine(command.add_option("--new-dir", newDirectory_,
                                       "Location: select \"Create in a new directory\" and type the Windows path DIR "
                                       "as the new root directory (\"\\\" is appended when missing)"))
                ->type_name("DIR")
                ->group(kGroup)
                ->excludes(original);
  // The parser can refuse this flag only beside --original-dir. If neither location option is
  // given, the location is whatever the form already has, and the matter is left to the tick in
  // ApplyLocation.
  auto* keep = command
                   .add_flag("--keep-structure", keepStructure_,
                             "Location: tick \"Create original directory structure\" (needs a new directory)")
                   ->group(kGroup)
                   ->excludes(original);
  command.add_flag("--no-keep-structure", noKeepStructure_, "Location: clear \"Create original directory structure\"")
      ->group(kGroup)
      ->excludes(keep);

  // Patterns are not held to one line, unlike the other texts, because they go into a box of
  // several lines.
  auto* remove = OneValueEach(command.add_option(
      "--remove-like", removeLike_,
      "Filter: select \"Remove components like\"; the patterns P, one an occurrence, become the lines of the "
      "pattern box"));
  remove->type_name("P");
  auto* keepLike = OneValueEach(command.add_option(
      "--keep-like", keepLike_, "Filter: select \"Keep components like\"; the patterns P as with --remove-like"));
  keepLike->type_name("P")->excludes(remove);
  command.add_flag("--no-patterns", noPatterns_, "Filter: empty the pattern box")
      ->group(kGroup)
      ->excludes(remove)
      ->excludes(keepLike);
}

void FormOptions::AddFilterAndFields(CLI::App& command) {
  // Both checks must pass, so a filter that gets through has a field name, an "=" and no line
  // break. Choices() relies on this when it splits the text.
  auto* filter = OneLine(command.add_option("--db-filter", dbFilter_,
                                            "Filter: tick \"Filter on database value\" and type FIELD and VALUE "
                                            "(split at the first \"=\")"))
                     ->type_name("FIELD=VALUE")
                     ->check(CLI::Validator(CheckDbFilter, ""))
                     ->group(kGroup);
  command.add_flag("--no-db-filter", noDbFilter_, "Filter: clear \"Filter on database value\"")
      ->group(kGroup)
      ->excludes(filter);

  OneValueEach(OneLine(command.add_option("--no-carry", noCarry_,
                                          "Fields: double-click FIELD in \"DB fields to import\", which removes it")))
      ->type_name("FIELD");
  OneValueEach(OneLine(command.add_option("--carry", carry_,
                                          "Fields: double-click FIELD in \"Database fields\", which adds it to the "
                                          "fields carried over to the copies")))
      ->type_name("FIELD");
}

void FormOptions::AddRegistration(CLI::App& command) {
  auto* checkedOut =
      command.add_flag("--use-checked-out", useCheckedOut_, "Tick \"Use current state file\" (local check-out only)")
          ->group(kGroup);
  command.add_flag("--no-use-checked-out", noUseCheckedOut_, "Clear \"Use current state file\"")
      ->group(kGroup)
      ->excludes(checkedOut);
  auto* registration = command.add_flag("--register", register_, "Tick \"Register in Velmora\"")->group(kGroup);
  // The parser wants --register itself on the command line; a box already ticked by the parameter
  // file does not satisfy it.
  project_ =
      OneLine(command.add_option("--project", projectName_, "Type NAME as the project of the copies (with --register)"))
          ->type_name("NAME")
          ->group(kGroup)
          ->needs(registration);
  auto* open = command.add_flag("--open", open_, "Tick \"Open Document\"")->group(kGroup);
  command.add_flag("--no-open", noOpen_, "Clear \"Open Document\"")->group(kGroup)->excludes(open);
  command
      .add_flag("--save-parameters", saveParameters_,
                "Press \"Save Parameters\" once the other options are set: they become the user's parameter file")
      ->group(kGroup);
}

FormChoices FormOptions::Choices() const {
  FormChoices choices;
  if (complete_) choices.copy = FormChoices::Copy::Complete;
  if (selectedOnly_) choices.copy = FormChoices::Copy::SelectedOnly;

  // The texts are copied whatever the mode is; the naming mode set below decides which of them get
  // typed.
  choices.affix = affix_;
  choices.replaceText = replaceText_;
  choices.replaceWithText = replaceWithText_;
  // The count is tested rather than the text, so that --suffix with an empty text still selects
  // the suffix mode and empties the box.
  if (suffix_->count() > 0) choices.naming = FormChoices::Naming::Suffix;
  if (prefix_->count() > 0) choices.naming = FormChoices::Naming::Prefix;
  if (replace_->count() > 0) choices.naming = FormChoices::Naming::Replace;

  if (originalDir_) choices.location = FormChoices::Location::OriginalDir;
  if (newDir_->count() > 0) choices.location = FormChoices::Location::NewDir;
  choices.newDirectory = newDirectory_;
  // Either flag fills the optional, and the value of the positive one is enough: --keep-structure
  // gives true, --no-keep-structure alone gives false, and neither leaves it unset.
  if (keepStructure_ || noKeepStructure_) choices.keepStructure = keepStructure_;

  // A given option leaves at least one entry, even for an empty pattern, so an empty list means
  // the option was absent.
  if (!removeLike_.empty()) {
    choices.patternMode = FormChoices::PatternMode::RemoveLike;
    choices.patterns = removeLike_;
  }
  if (!keepLike_.empty()) {
    choices.patternMode = FormChoices::PatternMode::KeepLike;
    choices.patterns = keepLike_;
  }
  if (noPatterns_) choices.patternMode = FormChoices::PatternMode::Clear;

  // CheckDbFilter refuses an empty text, so an empty member can only mean that no filter was
  // given.
  if (!dbFilter_.empty()) {
    const std::size_t equals = dbFilter_.find('=');
    // For "STATE=A=B" the "=" is found at 5: the field is "STATE" and the value "A=B". For
    // "STATE=" the second substr starts at the very end, which is allowed and gives an empty
    // value.
    choices.dbFilter = FormChoices::DbFilter{dbFilter_.substr(0, equals), dbFilter_.substr(equals + 1)};
  }
  choices.noDbFilter = noDbFilter_;
  choices.carry = carry_;
  choices.uncarry = noCarry_;

  if (useCheckedOut_ || noUseCheckedOut_) choices.useCheckedOut = useCheckedOut_;
  choices.registerCopies = register_;
  // As with the suffix, an empty --project counts as given and clears the project name, whereas an
  // absent one leaves it alone.
  if (project_->count() > 0) choices.project = projectName_;
  if (open_ || noOpen_) choices.openDocument = open_;
  choices.saveParameters = saveParameters_;
  return choices;
}

}  // namespace velmora::dupwiz
