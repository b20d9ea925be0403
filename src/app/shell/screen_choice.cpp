/*
 * Turns the text of a setting and a list of screen names into one index, and lists the attached
 * screens as text. The choice works on its arguments alone, so the caller must index the same list
 * the names came from. The tests run in a fixed order: empty text, the two keywords, a name, then
 * a number; what matches none of them ends in the shared default.
 */
#include "app/shell/screen_choice.h"

#include <QGuiApplication>
#include <QScreen>

namespace gs {

namespace {

// A lone primary screen gives -1; of three screens with primary 0 it is 1, the first in order, not
// the largest or nearest.
int firstSecondary(const QStringList& names, int primary) {
  for (int i = 0; i < names.size(); ++i) {
    if (i != primary) return i;
  }
  return -1;
}

// `why` goes in front of the outcome, so the log tells a plain default from a failed setting:
// "secondary" against "setting_not_found:secondary".
ScreenChoice defaultChoice(const QStringList& names, int primary, const QString& why) {
  const int secondary = firstSecondary(names, primary);
  if (secondary >= 0) return {secondary, why + QStringLiteral("secondary")};
  return {primary, why + QStringLiteral("only")};
}

}  // namespace

ScreenChoice chooseScreen(const QString& setting, const QStringList& names, int primary) {
  if (names.isEmpty()) return {-1, QStringLiteral("no_screen")};
  // The caller's indexOf gives -1 when the primary screen is not in the list; 0 is a valid index
  // here because the empty list has already returned.
  if (primary < 0 || primary >= names.size()) primary = 0;
  const QString wanted = setting.trimmed();
  if (wanted.isEmpty()) return defaultChoice(names, primary, QString());
  if (wanted == QLatin1String("primary")) return {primary, QStringLiteral("primary")};
  if (wanted == QLatin1String("secondary")) {
    return defaultChoice(names, primary, QStringLiteral("setting_secondary:"));
  }
  // Names come before numbers: a screen named "1" wins over the index 1. Of two screens with the
  // same name the first is taken.
  if (const int byName = static_cast<int>(names.indexOf(wanted)); byName >= 0) {
    return {byName, QStringLiteral("name")};
  }
  bool isIndex = false;
  const int index = wanted.toInt(&isIndex);
  // With two screens "1" is accepted, while "2" and "-1" parse but are out of range and fall to
  // the default below.
  if (isIndex && index >= 0 && index < names.size()) return {index, QStringLiteral("index")};
  return defaultChoice(names, primary, QStringLiteral("setting_not_found:"));
}

QStringList describeScreens() {
  QStringList lines;
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (qsizetype i = 0; i < screens.size(); ++i) {
    const QScreen* screen = screens.at(i);
    const QRect area = screen->geometry();
    lines << QStringLiteral("%1: \"%2\" %3x%4+%5+%6%7")
                 .arg(i)
                 .arg(screen->name())
                 .arg(area.width())
                 .arg(area.height())
                 .arg(area.x())
                 .arg(area.y())
                 .arg(screen == QGuiApplication::primaryScreen() ? QStringLiteral(" primary")
                                                                 : QString());
  }
  return lines;
}

}  // namespace gs
