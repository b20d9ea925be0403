#pragma once

#include "views/widgets/text/painted_text.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

namespace gs {

// The promotion's tags as chips, in the look of the active design.
class PromoTags : public QWidget, public PaintedTextSource {
 public:
  explicit PromoTags(QStringList tags, QWidget* parent = nullptr);

  QList<PaintedText> paintedTexts() const override;
  // The height of a row of chips (basic, classic) or of one tag (modern).
  static double rowHeight();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Chip {
    QRectF box;
    QRectF textBox;
    QString text;
    QColor fill;    // transparent for an outlined chip
    QColor border;  // transparent for a filled chip
    QColor textColor;
    Qt::Alignment alignment;
  };
  QList<Chip> chips(const QFont& font) const;
  QList<Chip> rowChips(const QFont& font) const;
  QList<Chip> columnChips(const QFont& font) const;
  QFont font() const;

  QStringList tags_;
};

}  // namespace gs
