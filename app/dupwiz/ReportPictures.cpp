#include "ReportPictures.h"

#if VELMORA_WITH_QT
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "qt/IconPictures.h"
#endif

namespace velmora::dupwiz {
namespace {

#if VELMORA_WITH_QT
std::string DataUri(const QImage& picture) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return "";
  return "data:image/png;base64," + png.toBase64().toStdString();
}
#endif

}  // namespace

const std::string& ReportPictures::ForKey(std::string_view key) const {
  static const std::string none;
  if (key.empty()) return none;
  const auto it = byKey.find(key);
  return it == byKey.end() ? plainDocument : it->second;
}

ReportPictures DrawReportPictures([[maybe_unused]] const ImageList& list) {
  ReportPictures pictures;
#if VELMORA_WITH_QT
  // Drawn on images, not pixmaps: no application object and no display.
  for (const ImageEntry& entry : list.Images()) {
    pictures.byKey.emplace(entry.key, DataUri(qt::DrawImagePicture(entry, list.MaskColour())));
  }
  pictures.plainDocument = DataUri(qt::DrawPlainDocumentPicture(list.MaskColour()));
#endif
  return pictures;
}

}  // namespace velmora::dupwiz
