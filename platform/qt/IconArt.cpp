#include "qt/IconArt.h"

#include <QPainterPath>
#include <QPolygon>

namespace velmora::qt {

namespace {

void Box(QPainter& p, const QRect& r, const QColor& fill, const QColor& edge) {
  p.fillRect(r, fill);
  p.setPen(edge);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

void PaintBracket(QPainter& p, int x, const Tones& t, bool holes) {
  // An angle bracket seen from the front left: an upright plate and a foot
  // plate whose top face recedes to the right.
  p.setPen(t.edge);
  p.setBrush(t.light);
  p.drawPolygon(QPolygon({QPoint(x + 7, 11), QPoint(x + 19, 11), QPoint(x + 17, 13), QPoint(x + 7, 13)}));
  Box(p, QRect(x + 2, 13, 16, 4), t.face, t.edge);
  Box(p, QRect(x + 2, 2, 6, 12), t.face, t.edge);
  p.setPen(t.light);
  p.drawLine(x + 3, 3, x + 3, 12);
  p.drawLine(x + 3, 14, x + 16, 14);
  if (!holes) return;
  p.setPen(Qt::NoPen);
  p.setBrush(t.edge);
  for (const QRect& hole :
       {QRect(x + 4, 4, 2, 2), QRect(x + 4, 8, 2, 2), QRect(x + 10, 14, 2, 2), QRect(x + 14, 14, 2, 2)}) {
    p.drawRect(hole);
  }
  p.setBrush(Qt::NoBrush);
}

void PaintBlock(QPainter& p, int x, const Tones& t) {
  // A cube standing on the foot plate: front, top and right faces.
  p.setPen(t.edge);
  p.setBrush(t.light);
  p.drawPolygon(QPolygon({QPoint(x + 9, 5), QPoint(x + 12, 2), QPoint(x + 19, 2), QPoint(x + 16, 5)}));
  p.setBrush(t.edge);
  p.drawPolygon(QPolygon({QPoint(x + 16, 5), QPoint(x + 19, 2), QPoint(x + 19, 9), QPoint(x + 16, 12)}));
  p.setBrush(Qt::NoBrush);
  Box(p, QRect(x + 9, 5, 8, 8), t.face, t.edge);
}

void PaintDrawingSheet(QPainter& p, int x) {
  const QColor ink(64, 64, 64);
  Box(p, QRect(x + 3, 1, 15, 17), QColor(232, 232, 232), QColor(96, 96, 96));
  p.setPen(ink);
  // Three views: front, side (a round part) and top.
  p.drawRect(x + 5, 3, 4, 4);
  p.drawEllipse(x + 11, 3, 4, 4);
  p.drawRect(x + 5, 9, 4, 3);
  // The title block in the lower right corner.
  p.fillRect(QRect(x + 10, 13, 7, 4), QColor(255, 255, 255));
  p.drawRect(x + 10, 13, 6, 3);
  p.drawLine(x + 10, 15, x + 16, 15);
  p.drawLine(x + 13, 13, x + 13, 15);
}

void PaintTextSheet(QPainter& p, int x, const QColor& lines) {
  const QColor edge(80, 80, 80);
  p.setPen(edge);
  p.setBrush(QColor(255, 255, 255));
  p.drawPolygon(
      QPolygon({QPoint(x + 4, 1), QPoint(x + 13, 1), QPoint(x + 17, 5), QPoint(x + 17, 17), QPoint(x + 4, 17)}));
  p.setBrush(QColor(224, 224, 224));
  p.drawPolygon(QPolygon({QPoint(x + 13, 1), QPoint(x + 13, 5), QPoint(x + 17, 5)}));
  p.setBrush(Qt::NoBrush);
  p.setPen(lines);
  for (int y : {7, 10, 13}) p.drawLine(x + 6, y, x + 15, y);
  p.drawLine(x + 6, 4, x + 11, 4);
}

void PaintLetterP(QPainter& p, int x) {
  QPainterPath letter;
  letter.setFillRule(Qt::OddEvenFill);
  letter.addRect(x + 3, 1, 5, 17);
  QPainterPath bowl;
  bowl.moveTo(x + 3, 1);
  bowl.lineTo(x + 12, 1);
  bowl.cubicTo(x + 18, 1, x + 18, 11, x + 12, 11);
  bowl.lineTo(x + 3, 11);
  bowl.closeSubpath();
  QPainterPath counter;
  counter.addRect(x + 8, 4, 4, 4);
  p.fillPath(letter.united(bowl).subtracted(counter), QColor(0, 0, 0));
}

void PaintShortcutArrow(QPainter& p) {
  Box(p, QRect(0, 10, 9, 9), QColor(255, 255, 255), QColor(0, 0, 0));
  p.setPen(QColor(0, 0, 0));
  p.setBrush(QColor(0, 0, 0));
  // A shaft bending up to the right, and its head.
  p.drawLine(2, 17, 2, 15);
  p.drawLine(3, 14, 5, 14);
  p.drawLine(3, 15, 4, 15);
  p.drawPolygon(QPolygon({QPoint(5, 12), QPoint(7, 14), QPoint(5, 16)}));
  p.setBrush(Qt::NoBrush);
}

}  // namespace velmora::qt
