/*
 * Builds a column with the link field and the overlay switch, both starting from what ToolsFigma
 * has stored. Edits go straight back to that tool: the link through a detached coroutine, the
 * switch through a store followed by an event.
 */
#include "support/figma/widget_debug_figma.h"

#include "support/app/uncaught_errors.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/event_figma_update.h"
#include "support/figma/tools_figma.h"
#include "support/registry/registry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace gs {

namespace {

// Takes the link by value, since the coroutine can outlive the signal whose text it was given.
QCoro::Task<> loadLink(QString link) {
  auto loading = locate<ToolsFigma>()->setFigmaUrl(std::move(link));
  co_await std::move(loading);
}

}  // namespace

WidgetDebugFigma::WidgetDebugFigma(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("WidgetDebugFigma"));
  auto figma = locate<ToolsFigma>();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QStringLiteral("Ссылка на макет Figma (весь экран с рамкой)"));
  caption->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
  // The stored link is set before textChanged is connected, so opening the screen starts no
  // download.
  auto* link = new QLineEdit(figma->getFigmaUrl());
  link->setObjectName(QStringLiteral("figmaUrl"));
  link->setInputMethodHints(Qt::ImhUrlCharactersOnly);
  link->setStyleSheet(
      QStringLiteral("color: white; background: #202020; border: 1px solid #707070; "
                     "padding: 6px; font-size: 16px;"));
  connect(link, &QLineEdit::textChanged, this,
          [](const QString& text) { runDetached(loadLink(text)); });
  auto* overlay = new QCheckBox(QStringLiteral("Накладывать макет"));
  overlay->setObjectName(QStringLiteral("figmaEnabled"));
  overlay->setChecked(figma->isFigmaEnabled());
  overlay->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
  connect(overlay, &QCheckBox::toggled, this, [](bool on) {
    // The bus delivers synchronously, so the switch is stored first; listeners that ask
    // isFigmaEnabled() then read the new value.
    locate<ToolsFigma>()->setFigmaEnabled(on);
    locate<ToolsEventBus>()->post(EventFigmaUpdate{});
  });
  column->addWidget(caption);
  column->addWidget(link);
  column->addWidget(overlay);
}

}  // namespace gs
