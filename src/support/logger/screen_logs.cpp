/*
 * Shows log entries as a scrolling list that chips and a search narrow down. The constructor
 * builds the widgets, fills items_ from the in-memory history and queues a second step that
 * appends the earlier sessions' file lines. items_ owns the entries, while displayed_ and the tap
 * handlers hold pointers into it, so a change to items_ must be followed by updateDisplayed before
 * events run again. Chip taps and search edits change filters_ and take the same path; expanding
 * an entry rebuilds the list alone. Copy, share and export use the raw text.
 */
#include "support/logger/screen_logs.h"

#include "support/debug/debug_data_view.h"
#include "support/debug/debug_share.h"
#include "support/logger/limited_console_output.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/log.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/timers/clock.h"
#include "support/tools/layout_tools.h"
#include "support/tools/tap_gesture.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

const QColor kRequestBlue(0x42, 0xa5, 0xf5);
const QColor kRequestRed(0xef, 0x53, 0x50);
const QString kShareFile = QStringLiteral("log_entry.txt");

void showMessage(const QString& text, bool error = false) {
  // Without a registered flushbar the message is dropped, so copying and saving work all the same.
  if (!Registry::instance().isRegistered<ToolsFlushbar>()) return;
  auto bar = locate<ToolsFlushbar>();
  error ? bar->showError(text) : bar->showMessage(text);
}

QStringList historyLinesNewestFirst() {
  QStringList lines;
  if (!Registry::instance().isRegistered<LimitedConsoleOutput>()) return lines;
  const auto history = locate<LimitedConsoleOutput>()->getCash();
  // Events are walked from last to first, but the lines inside one event keep their order.
  for (auto event = history.rbegin(); event != history.rend(); ++event) lines << event->lines;
  return lines;
}

QStringList reversed(QStringList lines) {
  std::reverse(lines.begin(), lines.end());
  return lines;
}

// The text an item shows: cut to its length, and to its first lines unless expanded.
QString shownText(const LogItem& item) {
  const QString& full = item.kind == LogItem::Kind::request ? item.url : item.displayText;
  QString text =
      full.left(item.expanded ? ScreenLogs::kExpandedChars : ScreenLogs::kCollapsedChars);
  if (item.expanded) return text;
  const QStringList lines = text.split('\n');
  // Eight short lines become the first six plus an ellipsis; text cut by length alone gets no
  // ellipsis.
  if (lines.size() <= ScreenLogs::kCollapsedLines) return text;
  return lines.mid(0, ScreenLogs::kCollapsedLines).join('\n') + QStringLiteral("…");
}

QColor bodyColor(const LogItem& item) {
  if (item.kind == LogItem::Kind::request) return item.hasError() ? kRequestRed : kRequestBlue;
  // Alpha 153 of 255 draws earlier sessions' text at 60 percent opacity.
  return item.isOldSession ? QColor(255, 255, 255, 153) : QColor(Qt::white);
}

QLabel* richLabel(const QString& html, const QColor& color, const QString& name) {
  auto* label = new QLabel(html);
  label->setObjectName(name);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  // HexArgb keeps the alpha, giving #99ffffff for old entries; the default name format would drop
  // it.
  label->setStyleSheet(
      QStringLiteral("color: %1; font-size: 14px;").arg(color.name(QColor::HexArgb)));
  return label;
}

QString chipColor(LogFilters::Chip state) {
  switch (state) {
    case LogFilters::Chip::included:
      return QStringLiteral("#43a047");
    case LogFilters::Chip::excluded:
      return QStringLiteral("#e53935");
    case LogFilters::Chip::neutral:
      break;
  }
  return QStringLiteral("transparent");
}

QPushButton* textButton(const QString& text, const QString& name) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setStyleSheet(QStringLiteral(
      "color: white; background: #303030; border: 1px solid #808080; padding: 4px 10px;"));
  return button;
}

}  // namespace

ScreenLogs::ScreenLogs(QStringList chips, QWidget* parent)
    : QWidget(parent), chips_(std::move(chips)) {
  setObjectName(QStringLiteral("ScreenLogs"));
  auto* column = developerPageColumn(this);
  column->addWidget(buildTopRow());
  chipRow_ = new QWidget;
  new QHBoxLayout(chipRow_);
  chipRow_->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(chipRow_);
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("search"));
  search_->setPlaceholderText(QStringLiteral("Поиск"));
  search_->setStyleSheet(
      QStringLiteral("color: white; background: #202020; border: 1px solid #606060; padding: 6px; "
                     "font-size: 16px;"));
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    filters_.setSearch(text);
    updateDisplayed();
  });
  column->addWidget(search_);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  list_ = new QWidget;
  list_->setObjectName(QStringLiteral("logList"));
  listColumn_ = new QVBoxLayout(list_);
  listColumn_->setContentsMargins(0, 0, 0, 0);
  scroll->setWidget(list_);
  scroll->viewport()->setAutoFillBackground(false);
  // setWidget switches the widget's background filling on, so this has to come after it.
  list_->setAutoFillBackground(false);
  column->addWidget(scroll, 1);
  fillHistory();
  // The earlier sessions' lines come after the first frame, as reading the file may take a while.
  QMetaObject::invokeMethod(
      this, [this] { addFileLinesAndEnd(); }, Qt::QueuedConnection);
}

