// dupwiz-vault: creates, generates, shows and checks local Velmora installations.
#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <limits>

#include "DatabaseOptions.h"
#include "DecimalNumber.h"
#include "host/RecoverDuplications.h"
#include "host/UndoRun.h"
#include "install/CreateInstallation.h"
#include "install/Generator.h"
#include "install/InstallationConfig.h"
#include "install/InstallationDatabase.h"
#include "install/SampleProduct.h"
#include "install/StructureTree.h"
#include "install/VerifyInstallation.h"
#include "journal/ProgressLine.h"
#include "journal/RunFolder.h"

namespace {

using namespace velmora::install;

constexpr int kProblemsFound = 1;
constexpr int kBadInput = 2;

int Init(const std::string& folder, bool sample, const std::string& manifestFile, const DatabaseTarget& target) {
  const Manifest manifest = sample ? SampleManifest() : LoadManifest(manifestFile);
  CreateInstallation(folder, manifest, target);
  std::cout << fmt::format("created the installation {} with {} documents\n", folder, manifest.documents.size());
  return 0;
}

int Generate(const std::string& folder, GeneratorOptions options, const std::string& levels) {
  if (!levels.empty()) options.levels = ParseLevels(levels);
  const Manifest manifest = GenerateManifest(options);
  CreateInstallation(folder, manifest);
  std::cout << fmt::format("generated the installation {} with {} documents and {} unrelated rows", folder,
                           manifest.documents.size(), options.unrelated);
  if (!levels.empty()) std::cout << fmt::format(" ({} occurrences)", CountOccurrences(manifest));
  std::cout << "\n";
  return 0;
}

int Tree(const std::string& folder, std::int32_t uid) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  InstallationDatabase database(config);
  PrintStructureTree(database.Connection(), uid, std::cout);
  return 0;
}

int Verify(const std::string& folder) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  InstallationDatabase database(config);
  const VerifyReport report = VerifyInstallation(config, database.Connection());
  for (const std::string& problem : report.problems) std::cout << problem << "\n";
  if (!report.Ok()) {
    std::cerr << fmt::format("dupwiz-vault: {} problems in {}\n", report.problems.size(), folder);
    return kProblemsFound;
  }
  std::cout << report.Summary() << "\n";
  return 0;
}

// Text of CR LF lines as the console writes it.
std::string ConsoleLines(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// Each recovered run's report, its lines as the console writes them, with
// its progress on standard error when that is a terminal; exit 1 when a run
// still holds work for the next start.
int Recover(const std::string& folder) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  const velmora::journal::RecoveryProgress progress =
      ::isatty(STDERR_FILENO) ? velmora::journal::ProgressLine(std::cerr) : velmora::journal::RecoveryProgress();
  const std::vector<velmora::journal::RecoveredRun> runs = velmora::host::RecoverDuplications(config, progress);
  bool complete = true;
  for (const velmora::journal::RecoveredRun& run : runs) {
    std::cout << ConsoleLines(run.text) << "\n";
    if (!run.details.empty()) std::cout << ConsoleLines(run.details) << "\n";
    complete = complete && run.complete;
  }
  if (runs.empty()) std::cout << fmt::format("no interrupted duplication in {}\n", folder);
  return complete ? 0 : kProblemsFound;
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

// One line a finished duplication, by number.
int Runs(const std::string& folder) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  const std::vector<velmora::journal::RunRecord> runs =
      velmora::journal::ReadRuns(velmora::journal::RunFolder(config.root));
  for (const velmora::journal::RunRecord& run : runs) {
    std::cout << fmt::format("{}  {}  {}  {} → {}  {}, {} registered", run.number, run.when, run.user, run.sourceTop,
                             run.newTop, Counted(run.Copies(), "copy", "copies"), run.Registered());
    if (!run.undone.empty()) std::cout << fmt::format("  undone {}", run.undone);
    std::cout << "\n";
  }
  if (runs.empty()) std::cout << fmt::format("no finished duplication in {}\n", folder);
  return 0;
}

