#pragma once

#include "support/logger/log_items.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace gs {

// The developer's log viewer: this session's history and, with file logging on, the earlier
// sessions' lines, newest first, with filter chips, a search, copy, share and export.
class ScreenLogs : public QWidget {
 public:
  static constexpr int kCollapsedChars = 200;
  static constexpr int kExpandedChars = 2000;
  static constexpr int kCollapsedLines = 6;

  explicit ScreenLogs(QStringList chips, QWidget* parent = nullptr);

  const std::vector<LogItem>& items() const { return items_; }
  const std::vector<const LogItem*>& displayedItems() const { return displayed_; }
  const LogFilters& filters() const { return filters_; }
  QLineEdit* searchField() const { return search_; }

  void tapChip(const QString& chip);
  void longPressChip(const QString& chip);
  void toggleExpanded(const LogItem* item);
  void copy(const LogItem& item);
  void share(const LogItem& item);
  // The raw text of every item, each followed by a line feed.
  QString exportText() const;
  // Asks where to save, then writes the export there.
  void exportLogs();
  bool saveExport(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillHistory();
  void addFileLinesAndEnd();
  void updateDisplayed();
  void rebuildChips();
  void rebuildList();
  QWidget* buildTopRow();
  QWidget* buildItem(const LogItem& item);
  QWidget* buildRequestDetails(const LogItem& item);
  QWidget* buildItemButtons(const LogItem& item);
  void back();

  QStringList chips_;
  std::vector<LogItem> items_;
  std::vector<const LogItem*> displayed_;
  LogFilters filters_;
  QWidget* chipRow_ = nullptr;
  QLineEdit* search_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* listColumn_ = nullptr;
};

}  // namespace gs
