#pragma once

#include "core/models/text_style.h"

#include <QColor>
#include <QLabel>

#include <optional>

namespace gs {

// The looks the service windows share.

void styleLabel(QLabel* label, const TextStyle& style, const QColor& color,
                std::optional<int> weight = std::nullopt);
// A centred label that wraps, named for tests and tools.
QLabel* wrappedLabel(const QString& text, const QString& objectName);

// A centred title that wraps and cuts its eighth line with an ellipsis, named for tests and
// tools.
QLabel* alertTitleLabel(const QString& text, const QString& objectName);
// The alert title: "name" in the style's title colour.
QColor alertTitleColor();
void styleAlertTitle(QLabel* title);
// An error said in a service window's panel, in a colour that reads on it: `error`, but on
// classic's light panel the dark `secondary` and on modern's panel (dark in both themes) its
// light theme's `secondary`.
QColor errorTextColor();
// The alert message: "medium" in the title colour.
void styleAlertMessage(QLabel* message);

}  // namespace gs