// What stands in the way on standard output, a line each; exit 1 when the
// run was not undone whole.
int Undo(const std::string& folder, int number) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  const velmora::host::UndoOutcome outcome = velmora::host::UndoFinishedRun(config, number);
  if (!outcome.obstacles.empty()) {
    for (const velmora::host::UndoObstacle& obstacle : outcome.obstacles)
      std::cout << fmt::format("{}: {}\n", obstacle.path, obstacle.reason);
    std::cerr << fmt::format("dupwiz-vault: run {} is not undone: {} in the way; nothing was changed\n", number,
                             Counted(outcome.obstacles.size(), "thing is", "things are"));
    return kProblemsFound;
  }
  if (!outcome.report.empty()) std::cout << ConsoleLines(outcome.report) << "\n";
  std::cout << fmt::format("run {} {}: {} and {} removed, {} and {} deleted\n", number,
                           outcome.complete ? "undone" : "partly undone",
                           Counted(outcome.removedFiles, "file", "files"),
                           Counted(outcome.removedDirectories, "directory", "directories"),
                           Counted(outcome.rows, "document row", "document rows"),
                           Counted(outcome.links, "parent-child row", "parent-child rows"));
  if (outcome.complete) return 0;
  std::cerr << fmt::format("dupwiz-vault: run {} is not undone whole; its journal stays, and dupwiz-vault recover "
                           "(or the wizard's next start) completes it\n",
                           number);
  return kProblemsFound;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Creates and checks local installations of the Velmora PDM", "dupwiz-vault"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "dupwiz-vault " VELMORA_VERSION);

  std::string folder;
  std::string manifestFile;
  bool sample = false;
  CLI::App* init = app.add_subcommand("init", "Create an installation from the sample product or a manifest");
  init->add_option("DIR", folder, "The installation folder (new or empty)")->required();
  auto* sampleFlag = init->add_flag("--sample", sample, "Install the sample product");
  auto* manifestOption = init->add_option("--manifest", manifestFile, "Install the fixture manifest FILE (JSON)");
  sampleFlag->excludes(manifestOption);
  velmora::vault::DatabaseOptions database;
  database.AddTo(*init);

  GeneratorOptions generated;
  CLI::App* generate = app.add_subcommand("generate", "Create an installation with a synthetic product");
  generate->add_option("DIR", folder, "The installation folder (new or empty)")->required();
  const CLI::Validator decimal = velmora::vault::DecimalNumber();
  auto* documentsOption =
      generate->add_option("--documents", generated.documents, "Documents of the product, drawings included")
          ->transform(decimal);
  auto* depthOption = generate->add_option("--depth", generated.depth, "Levels below the top assembly")
                          ->transform(decimal)
                          ->capture_default_str();
  auto* fanoutOption = generate->add_option("--fanout", generated.fanout, "Components of each assembly")
                           ->transform(decimal)
                           ->capture_default_str();
  auto* drawingsOption = generate->add_option("--drawings", generated.drawings, "Share of assemblies and parts with a drawing")
      ->capture_default_str();
  std::string levels;
  auto* levelsOption = generate->add_option(
      "--levels", levels, "The product's shape instead of --documents: components per assembly, level by level (20x50x49)");
  levelsOption->excludes(documentsOption)->excludes(depthOption)->excludes(fanoutOption)->excludes(drawingsOption);
  generate->add_option("--reuse", generated.reuse, "With --levels: parents of each assembly below the first level")
      ->transform(decimal)
      ->capture_default_str()
      ->needs(levelsOption);
  generate->add_option("--drawings-per-assembly", generated.drawingsPerAssembly,
                       "With --levels: drawings of each assembly, the top included")
      ->transform(decimal)
      ->capture_default_str()
      ->needs(levelsOption);
  generate->add_option("--payload", generated.payload, "Payload bytes of each document file")
      ->transform(decimal)
      ->capture_default_str();
  generate->add_option("--unrelated", generated.unrelated, "Rows outside the product, without files")
      ->transform(decimal)
      ->capture_default_str();
  generate->add_option("--seed", generated.seed, "Seed of the choices")->transform(decimal)->capture_default_str();

  std::int32_t uid = 0;
  CLI::App* tree = app.add_subcommand("tree", "Show the structure of a document from the database");
  tree->add_option("DIR", folder, "The installation folder")->required();
  tree->add_option("UID", uid, "Unique ID of the top document")
      ->transform(decimal)
      ->required()
      ->check(CLI::Range(1, std::numeric_limits<std::int32_t>::max()));

  CLI::App* verify = app.add_subcommand("verify", "Check that files and database agree");
  verify->add_option("DIR", folder, "The installation folder")->required();

  CLI::App* recover =
      app.add_subcommand("recover", "Clean up after duplications that were interrupted (as the wizard's start does)");
  recover->add_option("DIR", folder, "The installation folder")->required();

  CLI::App* runs = app.add_subcommand("runs", "List the finished duplications, one line each");
  runs->add_option("DIR", folder, "The installation folder")->required();

  int runNumber = 0;
  CLI::App* undo = app.add_subcommand("undo", "Undo a finished duplication: its copies, their rows and links");
  undo->add_option("DIR", folder, "The installation folder")->required();
  undo->add_option("N", runNumber, "The run's number, as runs lists it")
      ->transform(decimal)
      ->required()
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));

  if (argc > 1 && argv[1][0] != '-' && app.get_subcommands([&](CLI::App* command) {
        return command->get_name() == argv[1];
      }).empty()) {
    std::cerr << fmt::format(
        "dupwiz-vault: unknown command \"{}\" (init, generate, tree, verify, recover, runs, undo)\n", argv[1]);
    return kBadInput;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& failure) {
    return app.exit(failure) == 0 ? 0 : kBadInput;
  }

  if (folder.empty()) {
    // An empty argument is no folder; the file system's own complaint would not say so.
    std::cerr << fmt::format("dupwiz-vault: {}: the installation folder DIR is empty\n",
                             app.get_subcommands().front()->get_name());
    return kBadInput;
  }
  if (init->parsed() && !sample && manifestFile.empty()) {
    std::cerr << "dupwiz-vault: init: give --sample or --manifest FILE\n";
    return kBadInput;
  }
  if (generate->parsed() && levels.empty() && documentsOption->count() == 0) {
    std::cerr << "dupwiz-vault: generate: give --documents N or --levels\n";
    return kBadInput;
  }
  try {
    if (init->parsed()) return Init(folder, sample, manifestFile, database.Target());
    if (generate->parsed()) return Generate(folder, generated, levels);
    if (tree->parsed()) return Tree(folder, uid);
    if (recover->parsed()) return Recover(folder);
    if (runs->parsed()) return Runs(folder);
    if (undo->parsed()) return Undo(folder, runNumber);
    return Verify(folder);
  } catch (const std::exception& failure) {
    std::cerr << "dupwiz-vault: " << failure.what() << "\n";
    return kBadInput;
  }
}
