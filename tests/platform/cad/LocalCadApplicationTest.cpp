/*
 * Runs LocalCadApplication on real files in a temporary folder that is mapped as drive C:, with an
 * add-in that records what it is told. A document is opened by its drive path, activated to get at
 * the object, and then saved or closed. The tests look at an outcome from several sides: the
 * returned value, the messages to the user, LastFailure, the add-in's records and the file on the
 * host. Paths starting with C: go to the application, while Host gives the matching host path for
 * direct access to the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "DocumentBytes.h"
#include "TempDir.h"
#include "cad/DocumentFile.h"
#include "cad/DocumentLayout.h"
#include "cad/LocalCadApplication.h"
#include "cad/RandomAccessFile.h"

namespace velmora::cad {
namespace {

namespace fsys = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Answers calls with scripted numbers and saves with a scripted outcome; notes
// what the saved file held while it was told.
class RecordingAddIn : public CadAddIn {
 public:
  std::optional<long> Call(const std::string& function, const std::string& argument) override {
    // Noted before the throw, so a call that fails is recorded as well.
    calls.push_back(function + "|" + argument);
    if (throwOnCall) throw std::runtime_error("database gone");
    return answer;
  }
  bool OnSave(const std::string& documentPath, std::string& error) override {
    saves.push_back(documentPath);
    // The file is read here and not after Save2 has returned, because only this moment shows
    // whether the write came before the notification.
    if (hostFile) payloadDuringSave = ReadDocumentFile(*hostFile).payload;
    // One string scripts both the text and the result: empty means that the save is accepted, and
    // it also clears what the caller had in error.
    error = saveError;
    return saveError.empty();
  }

  // No value means that the add-in gives no answer, and CallBack then returns the caller's
  // default. Any number, -1 included, is an answer and is passed on.
  std::optional<long> answer;
  bool throwOnCall = false;
  std::string saveError;
  // Names the file that OnSave reads back; while it is unset, payloadDuringSave stays as it was.
  std::optional<fsys::path> hostFile;
  std::vector<std::string> calls;
  std::vector<std::string> saves;
  std::string payloadDuringSave;
};

class LocalCadApplicationTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the drive is mapped while its folder does not
  // exist yet. top.sldasm refers to bolt.sldprt by its drive path, as the application's callers
  // do, and not by the host path.
  LocalCadApplicationTest() {
    fsys::create_directories(drive_ / "Vault");
    WriteDocumentFile(drive_ / "Vault" / "top.sldasm",
                      {"assembly", {{ReferenceKind::Component, "C:\\Vault\\bolt.sldprt", 1, "M6"}}});
    WriteDocumentFile(drive_ / "Vault" / "bolt.sldprt", {"part", {}});
  }

  fsys::path Host(const std::string& name) const { return drive_ / "Vault" / name; }

  // The order of these members matters: drive_ is made from dir_, and app_ needs drive_ and
  // reports into messages_. Destruction runs the other way, so the application goes before the
  // list and the folder it uses.
  test::TempDir dir_;
  fsys::path drive_ = dir_ / "drive c";
  std::vector<std::string> messages_;
  LocalCadApplication app_{fs::DriveMap({{"C:", drive_}}),
                           [this](const std::string& text) { messages_.push_back(text); }};
};

TEST_F(LocalCadApplicationTest, CallBackRoutesToTheModulesAddInOrGivesTheDefault) {
  RecordingAddIn host;
  app_.RegisterAddIn("VELMORA", host);
  struct Case {
    const char* target;
    std::optional<long> answer;
    long expected;
    const char* call;  // what the add-in saw, "" when it was not asked
  };
  // The target is split at its first @, so "VELMORA@Shell@Two" asks VELMORA for the function
  // "Shell@Two". Module names are matched by exact letter case, unlike document paths: "velmora"
  // finds nobody and yields the default 42, as does a target without an @.
  const Case cases[] = {
      {"VELMORA@VelmoraShell", 7, 7, "VelmoraShell|GetOption USER_NAME"},
      {"VELMORA@VelmoraShell", -1, -1, "VelmoraShell|GetOption USER_NAME"},
      {"VELMORA@VelmoraShell", std::nullopt, 42, "VelmoraShell|GetOption USER_NAME"},
      {"VELMORA@Shell@Two", 3, 3, "Shell@Two|GetOption USER_NAME"},
      {"velmora@VelmoraShell", 7, 42, ""},
      {"OTHER@VelmoraShell", 7, 42, ""},
      {"VELMORA", 7, 42, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    host.calls.clear();
    host.answer = c.answer;
    EXPECT_EQ(app_.CallBack(c.target, 42, "GetOption USER_NAME"), c.expected);
    if (*c.call) EXPECT_THAT(host.calls, ElementsAre(c.call));
    else EXPECT_THAT(host.calls, IsEmpty());
  }
  EXPECT_THAT(messages_, IsEmpty());

  // An exception from an add-in must not reach the caller of CallBack. It turns into the default
  // value, here 0, and a message to the user.
  host.throwOnCall = true;
  EXPECT_EQ(app_.CallBack("VELMORA@VelmoraShell", 0, "FetchByUid 1 ID"), 0);
  EXPECT_THAT(messages_, ElementsAre(HasSubstr("database gone")));

  // A module name that is taken is refused with an exception, even for the same add-in object.
  EXPECT_THROW(app_.RegisterAddIn("VELMORA", host), std::invalid_argument);
  app_.UnregisterAddIn("VELMORA");
  EXPECT_EQ(app_.CallBack("VELMORA@VelmoraShell", 0, "GetSelection"), 0);
}

TEST_F(LocalCadApplicationTest, OpenActivateAndCloseNameDocumentsInAnyCase) {
  app_.SendMsgToUser("hello");
  EXPECT_THAT(messages_, ElementsAre("hello"));

  // The host's file system tells letter case apart, the application does not.
  app_.OpenDoc("c:\\Vault\\top.sldasm", CadDocumentType::Assembly);
  EXPECT_TRUE(app_.IsOpen("c:\\vault\\top.sldasm"));
  CadDocument* document = app_.ActivateDoc("C:\\VAULT\\top.sldasm");
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(app_.OpenDoc("c:\\vault\\top.sldasm", CadDocumentType::Assembly));  // already open: the same document
  // The same pointer and a count of 1 show that the second OpenDoc kept the document already
  // loaded, so a pointer obtained earlier stays valid.
  EXPECT_EQ(app_.ActivateDoc("C:\\Vault\\Top.SLDASM"), document);
  EXPECT_EQ(app_.OpenDocumentCount(), 1u);
  // The file exists but has not been opened: ActivateDoc finds open documents and does not open
  // one itself.
  EXPECT_EQ(app_.ActivateDoc("C:\\Vault\\bolt.sldprt"), nullptr);

  // The user sees the open documents as they were opened, in that order.
  EXPECT_TRUE(app_.OpenDoc("C:\\Vault\\bolt.sldprt", CadDocumentType::Part));
  EXPECT_THAT(app_.OpenDocumentPaths(), ElementsAre("c:\\Vault\\top.sldasm", "C:\\Vault\\bolt.sldprt"));

  app_.CloseDoc("C:\\vault\\TOP.sldasm");
  EXPECT_EQ(app_.ActivateDoc("C:\\Vault\\Top.SLDASM"), nullptr);
  app_.CloseDoc("C:\\vault\\TOP.sldasm");  // closing twice does no harm
  EXPECT_THAT(app_.OpenDocumentPaths(), ElementsAre("C:\\Vault\\bolt.sldprt"));
  app_.CloseDoc("C:\\Vault\\bolt.sldprt");
  EXPECT_EQ(app_.OpenDocumentCount(), 0u);
}

TEST_F(LocalCadApplicationTest, OpenDocOpensNothingItCannotReadAndSaysWhy) {
  test::PutBytes(Host("notes.sldprt"), "not a document");
  struct Case {
    const char* path;
    const char* reason;
  };
  const Case cases[] = {
      {"C:\\Vault\\missing.sldprt", "does not exist"},
      {"C:\\Vault\\notes.sldprt", "not a document"},
      {"Q:\\Vault\\bolt.sldprt", "not mapped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    messages_.clear();
    EXPECT_FALSE(app_.OpenDoc(c.path, CadDocumentType::Part));
    // The message has to carry the path as the caller wrote it, not the host path it maps to.
    EXPECT_THAT(messages_, ElementsAre(AllOf(HasSubstr(c.path), HasSubstr(c.reason))));
    // Checked before ActivateDoc is called, because that failure replaces the text: afterwards
    // LastFailure speaks of a document that is not open.
    EXPECT_EQ(app_.LastFailure(), messages_.front());
    EXPECT_EQ(app_.ActivateDoc(c.path), nullptr);
    EXPECT_THAT(app_.LastFailure(), AllOf(HasSubstr(c.path), HasSubstr("not open")));
  }
  EXPECT_EQ(app_.OpenDocumentCount(), 0u);
}

TEST_F(LocalCadApplicationTest, Save2WritesTheOpenedContentThenTellsEveryAddIn) {
  RecordingAddIn host, other;
  host.hostFile = Host("top.sldasm");
  app_.RegisterAddIn("VELMORA", host);
  app_.RegisterAddIn("ZZ", other);
  app_.OpenDoc("C:\\Vault\\top.sldasm", CadDocumentType::Assembly);
  // Read before the file is removed. With the file gone, Save2 has to write it again from what was
  // opened, and this copy shows whether the references came through.
  const DocumentFile opened = ReadDocumentFile(Host("top.sldasm"));
  fsys::remove(Host("top.sldasm"));

  ASSERT_TRUE(app_.ActivateDoc("C:\\Vault\\top.sldasm")->Save2(true));
  EXPECT_THAT(host.saves, ElementsAre("C:\\Vault\\top.sldasm"));
  EXPECT_THAT(other.saves, ElementsAre("C:\\Vault\\top.sldasm"));
  EXPECT_EQ(host.payloadDuringSave, "assembly") << "the add-in was told before the file was written";
  EXPECT_EQ(ReadDocumentFile(Host("top.sldasm")).references, opened.references);
  EXPECT_THAT(messages_, IsEmpty());

  // One add-in refusing fails the save; the others are still told.
  host.saveError = "The document C:\\Vault\\bolt.sldprt is not registered";
  EXPECT_FALSE(app_.ActivateDoc("C:\\Vault\\top.sldasm")->Save2(true));
  // The lists of saves are not cleared between attempts, so the sizes are running totals: the
  // first save and this refused one make 2. The failed write further down must leave the total at
  // 2.
  EXPECT_EQ(other.saves.size(), 2u);
  EXPECT_THAT(messages_,
              ElementsAre("Saving C:\\Vault\\top.sldasm: The document C:\\Vault\\bolt.sldprt is not registered"));
  EXPECT_EQ(app_.LastFailure(), messages_.back());

  // A file that cannot be written fails the save before any add-in hears of it.
  messages_.clear();
  host.saveError.clear();
  // This replaces all permission bits with read for the owner, so nobody has write permission
  // left.
  fsys::permissions(Host("top.sldasm"), fsys::perms::owner_read);
  EXPECT_FALSE(app_.ActivateDoc("C:\\Vault\\top.sldasm")->Save2(true));
  EXPECT_EQ(host.saves.size(), 2u);
  EXPECT_THAT(messages_, ElementsAre(AllOf(HasSubstr("C:\\Vault\\top.sldasm"), HasSubstr("read-only"))));
  EXPECT_EQ(app_.LastFailure(), messages_.back());
}

TEST_F(LocalCadApplicationTest, Save2OfADocumentNobodyTouchedWritesNothingAndStillTellsTheAddIns) {
  RecordingAddIn host;
  host.hostFile = Host("top.sldasm");
  app_.RegisterAddIn("VELMORA", host);
  // A replaced reference leaves the file as no whole-file write lays it out:
  // the second slot in force, an older table before the one in force.
  ASSERT_EQ(ReplaceReferences(Host("top.sldasm"), "C:\\Vault\\bolt.sldprt", "C:\\Vault\\bolt-longer.sldprt"), 1u);
  const std::string before = test::Bytes(Host("top.sldasm"));
  // The version is kept beside the bytes because equal bytes alone could not tell an untouched
  // file from one rewritten with the same content.
  const std::optional<FileVersion> version = VersionAt(Host("top.sldasm"));
  ASSERT_TRUE(version);

  app_.OpenDoc("C:\\Vault\\top.sldasm", CadDocumentType::Assembly);
  // The second round shows that a save without a write leaves the document ready for another:
  // again no write, and again one notification.
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    ASSERT_TRUE(app_.ActivateDoc("C:\\Vault\\top.sldasm")->Save2(true));
    EXPECT_EQ(host.saves.size(), static_cast<std::size_t>(save));
    EXPECT_EQ(host.payloadDuringSave, "assembly");
    EXPECT_EQ(VersionAt(Host("top.sldasm")), version) << "the file was written";
    EXPECT_EQ(test::Bytes(Host("top.sldasm")), before);
  }
  // The two entries are top.sldasm and bolt.sldprt; a temporary file left behind by a save would
  // make it three.
  EXPECT_EQ(test::EntryCount(drive_ / "Vault"), 2);
  EXPECT_THAT(messages_, IsEmpty());
  app_.CloseDoc("C:\\Vault\\top.sldasm");

  // Read-only before it was opened: refused as a save that writes is, and
  // the add-ins do not hear of it.
  fsys::permissions(Host("bolt.sldprt"), fsys::perms::owner_read);
  app_.OpenDoc("C:\\Vault\\bolt.sldprt", CadDocumentType::Part);
  EXPECT_FALSE(app_.ActivateDoc("C:\\Vault\\bolt.sldprt")->Save2(true));
  EXPECT_EQ(host.saves.size(), 2u);
  EXPECT_THAT(messages_, ElementsAre(AllOf(HasSubstr("C:\\Vault\\bolt.sldprt"), HasSubstr("read-only"))));
  EXPECT_EQ(app_.LastFailure(), messages_.back());
}

TEST_F(LocalCadApplicationTest, OpenDocAndSave2LeaveThePayloadInTheFile) {
  // A terabyte of payload that no disk holds: the file is sparse. Reading
  // the payload would need a terabyte of memory.
  const std::vector<Reference> references{{ReferenceKind::Component, "C:\\Vault\\bolt.sldprt", 1, "M6"}};
  // The table is encoded first because the slot in the header needs its size and its checksum.
  const std::string table = layout::EncodeTable(references);
  layout::Header header;
  // The shift is done in 64 bits, as a 32-bit one could not hold the result of 1,099,511,627,776
  // bytes. The length is set before PayloadEnd is asked for, since the end of the payload depends
  // on it.
  header.payloadLength = std::uint64_t{1} << 40;
  header.slots[0] = {1, header.PayloadEnd(), table.size(), layout::Crc32(table)};
  {
    std::ofstream out(Host("huge.sldasm"), std::ios::binary | std::ios::trunc);
    out << layout::EncodeHeader(header);
    // Writing beyond the end leaves a hole between header and table, which takes up next to no
    // disk space where the file system supports sparse files.
    out.seekp(static_cast<std::streamoff>(header.PayloadEnd())) << table;
    // Flushing here makes a file system that refuses so large an offset fail at this line, and not
    // later as a failed OpenDoc.
    ASSERT_TRUE(out.flush());
  }
  // hostFile stays unset on purpose: OnSave would otherwise read the whole payload into memory.
  // The final check uses ReadReferences for the same reason.
  RecordingAddIn host;
  app_.RegisterAddIn("VELMORA", host);

  ASSERT_TRUE(app_.OpenDoc("C:\\Vault\\huge.sldasm", CadDocumentType::Assembly)) << app_.LastFailure();
  const std::optional<FileVersion> version = VersionAt(Host("huge.sldasm"));
  ASSERT_TRUE(app_.ActivateDoc("C:\\Vault\\huge.sldasm")->Save2(true)) << app_.LastFailure();
  EXPECT_THAT(host.saves, ElementsAre("C:\\Vault\\huge.sldasm"));
  EXPECT_EQ(VersionAt(Host("huge.sldasm")), version);
  EXPECT_EQ(ReadReferences(Host("huge.sldasm")), references);
}

TEST_F(LocalCadApplicationTest, Save2PutsTheOpenedDocumentBackUnlessItsPayloadMayBeGone) {
  RecordingAddIn host;
  host.hostFile = Host("top.sldasm");
  app_.RegisterAddIn("VELMORA", host);
  const DocumentFile opened = ReadDocumentFile(Host("top.sldasm"));

  // Another file put in its place: the document as opened is written over it.
  app_.OpenDoc("C:\\Vault\\top.sldasm", CadDocumentType::Assembly);
  // The two halves differ in how the file changes: here another file takes over the path, while
  // ReplaceReferences below alters the opened file itself.
  WriteDocumentFile(Host("top.sldasm"), {"someone else's", {}});
  ASSERT_TRUE(app_.ActivateDoc("C:\\Vault\\top.sldasm")->Save2(true)) << app_.LastFailure();
  EXPECT_EQ(host.payloadDuringSave, "assembly");
  EXPECT_EQ(ReadDocumentFile(Host("top.sldasm")).references, opened.references);
  // Without closing, the next OpenDoc would return the document already open and not take in the
  // file as it is now.
  app_.CloseDoc("C:\\Vault\\top.sldasm");

  // The opened file changed in place: the payload as opened may be lost, so
  // the save is refused and the file stays as the other writer left it.
  app_.OpenDoc("C:\\Vault\\top.sldasm", CadDocumentType::Assembly);
  ASSERT_EQ(ReplaceReferences(Host("top.sldasm"), "C:\\Vault\\bolt.sldprt", "C:\\Vault\\b.sldprt"), 1u);
  const std::string changed = test::Bytes(Host("top.sldasm"));
  EXPECT_FALSE(app_.ActivateDoc("C:\\Vault\\top.sldasm")->Save2(true));
  // The one save counted is the successful one above; the refused save did not reach the add-in.
  EXPECT_EQ(host.saves.size(), 1u);
  EXPECT_THAT(messages_,
              ElementsAre(AllOf(HasSubstr("C:\\Vault\\top.sldasm"), HasSubstr("changed by another program"))));
  EXPECT_EQ(test::Bytes(Host("top.sldasm")), changed);
}

TEST_F(LocalCadApplicationTest, TogglesAreOffUntilSet) {
  EXPECT_FALSE(app_.GetUserPreferenceToggle(UserPreferenceToggle::Registration));
  app_.SetUserPreferenceToggle(UserPreferenceToggle::Registration, true);
  EXPECT_TRUE(app_.GetUserPreferenceToggle(UserPreferenceToggle::Registration));
  // A toggle nobody has set reads as off, even while another one is on.
  EXPECT_FALSE(app_.GetUserPreferenceToggle(UserPreferenceToggle{15}));
  app_.SetUserPreferenceToggle(UserPreferenceToggle::Registration, false);
  EXPECT_FALSE(app_.GetUserPreferenceToggle(UserPreferenceToggle::Registration));
}

TEST_F(LocalCadApplicationTest, ReplaceReferencedDocumentChangesTheFileOfAClosedDocument) {
  EXPECT_TRUE(
      app_.ReplaceReferencedDocument("C:\\Vault\\top.sldasm", "C:\\VAULT\\Bolt.sldprt", "C:\\New\\bolt2.sldprt"));
  // The old path matched although its letter case differs, and only the path changed: the kind,
  // the 1 and "M6" are kept.
  EXPECT_EQ(ReadReferences(Host("top.sldasm")),
            (std::vector<Reference>{{ReferenceKind::Component, "C:\\New\\bolt2.sldprt", 1, "M6"}}));
  EXPECT_EQ(ReadDocumentFile(Host("top.sldasm")).payload, "assembly");
  // A file that names no such reference is left alone and still succeeds.
  EXPECT_TRUE(app_.ReplaceReferencedDocument("C:\\Vault\\bolt.sldprt", "C:\\Vault\\nut.sldprt", "C:\\x.sldprt"));
  EXPECT_THAT(messages_, IsEmpty());
}

TEST_F(LocalCadApplicationTest, ReplaceReferencedDocumentRefusesWhatItCannotChange) {
  test::PutBytes(Host("notes.sldasm"), "not a document");
  WriteDocumentFile(Host("locked.sldasm"), {"x", {{ReferenceKind::Component, "C:\\Vault\\bolt.sldprt", 1, ""}}});
  fsys::permissions(Host("locked.sldasm"), fsys::perms::owner_read);
  // Opening this document is what makes the first case a refusal, and that case spells the name in
  // other letters to show that the check for open documents ignores case.
  app_.OpenDoc("C:\\Vault\\top.sldasm", CadDocumentType::Assembly);
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"C:\\VAULT\\TOP.SLDASM", "open"},
      {"C:\\Vault\\missing.sldasm", "No such file"},
      {"C:\\Vault\\notes.sldasm", "not a document"},
      {"C:\\Vault\\locked.sldasm", "read-only"},
      {"Q:\\Vault\\top.sldasm", "not mapped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    messages_.clear();
    EXPECT_FALSE(app_.ReplaceReferencedDocument(c.file, "C:\\Vault\\bolt.sldprt", "C:\\New\\bolt.sldprt"));
    EXPECT_THAT(messages_, ElementsAre(AllOf(HasSubstr(c.file), HasSubstr(c.reason))));
  }
  // The references are read back because a false result alone would not show that the files were
  // left as they were.
  EXPECT_EQ(ReadReferences(Host("top.sldasm"))[0].path, "C:\\Vault\\bolt.sldprt");
  EXPECT_EQ(ReadReferences(Host("locked.sldasm"))[0].path, "C:\\Vault\\bolt.sldprt");
}

// A document reached through a symlink that leads outside the drive root is
// never written there: neither its references nor a save. One through a
// symlink that stays below the root is written as any.
TEST_F(LocalCadApplicationTest, ADocumentBeyondASymlinkLeadingOutsideTheDriveIsNeverWritten) {
  // This folder lies beside the drive folder, not below it, so the link OUT leaves the drive root
  // while IN leads back to Vault inside it.
  const fsys::path outside = dir_ / "outside";
  fsys::create_directories(outside);
  WriteDocumentFile(outside / "top.sldasm",
                    {"assembly", {{ReferenceKind::Component, "C:\\Vault\\bolt.sldprt", 1, ""}}});
  fsys::create_directory_symlink(outside, drive_ / "OUT");
  fsys::create_directory_symlink(drive_ / "Vault", drive_ / "IN");

  EXPECT_FALSE(app_.ReplaceReferencedDocument("C:\\OUT\\top.sldasm", "C:\\Vault\\bolt.sldprt", "C:\\N\\b.sldprt"));
  EXPECT_THAT(messages_, ElementsAre(HasSubstr("C:\\OUT leads outside the drive C:")));
  // Opening through the outward link is allowed; it is writing that is refused.
  ASSERT_TRUE(app_.OpenDoc("C:\\out\\TOP.SLDASM", CadDocumentType::Assembly));
  // Putting another file in place makes Save2 need a write. An untouched document is saved without
  // one, and the refusal to write would then not be put to the test.
  fsys::remove(outside / "top.sldasm");
  WriteDocumentFile(outside / "top.sldasm", {"changed", {}});
  // The refused replacement above has left a message, and the next check expects exactly one.
  messages_.clear();
  EXPECT_FALSE(app_.ActivateDoc("C:\\out\\TOP.SLDASM")->Save2(true));
  EXPECT_THAT(messages_, ElementsAre(HasSubstr("C:\\out leads outside the drive C:")));
  EXPECT_EQ(ReadDocumentFile(outside / "top.sldasm").payload, "changed");

  EXPECT_TRUE(app_.ReplaceReferencedDocument("C:\\in\\TOP.SLDASM", "C:\\Vault\\bolt.sldprt", "C:\\N\\b.sldprt"));
  // Reading through Host shows that the change made by way of IN arrived in the file in Vault.
  EXPECT_EQ(ReadReferences(Host("top.sldasm"))[0].path, "C:\\N\\b.sldprt");
}

TEST_F(LocalCadApplicationTest, ConnectorGivesANewObjectOnTheSameApplicationWhileItRuns) {
  LocalCadConnector connector(app_);
  const std::unique_ptr<CadApplication> first = connector.Attach();
  const std::unique_ptr<CadApplication> second = connector.Attach();
  // Both objects are alive at this point, so different addresses prove that they are two. Their
  // state is shared all the same: what is opened or set through the first is seen through the
  // second.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(connector.AttachCount(), 2);
  first->OpenDoc("C:\\Vault\\bolt.sldprt", CadDocumentType::Part);
  first->SetUserPreferenceToggle(UserPreferenceToggle::Registration, true);
  EXPECT_NE(second->ActivateDoc("C:\\Vault\\bolt.sldprt"), nullptr);
  EXPECT_TRUE(second->GetUserPreferenceToggle(UserPreferenceToggle::Registration));

  app_.Stop();
  try {
    connector.Attach();
    ADD_FAILURE() << "attached to a stopped application";
  } catch (const CadUnavailable& error) {
    EXPECT_THAT(error.what(), HasSubstr("not running"));
  }
  // The failed attempt is not counted. Once the application has been started again, the same
  // connector attaches as before and the count goes on to 3.
  EXPECT_EQ(connector.AttachCount(), 2);
  app_.Start();
  EXPECT_NE(connector.Attach(), nullptr);
  EXPECT_EQ(connector.AttachCount(), 3);
}

}  // namespace
}  // namespace velmora::cad
