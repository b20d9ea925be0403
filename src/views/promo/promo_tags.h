#pragma once

#include <QStringList>
#include <QWidget>

namespace gs {

// The promotion's tags as chips, in the look of the active design.
class PromoTags : public QWidget {
 public:
  explicit PromoTags(QStringList tags, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintRow(QPainter& painter);
  void paintColumn(QPainter& painter);

  QStringList tags_;
};

}  // namespace gs
