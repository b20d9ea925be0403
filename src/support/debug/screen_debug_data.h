#pragma once

#include "support/debug/debug_payload.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace gs {

class DebugDataView;

// The developer viewer of a screen's debug payload: back arrow and owner, a search field and a
// share button, then the payload's items.
class ScreenDebugData : public QWidget {
 public:
  static inline const QString kShareFile = QStringLiteral("debug.txt");

  explicit ScreenDebugData(DebugPayload payload, QWidget* parent = nullptr);

  DebugDataView* view() const { return view_; }
  QLineEdit* searchField() const { return search_; }
  // Writes the filtered text to the share file and opens its folder.
  void share();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildTitleRow();
  QWidget* buildToolsRow();
  void back();

  DebugDataView* view_;
  QLineEdit* search_ = nullptr;
};

}  // namespace gs
