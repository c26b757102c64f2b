/*
 * Turns the shape options into generator options, generates a manifest from them and creates the
 * installation from it. The constructor binds the options to fields and declares which of them may
 * go together, so the parser refuses those combinations before Run starts. Run then settles what
 * is left: that a shape was given at all, and the default that depends on which one.
 */
#include "GenerateCommand.h"

#include <fmt/core.h>

#include "DecimalNumber.h"
#include "VaultStatus.h"
#include "install/CreateInstallation.h"

namespace velmora::vault {

GenerateCommand::GenerateCommand(CLI::App& program)
    : VaultCommand(program, "generate", "Create an installation with a synthetic product",
                   "The installation folder (new or empty)") {
  CLI::App& generate = Options();
  // Each whole-number option gets a copy: 0200 becomes 200 before conversion, and 2x is refused.
  // --drawings goes without, as it is a share.
  const CLI::Validator decimal = DecimalNumber();
  documents_ = generate.add_option("--documents", generated_.documents, "Documents of the product, drawings included")
                   ->transform(decimal);
  auto* depthOption = generate.add_option("--depth", generated_.depth, "Levels below the top assembly")
                          ->transform(decimal)
                          ->capture_default_str();
  auto* fanoutOption = generate.add_option("--fanout", generated_.fanout, "Components of each assembly")
                           ->transform(decimal)
                           ->capture_default_str();
  auto* drawingsOption =
      generate.add_option("--drawings", generated_.drawings, "Share of assemblies and parts with a drawing")
          ->capture_default_str();
  auto* levelsOption = generate.add_option(
      "--levels", levels_,
      "The product's shape instead of --documents: components per assembly, level by level (20x50x49)");
  // An exclusion works in both directions, so declaring it on --levels alone is enough.
  levelsOption->excludes(documents_)->excludes(depthOption)->excludes(fanoutOption)->excludes(drawingsOption);
  generate.add_option("--reuse", generated_.reuse, "With --levels: parents of each assembly below the first level")
      ->transform(decimal)
      ->capture_default_str()
      ->needs(levelsOption);
  auto* familyOption =
      generate
          .add_option("--family", family_,
                      "The product's shape instead of --levels: reused (every sub-assembly under 5 parents) or "
                      "little-reuse (under one parent: about one document an occurrence), with a drawing of every "
                      "assembly")
          ->excludes(documents_)
          ->excludes(depthOption)
          ->excludes(fanoutOption)
          ->excludes(drawingsOption)
          ->excludes(levelsOption);
  auto* occurrencesOption =
      generate.add_option("--occurrences", occurrences_, "With --family: about how many occurrences the product has")
          ->transform(decimal);
  // Unlike an exclusion, a need works one way, so it is declared on both options for neither to be
  // accepted alone.
  familyOption->needs(occurrencesOption);
  occurrencesOption->needs(familyOption);
  drawingsPerAssembly_ = generate
                             .add_option("--drawings-per-assembly", generated_.drawingsPerAssembly,
                                         "With --levels or --family: drawings of each assembly, the top included "
                                         "(--levels: 0 unless given; --family: 1)")
                             ->transform(decimal);
  generate.add_option("--payload", generated_.payload, "Payload bytes of each document file")
      ->transform(decimal)
      ->capture_default_str();
  generate.add_option("--unrelated", generated_.unrelated, "Rows outside the product, without files")
      ->transform(decimal)
      ->capture_default_str();
  generate.add_option("--seed", generated_.seed, "Seed of the choices")->transform(decimal)->capture_default_str();
  database_.AddTo(generate);
}

int GenerateCommand::Run(const std::string& folder, std::ostream& out, std::ostream& err) {
  // --documents is tested by its count, as its field's value alone would not show whether the
  // option was given.
  if (levels_.empty() && family_.empty() && documents_->count() == 0) {
    err << "dupwiz-vault: generate: give --documents N, --levels or --family\n";
    return kBadInput;
  }
  // A copy, so that generated_ keeps the values as parsed.
  install::GeneratorOptions options = generated_;
  if (!levels_.empty()) options.levels = install::ParseLevels(levels_);
  if (!family_.empty()) {
    install::ShapeFamily(options, install::ParseFamily(family_), occurrences_);
    // The default of --family. Testing the count keeps an explicit --drawings-per-assembly 0 from
    // being turned into 1 here.
    if (drawingsPerAssembly_->count() == 0) options.drawingsPerAssembly = 1;
  }
  // The manifest is complete before the folder is first passed on, so options that make the
  // generator throw create no installation.
  const install::Manifest manifest = install::GenerateManifest(options);
  install::CreateInstallation(folder, manifest, database_.Target());
  out << fmt::format("generated the installation {} with {} documents and {} unrelated rows", folder,
                     manifest.documents.size(), options.unrelated);
  // Continues the line begun above, which is why that one has no line break.
  if (!options.levels.empty()) out << fmt::format(" ({} occurrences)", install::CountOccurrences(manifest));
  out << "\n";
  return 0;
}

}  // namespace velmora::vault
