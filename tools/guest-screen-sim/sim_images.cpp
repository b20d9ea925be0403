/*
 * Draws PNG pictures on request instead of keeping files. The route takes the kind and the name
 * from the path; the kind decides size and motif, the name decides colour and label. Nothing is
 * cached, and since the colour depends on the name alone, a repeated request gets the same colour.
 */
#include "sim_images.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace gs::sim {

namespace {

// An unknown kind falls through to the avatar's size and is not refused.
QSize sizeOf(const QString& kind) {
  if (kind == u"slide") return {1920, 1080};
  if (kind == u"banner") return {1200, 800};
  if (kind == u"dish") return {600, 600};
  return {256, 256};
}

// A stable colour per picture name, so every run looks the same.
QColor colourOf(const QString& name) {
  const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
  // Scales the first hash byte to a hue from 0 to 359: 128 * 359 / 255 is 180. The cast matters
  // because char may be signed, and a negative hue would not be a valid colour.
  return QColor::fromHsv(static_cast<unsigned char>(hash[0]) * 359 / 255, 150, 210);
}

void paintBackdrop(QPainter& painter, const QRect& area, const QColor& colour) {
  QLinearGradient gradient(area.topLeft(), area.bottomRight());
  gradient.setColorAt(0, colour.lighter(130));
  gradient.setColorAt(1, colour.darker(160));
  painter.fillRect(area, gradient);
}

void paintDish(QPainter& painter, const QRect& area, const QColor& colour) {
  // A plate on a plain background: the dish-colour rule reads a bottom corner pixel.
  painter.fillRect(area, colour.lighter(170));
  painter.setBrush(Qt::white);
  painter.setPen(QPen(colour.darker(130), area.width() / 60.0));
  // An eighth off each side leaves a 450-pixel plate in a 600-pixel picture; the quarter below
  // leaves 300 pixels for the food.
  painter.drawEllipse(area.adjusted(area.width() / 8, area.height() / 8, -area.width() / 8,
                                    -area.height() / 8));
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(area.adjusted(area.width() / 4, area.height() / 4, -area.width() / 4,
                                    -area.height() / 4));
}

void paintLabel(QPainter& painter, const QRect& area, const QString& text) {
  QFont font = painter.font();
  // Scales with the picture: 108 pixels on a slide, 80 on a banner.
  font.setPixelSize(area.height() / 10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

QByteArray picture(const QString& kind, const QString& name) {
  QImage image(sizeOf(kind), QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = colourOf(name);
  if (kind == u"dish") {
    paintDish(painter, image.rect(), colour);
  } else {
    paintBackdrop(painter, image.rect(), colour);
    if (kind != u"avatar") paintLabel(painter, image.rect(), name);
  }
  // Finishes painting before the image is encoded below.
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

}  // namespace

SimImages::SimImages() {
  http_.route("GET", QStringLiteral("/images/*/*"), [](const test::RecordedRequest& request) {
    // Without empty parts, "/images/dish/soup.png" splits into "images", "dish" and "soup.png",
    // hence the indexes 1 and 2. value gives an empty string for a missing part instead of
    // failing.
    const QStringList parts = request.path.split(u'/', Qt::SkipEmptyParts);
    const QString kind = parts.value(1);
    QString name = QUrl::fromPercentEncoding(parts.value(2).toUtf8());
    // Chopping 0 characters leaves a name without the suffix as it is.
    name.chop(name.endsWith(u".png") ? 4 : 0);
    return test::FakeResponse{200, picture(kind, name), "image/png"};
  });
}

}  // namespace gs::sim
