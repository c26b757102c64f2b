#pragma once

#include <string_view>

// What the wizard and the PDM host agree on outside the commands themselves:
// where a command goes, the files they exchange in the temporary folder, and
// the option that makes the host register without questions.
namespace velmora::hostprotocol {

// The add-in function that answers every command, and the target CallBack
// names it by ("MODULE@Function").
inline constexpr std::string_view kModule = "VELMORA";
inline constexpr std::string_view kFunction = "VelmoraShell";
inline constexpr std::string_view kCallbackTarget = "VELMORA@VelmoraShell";
static_assert(kCallbackTarget.substr(0, kModule.size()) == kModule && kCallbackTarget[kModule.size()] == '@' &&
              kCallbackTarget.substr(kModule.size() + 1) == kFunction);

// The host's answers: to GetSelection, GetOption and GetInContextChildren,
// and to FetchByUid.
inline constexpr std::string_view kResultFile = "vlmreslt.in";
inline constexpr std::string_view kQueryFile = "vlmquery.in";
// What the wizard writes for the host to read while it registers a document.
inline constexpr std::string_view kScriptFile = "vlmscrpt.out";

// While this option is "1", a document saved through the CAD application is
// registered without questions to the user; "0" ends it.
inline constexpr std::string_view kNoInputSaveMode = "NO_INPUT_SAVE_MODE";
inline constexpr std::string_view kSaveModeOn = "1";
inline constexpr std::string_view kSaveModeOff = "0";

// While this option is "1", the host keeps the registrations of the saves in
// one transaction, each document whole in a savepoint of its own, and
// commits them when this option or the save mode is set again (the command
// fails when the commit does); the session's end rolls back what was never
// committed. A host that does not know the option commits each save.
inline constexpr std::string_view kDeferRegistrationCommit = "DEFER_REGISTRATION_COMMIT";
inline constexpr std::string_view kDeferOn = "1";
inline constexpr std::string_view kDeferOff = "0";

}  // namespace velmora::hostprotocol
