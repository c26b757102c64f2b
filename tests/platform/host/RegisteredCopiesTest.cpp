#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "HostInstallation.h"
#include "cad/DocumentFile.h"
#include "files/FileServices.h"
#include "install/SampleProduct.h"
#include "install/StructureTree.h"
#include "install/VerifyInstallation.h"
#include "text/UpperCaseKey.h"

namespace velmora::test {
namespace {

using host::PdmHost;
using ::testing::IsEmpty;

// One document of the sample as the database registers it, and its copy.
struct Document {
  std::string kind, path, configuration;
  std::string copy;    // the path of its copy: "_B" before the extension
  std::string copyId;  // the copy's ID: its file name without the extension
};

// The sample duplicated by hand as the wizard does it, through the
// application's automation object: every file copied, the copies pointed at
// each other, then each one opened and saved while the host registers.
class RegisteredCopies : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Postgres && !FindPostgresTestServer()) {
      ReportNoPostgresServer();
      return;
    }
    installation.emplace(GetParam(), install::SampleManifestJson(), "1000");
    cad = installation->Platform().Connector().Attach();
    for (const std::string& row :
         installation->Rows("SELECT T, FILE_DIRECTORY, FILE_NAME, CONFIGURATION FROM DOCUMENTS WHERE T <> '0' "
                            "ORDER BY UNIQUE_ID")) {
      std::vector<std::string> v;
      std::stringstream fields(row + "|");
      for (std::string field; std::getline(fields, field, '|');) v.push_back(field);
      const std::string& directory = v[1];
      const std::string& file = v[2];
      const std::string stem = file.substr(0, file.rfind('.')) + "_B";
      documents.push_back({v[0], directory + file, v[3], directory + stem + file.substr(file.rfind('.')), stem});
    }
  }

  // The bytes of every source file, to show that none changed.
  std::vector<std::string> SourceBytes() const {
    std::vector<std::string> bytes;
    for (const Document& document : documents) {
      std::ifstream in(installation->HostPath(document.path), std::ios::binary);
      bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
  }

  void CopyAndPointAtEachOther() {
    FileServices& files = installation->Platform().Files();
    std::map<std::string, std::string> copyOf;  // folded source path -> copy
    for (const Document& document : documents) {
      files.CopyNewFile(document.path, document.copy, {});
      files.SetAttributes(document.copy, files.GetAttributes(document.copy) & ~FileAttribute::ReadOnly);
      copyOf[UpperCaseKey(document.path)] = document.copy;
    }
    for (const Document& document : documents) {
      for (const cad::Reference& reference : cad::ReadReferences(installation->HostPath(document.copy))) {
        const auto copy = copyOf.find(UpperCaseKey(reference.path));
        if (copy == copyOf.end()) continue;
        ASSERT_TRUE(cad->ReplaceReferencedDocument(document.copy, reference.path, copy->second)) << cad->LastFailure();
      }
    }
  }

  // Parts, then assemblies from the last to the first, then drawings: every
  // copy's components are registered before it.
  std::vector<const Document*> RegistrationOrder() const {
    std::vector<const Document*> order;
    for (const char* kind : {"P", "A", "D"}) {
      std::vector<const Document*> ofKind;
      for (const Document& document : documents)
        if (document.kind == kind) ofKind.push_back(&document);
      if (std::string(kind) == "A") std::reverse(ofKind.begin(), ofKind.end());
      order.insert(order.end(), ofKind.begin(), ofKind.end());
    }
    return order;
  }

  // Opens, saves and closes the copy with its script file; "" or the reason.
  std::string Register(const Document& document) {
    const CadDocumentType type = document.kind == "P"   ? CadDocumentType::Part
                                 : document.kind == "A" ? CadDocumentType::Assembly
                                                        : CadDocumentType::Drawing;
    installation->WriteTempFile(hostprotocol::kScriptFile, "@CURRENT_PROJECT=PUMP STATION\r\nID=" + document.copyId +
                                                               "\r\nCONFIGURATION=" + document.configuration + "\r\n");
    if (!cad->OpenDoc(document.copy, type)) return cad->LastFailure();
    CadDocument* opened = cad->ActivateDoc(document.copy);
    if (opened == nullptr) return cad->LastFailure();
    const bool saved = opened->Save2(true);
    cad->CloseDoc(document.copy);
    return saved ? "" : cad->LastFailure();
  }

  std::string Tree(const std::string& uid) {
    auto connection = OpenConnection(installation->Platform().SqlDatabase(), installation->Platform().Connection());
    std::ostringstream out;
    install::PrintStructureTree(*connection, std::stoi(uid), out);
    return out.str();
  }

  std::optional<HostInstallation> installation;
  std::unique_ptr<CadApplication> cad;
  std::vector<Document> documents;
};

