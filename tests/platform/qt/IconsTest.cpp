/*
 * Draws the images of the image list through the Qt drawing code and judges the results by their
 * pixels. One test checks each image for colours it must and must not hold, for a see-through
 * background and for being unlike the others; one paints them side by side into a PNG; the last
 * asks an icon set for keys and compares what comes back with the plain document. Each test loads
 * its own ImageList, and the drawing calls take that list's mask colour.
 */
#include "qt/Icons.h"

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace velmora {
namespace {

constexpr QRgb kYellow = qRgb(236, 196, 36);
constexpr QRgb kGreen = qRgb(40, 168, 60);
constexpr QRgb kBlue = qRgb(84, 136, 228);
constexpr QRgb kRed = qRgb(216, 36, 36);
constexpr QRgb kSheet = qRgb(232, 232, 232);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Counts the fully opaque pixels of exactly this colour. Red, green and blue are put together
// again without alpha before the comparison, so a half transparent pixel of the right colour adds
// nothing, and neither does an edge pixel blended with its neighbour.
int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      count += qAlpha(pixel) == 255 && qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == colour;
    }
  }
  return count;
}

struct IconCase {
  const char* key;
  std::set<QRgb> shown;   // colours the picture must hold
  std::set<QRgb> absent;  // colours it must not
};

TEST(Icons, EachImageShowsWhatItsKeyStandsFor) {
  // The cases stand in the order of the image list, since entry i is checked against case i, key
  // included.
  const IconCase cases[] = {
      {"AB", {kBlue}, {kYellow, kGreen, kRed}},   {"GB", {kBlue, qRgb(255, 255, 255)}, {kYellow, kSheet}},
      {"A", {kYellow, kGreen}, {kBlue, kRed}},    {"PB", {kBlue}, {kYellow, kGreen}},
      {"P", {kYellow}, {kGreen, kBlue, kRed}},    {"D", {kSheet}, {kBlue, kYellow}},
      {"PP", {kBlack}, {kYellow, kBlue, kSheet}}, {"DS", {kSheet, kBlack, qRgb(255, 255, 255)}, {kBlue}},
      {"AR", {kRed, kGreen}, {kYellow, kBlue}},   {"DB", {kSheet, kBlue}, {kYellow}},
      {"PR", {kRed}, {kYellow, kGreen}},
  };
  const ImageList list("ImageList");
  // A fatal check, because the loop below runs to the list's size and uses the same index into
  // cases.
  ASSERT_EQ(list.Images().size(), std::size(cases));
  std::set<std::string> pictures;
  for (std::size_t i = 0; i < list.Images().size(); ++i) {
    const ImageEntry& entry = list.Images()[i];
    const IconCase& expected = cases[i];
    ASSERT_EQ(entry.key, expected.key);
    const QImage image = qt::DrawImage(entry, list.MaskColour()).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.size(), QSize(entry.width, entry.height)) << entry.key;
    for (QRgb colour : expected.shown)
      EXPECT_GT(Count(image, colour), 0) << entry.key << " lacks " << std::hex << colour;
    for (QRgb colour : expected.absent)
      EXPECT_EQ(Count(image, colour), 0) << entry.key << " holds " << std::hex << colour;
    // The mask colour is see-through: none of it is left, and the corners show
    // the background (but for the drawing on blue, which fills its square).
    EXPECT_EQ(Count(image, qRgb(192, 192, 192)), 0) << entry.key;
    if (entry.key != "DB") {
      EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << entry.key;
    }
    // The raw bytes serve as the picture's identity: a set keeps equal strings once, so two keys
    // with the same drawing leave it smaller than the list.
    pictures.insert(std::string(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
  }
  EXPECT_EQ(pictures.size(), list.Images().size()) << "two keys share a picture";
}

// A sheet of every picture, eight times enlarged on the window colour, for a
// person to look at.
TEST(Icons, SavesASheetOfThePictures) {
  const ImageList list("ImageList");
  constexpr int kScale = 8;
  // One column of 24 * 8 = 192 pixels for each image and one more for the plain document: eleven
  // images give 12 * 192 = 2304 by 160 pixels.
  QImage sheet(static_cast<int>(list.Images().size() + 1) * 24 * kScale, 20 * kScale, QImage::Format_ARGB32);
  sheet.fill(QColor(255, 255, 255));
  QPainter painter(&sheet);
  int x = 0;
  for (const ImageEntry& entry : list.Images()) {
    painter.drawPixmap(QRect(x, 0, entry.width * kScale, entry.height * kScale),
                       qt::DrawImage(entry, list.MaskColour()));
    x += 24 * kScale;
  }
  painter.drawPixmap(QRect(x, 0, 21 * kScale, 19 * kScale), qt::DrawPlainDocument(list.MaskColour()));
  painter.end();
  const std::filesystem::path artifacts = VELMORA_QT_ARTIFACT_DIR;
  std::filesystem::create_directories(artifacts);
  EXPECT_TRUE(sheet.save(QString::fromStdString((artifacts / "icons.png").string())));
}

TEST(Icons, KeysWithoutAnImageShowThePlainDocument) {
  const ImageList list("ImageList");
  const qt::IconSet icons(list);
  const QImage plain = qt::DrawPlainDocument(list.MaskColour()).toImage();
  for (const char* key : {"G", "GR", "DR", "XY"}) {
    EXPECT_EQ(icons.ForKey(key).pixmap(21, 19).toImage(), plain) << key;
  }
  // Guards against a set that answers the plain document for every key, which would pass the loop
  // above.
  EXPECT_NE(icons.ForKey("GB").pixmap(21, 19).toImage(), plain);
  EXPECT_TRUE(icons.ForKey("").isNull());
  // Keys compare exactly, as the image list does.
  EXPECT_EQ(icons.ForKey("ab").pixmap(21, 19).toImage(), plain);
}

}  // namespace
}  // namespace velmora
