#include "duplication/DuplicateDocument.h"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "duplication/CopyRun.h"
#include "duplication/CreatedFiles.h"
#include "duplication/RegisterCopies.h"
#include "duplication/RunJournal.h"
#include "duplication/StopRequest.h"
#include "files/DocumentType.h"
#include "files/FileServices.h"
#include "form/UiServices.h"
#include "form/WizardForm.h"
#include "naming/SourceFiles.h"
#include "pdm/Database.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// The run is over: its journal goes. A journal that cannot be closed is
// added to what the user is told.
void EndJournalTelling(WizardContext& ctx, std::string& message) {
  try {
    EndJournal(ctx);
  } catch (const std::exception& error) {
    message += (message.empty() ? "" : "\r\n") + std::string(error.what());
  }
}

// Whether a document row names path, asked on a connection of its own that
// is opened at the first question: the undo never removes a registered file.
// The run registered nothing yet, so a row can only be another client's
// registration of a copy made seconds ago; when the database cannot say (the
// run may have failed for that very reason), the object the run made goes,
// rather than stay unregistered with nobody to clean it.
std::function<bool(const std::string&)> RegisteredPath(WizardContext& ctx) {
  auto connection = std::make_shared<std::unique_ptr<DatabaseConnection>>();
  return [&ctx, connection](const std::string& path) {
    try {
      if (!*connection) *connection = OpenConnection(ctx.services.database, ctx.connection);
      return !FindUidByPath(ctx.physicalNames, **connection, path).empty();
    } catch (const std::exception&) {
      return false;
    }
  };
}

// The copy run with its reference replacement, on the run's own connection.
// A run that fails for any reason, the platform's included, removes every
// file and directory it made. Its copies are not synced one by one (until
// registration begins, the recovery of a run that died removes them): they
// are made durable together once the run succeeded, before anything may
// register or keep them.
bool CopyAndReplace(WizardContext& ctx) {
  CreatedFiles created(ctx.services.files);
  bool ok = false;
  try {
    if (ctx.form.ListViewSel.RowCount() == 0) {
      ctx.RunMessage = "No documents copied because filtered or empty selection";
    } else {
      // The connection is closed when it goes out of scope, on every path.
      const std::unique_ptr<DatabaseConnection> run = OpenConnection(ctx.services.database, ctx.connection);
      if (CopyRun(ctx, *run, created)) {
        ctx.services.files.MakeDurable(created.Paths());
        ok = true;
      }
    }
  } catch (const std::exception& error) {
    ctx.RunMessage = error.what();
  }
  if (ok) return true;
  for (const std::string& problem : created.Undo(RegisteredPath(ctx))) ctx.RunMessage += "\r\n" + problem;
  ctx.Duplication.copies.clear();
  ctx.Duplication.links.clear();
  EndJournalTelling(ctx, ctx.RunMessage);
  return false;
}

// Opens the new top document, the first row's copy, and makes it active.
void OpenNewDocument(WizardContext& ctx) {
  CadApplication& cad = *ctx.CadApplication;
  const std::string path = ctx.form.ListViewSel.Row(1).text;
  // A failed open is told to the user by the CAD application itself.
  if (!cad.OpenDoc(path, GetDocumentType(path, ctx.channel).cadType)) return;
  if (!cad.ActivateDoc(path)) {
    ctx.services.ui.MessageBox("The new document " + path + " could not be activated: " + cad.LastFailure());
    return;
  }
  ctx.Duplication.opened = path;
}

std::string NotRegisteredText(const DuplicationReport& report) {
  std::string text = "These copies were made but not registered in Velmora:";
  for (const RegistrationFailure& failure : report.notRegistered)
    text += "\r\n" + failure.newPath + " : " + failure.reason;
  return text;
}

std::string LinksNotWrittenText(const DuplicationReport& report) {
  std::string text = "These copies were registered without the parent-child row to a copy that is not registered:";
  for (const CopyLink& link : report.linksNotWritten) text += "\r\n" + link.parentPath + " -> " + link.childPath;
  return text;
}

// The registrations are on the disk before the journal says the run ended: a
// power loss could otherwise keep the copies and take their rows, with no
// journal left to clean them up. False, and told, when that is not sure: the
// journal then stays, and the next start keeps what has its row.
bool MakeRegistrationsDurable(WizardContext& ctx) {
  try {
    OpenConnection(ctx.services.database, ctx.connection)->MakeCommitsDurable();
    return true;
  } catch (const std::exception& error) {
    ctx.services.ui.MessageBox(error.what());
    return false;
  }
}

// The installation keeps a record of the finished run, for its undo: the
// top documents (the first row's) and each registered copy's unique ID. A
// record that cannot be written is told; the run stays as it is.
void RecordFinishedRun(WizardContext& ctx) {
  if (!ctx.services.journal || ctx.Duplication.copies.empty()) return;
  try {
    const CopiedDocument& top = ctx.Duplication.copies.front();
    FinishedDuplication run{ctx.UserName, top.sourcePath, top.newPath, {}};
    if (!ctx.Duplication.registered.empty()) {
      const std::unique_ptr<DatabaseConnection> connection = OpenConnection(ctx.services.database, ctx.connection);
      for (const std::string& path : ctx.Duplication.registered)
        if (std::string uid = FindUidByPath(ctx.physicalNames, *connection, path); !uid.empty())
          run.uniqueIds.emplace(path, uid);
    }
    ctx.services.journal->Finished(run);
  } catch (const std::exception& error) {
    ctx.services.ui.MessageBox("The duplication is done, but no record of it for its undo could be kept: " +
                               std::string(error.what()));
  }
}

// After a successful copy run the wizard always ends: whatever fails here is
// told to the user, and the form closes.
void RegisterOpenAndEnd(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  ctx.Duplication.finished = true;
  bool registering = false;
  try {
    if (!ctx.CadApplication) throw std::runtime_error("The CAD application is not attached");
    ctx.channel.SendCommand("MinimizeBrowser");
    if (form.Register.Value()) {
      // From here on a registered copy outlives a crash of the run.
      MarkJournal(ctx, JournalStep::Registration);
      registering = true;
      RegisterCopies(ctx);
    }
    // A run asked to stop opens nothing more.
    if (form.OpenAsm.Value() && !StopRequested(ctx)) OpenNewDocument(ctx);
  } catch (const std::exception& error) {
    ctx.services.ui.MessageBox(error.what());
  }
  std::string unclosed;
  if (!registering || MakeRegistrationsDurable(ctx)) {
    RecordFinishedRun(ctx);
    EndJournalTelling(ctx, unclosed);
  }
  if (!unclosed.empty()) ctx.services.ui.MessageBox(unclosed);
  form.EndRun();
  if (!ctx.Duplication.notRegistered.empty()) ctx.services.ui.MessageBox(NotRegisteredText(ctx.Duplication));
  if (!ctx.Duplication.linksNotWritten.empty()) ctx.services.ui.MessageBox(LinksNotWrittenText(ctx.Duplication));
  ctx.CadApplication.reset();
  form.Close();
}

}  // namespace

void DupAssembly_Click(WizardContext& ctx) {
  ctx.Duplication = {};
  ctx.CancelAsked = false;
  WizardForm& form = ctx.form;
  form.BeginRun();
  if (!CopyAndReplace(ctx)) {
    form.EndRun();
    form.ShowRunFailure(ctx.RunMessage);
    return;
  }
  RegisterOpenAndEnd(ctx);
}

}  // namespace velmora
