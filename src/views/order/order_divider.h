#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace gs {

// A horizontal designed divider: the style's default colour and thickness unless given.
QWidget* orderDivider(QWidget* parent, std::optional<QColor> color = std::nullopt,
                      std::optional<double> thickness = std::nullopt);

}  // namespace gs