QWidget* ScreenLogs::buildTopRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* backButton = new QToolButton;
  backButton->setObjectName(QStringLiteral("back"));
  backButton->setText(QStringLiteral("←"));
  backButton->setAutoRaise(true);
  backButton->setStyleSheet(
      QStringLiteral("color: white; background: transparent; border: none; font-size: 24px;"));
  connect(backButton, &QToolButton::clicked, this, [this] { back(); });
  auto* exportButton = textButton(QStringLiteral("Экспорт"), QStringLiteral("export"));
  connect(exportButton, &QPushButton::clicked, this, [this] { exportLogs(); });
  layout->addWidget(backButton);
  layout->addStretch(1);
  layout->addWidget(exportButton);
  return row;
}

void ScreenLogs::fillHistory() {
  // The old items are freed here, so displayed_ is stale until the next line recomputes it.
  items_ = LogItems::fromLines(historyLinesNewestFirst(), false);
  updateDisplayed();
}

// Runs once, from the event loop; Qt drops the queued call if the page is destroyed first.
void ScreenLogs::addFileLinesAndEnd() {
  auto& registry = Registry::instance();
  FileSource* file =
      registry.isRegistered<LimitedFileOutput>() ? locate<LimitedFileOutput>()->source() : nullptr;
  // With file logging off, or with no source, the list is empty and the old-session title is left
  // out as well.
  const QStringList fileLines = file ? file->readLines() : QStringList();
  if (!fileLines.isEmpty()) {
    items_.push_back(
        LogItem::title(QStringLiteral("Old session logs\nLines count[%1]\nMax Cash Size[%2]")
                           .arg(fileLines.size())
                           .arg(FileSource::kRotateAbove)));
    // Reversed, the file's last line comes first, which continues the newest-first order of the
    // history.
    std::ranges::move(LogItems::fromLines(reversed(fileLines), true), std::back_inserter(items_));
  }
  // The count is taken before the push and covers entries, not text lines: 40 from the history,
  // one title and 20 old ones give 61.
  items_.push_back(LogItem::title(QStringLiteral("Logs End\nLines count[%1]\nMax Cash Size[%2]")
                                      .arg(items_.size())
                                      .arg(LimitedConsoleOutput::kLimit)));
  // The request filter is switched on here, so the first display of the history comes without it.
  filters_.include(QStringLiteral("request"));
  updateDisplayed();
}

// Must follow a change to items_ or filters_. displayed_ is computed first because rebuildList
// reads it.
void ScreenLogs::updateDisplayed() {
  displayed_ = filters_.displayed(items_);
  rebuildChips();
  rebuildList();
}

void ScreenLogs::tapChip(const QString& chip) {
  filters_.tap(chip);
  updateDisplayed();
}

void ScreenLogs::longPressChip(const QString& chip) {
  filters_.longPress(chip);
  updateDisplayed();
}

// Takes a pointer into items_, such as one from displayedItems(); a pointer to anything else gives
// a wrong index.
void ScreenLogs::toggleExpanded(const LogItem* item) {
  // Subtracting the start of the vector yields the index, 2 for the third item, and so a writable
  // entry from a const pointer.
  LogItem& own = items_[item - items_.data()];
  own.expanded = !own.expanded;
  rebuildList();
}

void ScreenLogs::rebuildChips() {
  QLayout* row = chipRow_->layout();
  clearLayout(row);
  // The handlers capture a QPointer, which turns null when the page is destroyed, so a late
  // gesture does nothing.
  const QPointer<ScreenLogs> self(this);
  for (const QString& chip : chips_) {
    // An empty chip is drawn as a pair of quotes, as a label without text would show nothing to
    // tap.
    auto* label = new QLabel(chip.isEmpty() ? QStringLiteral("\"\"") : chip);
    label->setObjectName(QStringLiteral("chip:") + chip);
    label->setStyleSheet(QStringLiteral("color: white; background: %1; border: 1px solid #9e9e9e; "
                                        "border-radius: 12px; padding: 4px 12px; font-size: 14px;")
                             .arg(chipColor(filters_.state(chip))));
    TapGesture::attach(
        label,
        [self, chip] {
          if (self) self->tapChip(chip);
        },
        [self, chip] {
          if (self) self->longPressChip(chip);
        });
    static_cast<QHBoxLayout*>(row)->addWidget(label);
  }
  // The cast holds because the constructor gave chipRow_ a QHBoxLayout; QLayout itself has no
  // addStretch.
  static_cast<QHBoxLayout*>(row)->addStretch(1);
}

