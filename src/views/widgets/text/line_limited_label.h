#pragma once

#include <QLabel>

namespace gs {

// A label that wraps its text at words and, past a number of lines, cuts the last line with an
// ellipsis, for the width it is given.
class LineLimitedLabel : public QLabel {
 public:
  LineLimitedLabel(QString text, int maxLines, QWidget* parent = nullptr);

  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }
  int maxLines() const { return maxLines_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The lines shown in `width`, joined by line breaks.
  QString shownFor(int width) const;
  void refresh();

  QString full_;
  int maxLines_;
};

}  // namespace gs
