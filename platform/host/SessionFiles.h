#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/ForwardingFileServices.h"
#include "fs/CodePage.h"
#include "host/KeptFile.h"

namespace velmora::host {

// The file services of a CAD application session: the platform's own, except
// that the script file of the session's temporary folder is kept open from
// its first line on. The wizard writes it a line at a time (a document's
// project and fields before each save), and an open, two looks and a close
// for every line, and the file emptied for every document, cost more than
// the lines. Every line is in the file when its call returns, as before: the
// host may read it at any time. The wizard is the file's only writer. The
// script file is written in codePage, as the platform writes every text file.
// The host's two answer files are kept open for reading the same way from
// their first read on, so that reading an answer is a look and a read; one
// that was removed or replaced since is read and kept again by its name.
class SessionFiles : public ForwardingFileServices {
 public:
  SessionFiles(std::unique_ptr<FileServices> files, fs::CodePage codePage);
  ~SessionFiles() override;

  void WriteHostText(const HostPath& path, std::string_view text, TextMode mode) override;
  std::vector<std::string> ReadHostLines(const HostPath& path) const override;
  void VisitHostLines(const HostPath& path, const LineVisitor& line) const override;

 private:
  // Writes through the kept descriptor; false when there is none fit for it.
  bool WriteKept(std::string_view text, TextMode mode);
  void Keep(const HostPath& path);
  // The kept answer file of path, nullptr for any other file.
  KeptFile* AnswerFileOf(const HostPath& path) const;
  // The text of the kept answer file when it is still the one of its name:
  // in bytes_ or, where the code page changed it, text_. nullptr when it is
  // not (it is closed then).
  const std::string* ReadKept(KeptFile& answer, const HostPath& path) const;
  // The answer read as the platform reads any file, and kept from then on.
  std::vector<std::string> ReadAndKeep(KeptFile& answer, const HostPath& path) const;

  std::unique_ptr<FileServices> files_;
  HostPath scriptFile_;
  fs::CodePage codePage_;
  KeptFile open_;
  HostPath resultFile_;
  HostPath queryFile_;
  mutable KeptFile result_;  // kept for reading
  mutable KeptFile query_;
  // The last answer read, their room kept for the next.
  mutable std::string bytes_;
  mutable std::string text_;
};

}  // namespace velmora::host
