/*
 * Builds the viewer page: a title row, a tools row and a scroll area around one DebugDataView,
 * which gives out the payload and the current search. Typing hands the text to that view, and
 * share() reads payload and search back from it, so the file follows the search last given to the
 * view. The back arrow leaves through the navigator, and key presses are offered to popOnBackKey()
 * first.
 */
#include "support/debug/screen_debug_data.h"

#include "support/debug/debug_data_view.h"
#include "support/debug/debug_share.h"
#include "support/registry/registry.h"
#include "support/tools/layout_tools.h"
#include "support/tools/tools_navigator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {

namespace {

// The button is made without a parent; it gets one when the caller adds it to a row's layout.
QToolButton* iconButton(const QString& symbol, const QString& name) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setText(symbol);
  button->setAutoRaise(true);
  QFont font = button->font();
  font.setPixelSize(24);
  button->setFont(font);
  button->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
  return button;
}

}  // namespace

// The view is created in the initializer list because buildTitleRow() reads the owner from it. The
// payload has been moved away by then and must not be read in the body.
ScreenDebugData::ScreenDebugData(DebugPayload payload, QWidget* parent)
    : QWidget(parent), view_(new DebugDataView(std::move(payload))) {
  setObjectName(QStringLiteral("ScreenDebugData"));
  auto* column = developerPageColumn(this);
  column->addWidget(buildTitleRow());
  column->addWidget(buildToolsRow());
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(view_);
  // QScrollArea::setWidget() turns on the widget's background filling, so the view's filling has
  // to be switched off after that call, not before it.
  scroll->viewport()->setAutoFillBackground(false);
  view_->setAutoFillBackground(false);
  column->addWidget(scroll, 1);
}

QWidget* ScreenDebugData::buildTitleRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* backButton = iconButton(QStringLiteral("←"), QStringLiteral("back"));
  connect(backButton, &QToolButton::clicked, this, [this] { back(); });
  auto* owner = new QLabel(view_->payload().owner());
  owner->setObjectName(QStringLiteral("owner"));
  QFont font = owner->font();
  font.setPixelSize(20);
  owner->setFont(font);
  owner->setStyleSheet(QStringLiteral("color: white;"));
  layout->addWidget(backButton);
  layout->addStretch(1);
  layout->addWidget(owner);
  return row;
}

QWidget* ScreenDebugData::buildToolsRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("search"));
  search_->setPlaceholderText(QStringLiteral("Поиск"));
  search_->setStyleSheet(
      QStringLiteral("color: white; background: #202020; border: 1px solid #606060; "
                     "padding: 6px; font-size: 16px;"));
  connect(search_, &QLineEdit::textChanged, this,
          [this](const QString& text) { view_->setSearch(text); });
  auto* shareButton = iconButton(QStringLiteral("⇧"), QStringLiteral("share"));
  connect(shareButton, &QToolButton::clicked, this, [this] { share(); });
  layout->addWidget(search_, 1);
  layout->addWidget(shareButton);
  return row;
}

void ScreenDebugData::share() {
  DebugShare::shareText(kShareFile, view_->payload().toFilteredText(view_->search()));
}

// Without a registered navigator the arrow does nothing.
void ScreenDebugData::back() {
  if (Registry::instance().isRegistered<ToolsNavigator>()) locate<ToolsNavigator>()->pop(this);
}

void ScreenDebugData::keyPressEvent(QKeyEvent* event) {
  if (!popOnBackKey(this, event)) QWidget::keyPressEvent(event);
}

}  // namespace gs