TEST_P(RegisteredCopies, ReferenceEachOtherAndVerify) {
  const std::vector<std::string> sources = SourceBytes();
  CopyAndPointAtEachOther();
  ASSERT_EQ(installation->Call("Option NO_INPUT_SAVE_MODE 1"), 1);
  for (const Document* document : RegistrationOrder()) EXPECT_EQ(Register(*document), "") << document->copy;
  ASSERT_EQ(installation->Call("Option NO_INPUT_SAVE_MODE 0"), 1);
  EXPECT_THAT(installation->Messages(), IsEmpty());

  // Every reference of every copy names a copy, never a source.
  for (const Document& document : documents)
    for (const cad::Reference& reference : cad::ReadReferences(installation->HostPath(document.copy)))
      EXPECT_NE(reference.path.find("_B."), std::string::npos) << document.copy << " -> " << reference.path;
  EXPECT_EQ(SourceBytes(), sources);

  auto connection = OpenConnection(installation->Platform().SqlDatabase(), installation->Platform().Connection());
  const install::VerifyReport report = install::VerifyInstallation(installation->Platform().Config(), *connection);
  EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(report.problems);

  const auto newUid = [&](const std::string& fileName) {
    return installation->Rows("SELECT UNIQUE_ID FROM DOCUMENTS WHERE FILE_NAME = '" + fileName + "'").at(0);
  };
  // The copies' structure is the source's with the new names; children come
  // in the order of their new unique IDs, which registration gave parts first.
  const std::string assembly =
      "PUMP-1000_B  PUMP-1000_B.SLDASM\n"
      "  BASE-1300_B  BASE-1300_B.SLDPRT\n"
      "  BOLT-M8-1400_B  BOLT-M8-1400_B.SLDPRT\n"
      "  BOLT-M8-1400_B  BOLT-M8-1400_B.SLDPRT\n"
      "  MOTOR-1200_B  MOTOR-1200_B.SLDASM\n"
      "    SHAFT-1210_B  SHAFT-1210_B.SLDPRT\n"
      "    HOUSING-1220_B  HOUSING-1220_B.SLDPRT\n"
      "    BOLT-M8-1400_B  BOLT-M8-1400_B.SLDPRT\n"
      "  IMPELLER-1100_B  IMPELLER-1100_B.SLDASM\n"
      "    BLADE-1110_B  BLADE-1110_B.SLDPRT\n"
      "    BLADE-1110_B  BLADE-1110_B.SLDPRT\n"
      "    BLADE-1110_B  BLADE-1110_B.SLDPRT\n"
      "    HUB-1120_B  HUB-1120_B.SLDPRT\n"
      "  IMPELLER-1100_B  IMPELLER-1100_B.SLDASM\n"
      "    BLADE-1110_B  BLADE-1110_B.SLDPRT\n"
      "    BLADE-1110_B  BLADE-1110_B.SLDPRT\n"
      "    BLADE-1110_B  BLADE-1110_B.SLDPRT\n"
      "    HUB-1120_B  HUB-1120_B.SLDPRT\n";
  EXPECT_EQ(Tree(newUid("PUMP-1000_B.SLDASM")), assembly);
  // The drawing carries its model's ID and shows the copied model.
  EXPECT_EQ(installation->Rows("SELECT T, FILE_NAME FROM DOCUMENTS WHERE ID = 'PUMP-1000_B' ORDER BY T"),
            (std::vector<std::string>{"A|PUMP-1000_B.SLDASM", "D|PUMP-1000_B.SLDDRW"}));
  std::string drawing = "PUMP-1000_B  PUMP-1000_B.SLDDRW\n";
  std::istringstream lines(assembly);
  for (std::string line; std::getline(lines, line);) drawing += "  " + line + "\n";
  EXPECT_EQ(Tree(newUid("PUMP-1000_B.SLDDRW")), drawing);
}

INSTANTIATE_TEST_SUITE_P(Backends, RegisteredCopies, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace velmora::test