void ScreenLogs::rebuildList() {
  clearLayout(listColumn_);
  for (const LogItem* item : displayed_) listColumn_->addWidget(buildItem(*item));
  listColumn_->addStretch(1);
}

QWidget* ScreenLogs::buildItem(const LogItem& item) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("logItem"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 4, 0, 4);
  if (item.expanded) column->addWidget(buildItemButtons(item));
  auto* row = new QHBoxLayout;
  row->addWidget(richLabel(item.dateText.toHtmlEscaped(), item.color(), QStringLiteral("time")), 0,
                 Qt::AlignTop);
  QString html = DebugDataView::marked(shownText(item), filters_.search());
  // Rich text shows a bare line feed as a space, so each one becomes a break tag.
  html.replace('\n', QStringLiteral("<br>"));
  row->addWidget(richLabel(html, bodyColor(item), QStringLiteral("body")), 1);
  column->addLayout(row);
  if (item.expanded && item.kind == LogItem::Kind::request) {
    column->addWidget(buildRequestDetails(item));
  }
  const QPointer<ScreenLogs> self(this);
  // The pointer outlives this call inside the handlers; it holds because a change to items_
  // rebuilds these widgets.
  const LogItem* at = &item;
  TapGesture::attach(
      box,
      [self, at] {
        if (self) self->toggleExpanded(at);
      },
      [self, at] {
        if (self) self->copy(*at);
      });
  return box;
}

QWidget* ScreenLogs::buildItemButtons(const LogItem& item) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* copyButton = textButton(QStringLiteral("Копировать"), QStringLiteral("copy"));
  auto* shareButton = textButton(QStringLiteral("Отправить"), QStringLiteral("share"));
  const LogItem* at = &item;
  connect(copyButton, &QPushButton::clicked, this, [this, at] { copy(*at); });
  connect(shareButton, &QPushButton::clicked, this, [this, at] { share(*at); });
  layout->addWidget(copyButton);
  layout->addWidget(shareButton);
  layout->addStretch(1);
  return row;
}

QWidget* ScreenLogs::buildRequestDetails(const LogItem& item) {
  DebugPayload details(QStringLiteral("Request"));
  details.put(QStringLiteral("Code"), item.code.toStdString());
  // Parsed JSON is preferred; when parsing gave none, the raw text goes in as one JSON string.
  details.put(QStringLiteral("Headers"), item.headersJson.value_or(item.headers.toStdString()));
  details.put(QStringLiteral("Body"), item.dataJson.value_or(item.data.toStdString()));
  auto* view = new DebugDataView(std::move(details));
  view->setObjectName(QStringLiteral("requestDetails"));
  // The name selector keeps the border off child widgets, which a rule without a selector would
  // also reach.
  view->setStyleSheet(QStringLiteral("#requestDetails { border: 1px solid #808080; }"));
  // A plain QWidget subclass needs this attribute for its style sheet's border to be drawn.
  view->setAttribute(Qt::WA_StyledBackground);
  return view;
}

void ScreenLogs::copy(const LogItem& item) {
  DebugShare::copyText(item.rawText);
  showMessage(QStringLiteral("Скопировано"));
}

void ScreenLogs::share(const LogItem& item) { DebugShare::shareText(kShareFile, item.rawText); }

QString ScreenLogs::exportText() const {
  QString text;
  // Walks items_ rather than displayed_, so chips and search don't narrow the export.
  for (const LogItem& item : items_) text += item.rawText + '\n';
  return text;
}

void ScreenLogs::exportLogs() {
  // Microseconds become milliseconds in the proposed name: 1714566896789123 gives
  // logs-1714566896789.txt.
  const QString proposed =
      QDir(Paths::documentsDir())
          .filePath(QStringLiteral("logs-%1.txt").arg(clock().epochMicros() / 1000));
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Please select an output file:"), proposed);
  // The dialog returns an empty path when cancelled, and then nothing is written.
  if (!path.isEmpty()) saveExport(path);
}

bool ScreenLogs::saveExport(const QString& path) {
  // QSaveFile writes to a temporary file and renames it on commit, so a failed export leaves an
  // existing file as it was.
  QSaveFile file(path);
  const QByteArray bytes = exportText().toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    logE(QStringLiteral("ScreenLogs export path[") + path + ']', file.errorString());
    showMessage(QStringLiteral("Не удалось сохранить ") + path, true);
    return false;
  }
  showMessage(QStringLiteral("Saved"));
  return true;
}

void ScreenLogs::back() {
  if (Registry::instance().isRegistered<ToolsNavigator>()) locate<ToolsNavigator>()->pop(this);
}

void ScreenLogs::keyPressEvent(QKeyEvent* event) {
  // Keys that popOnBackKey doesn't take go on to the default handling.
  if (!popOnBackKey(this, event)) QWidget::keyPressEvent(event);
}

}  // namespace gs
