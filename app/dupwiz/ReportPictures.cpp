#include "ReportPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "qt/IconPictures.h"

namespace velmora::dupwiz {
namespace {

// The image list's keys are letters alone, so they make class names as they are.
constexpr std::string_view kPlainClass = "k-plain";

void AppendRule(std::string& html, std::string_view name, const std::string& uri) {
  if (uri.empty()) return;
  html += '.';
  html += name;
  html += "{background-image:url(";
  html += uri;  // base64 text only
  html += ")}\n";
}

std::string DataUri(const QImage& picture) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return "";
  return "data:image/png;base64," + png.toBase64().toStdString();
}

}  // namespace

void AppendPictureRules(std::string& html, const ReportPictures& pictures) {
  for (const auto& [key, uri] : pictures.byKey) AppendRule(html, "k-" + key, uri);
  AppendRule(html, kPlainClass, pictures.plainDocument);
}

void AppendIcon(std::string& html, const ReportPictures& pictures, std::string_view key) {
  if (key.empty()) return;
  html += "<i class=\"k ";
  // A held key "AB" gives the class "k k-AB", an unknown one "k k-plain". Without Qt byKey is
  // empty, so each non-empty key ends up plain.
  if (pictures.byKey.find(key) != pictures.byKey.end()) {
    html += "k-";
    html += key;
  } else {
    html += kPlainClass;
  }
  html += "\"></i>";
}

ReportPictures DrawReportPictures(const ImageList& list) {
  ReportPictures pictures;
  // Drawn on images, not pixmaps: no application object and no display.
  for (const ImageEntry& entry : list.Images()) {
    pictures.byKey.emplace(entry.key, DataUri(qt::DrawImagePicture(entry, list.MaskColour())));
  }
  pictures.plainDocument = DataUri(qt::DrawPlainDocumentPicture(list.MaskColour()));
  return pictures;
}

}  // namespace velmora::dupwiz
