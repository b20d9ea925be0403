/*
 * Turns typed text items into styled runs and the runs into input for a QTextLayout. buildSpans
 * settles text, colour and tappability for each item, and layoutText then joins the runs and works
 * out their ranges.
 */
#include "core/translate/tools_rich_text.h"

#include "core/services/style_switch.h"

#include <QRegularExpression>
#include <QTextCharFormat>

#include <algorithm>

namespace gs::ToolsRichText {

namespace {

QColor generalColour() {
  return configSwitch([](const DesignConfigBasic& b) { return b.colorGeneralFF1E1E(); },
                      [](const DesignConfigClassic& c) { return c.colorGeneralD1B155(); },
                      [](const DesignConfigModern& m) { return m.colorGeneralFF6060(); });
}

bool isOneOf(TextItemType type, std::initializer_list<TextItemType> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

QList<RichTextRun> buildSpans(const QList<TextItem>& items, const TextStyle& baseStyle,
                              bool upperCase) {
  const QColor baseColour = baseStyle.color.value_or(QColor(Qt::white));
  QList<RichTextRun> runs;
  for (const TextItem& item : items) {
    RichTextRun run{upperCase ? item.text.toUpper() : item.text, baseStyle, baseColour, item.type,
                    false};
    // Colour types match neither branch and keep the base colour for their letters.
    if (isOneOf(item.type, {TextItemType::promocode, TextItemType::accent})) {
      run.color = generalColour();
    } else if (isOneOf(item.type, {TextItemType::url, TextItemType::email})) {
      run.color = generalColour();
      run.tappable = true;
    }
    runs.append(run);
  }
  return runs;
}

LayoutText layoutText(const QList<RichTextRun>& runs) {
  LayoutText layout;
  for (const RichTextRun& run : runs) {
    QTextCharFormat format;
    format.setFont(run.style.toFont());
    format.setForeground(run.color);
    if (run.tappable) {
      format.setAnchor(true);
      format.setAnchorHref(run.text);
    }
    // The range starts at the length collected so far, so it must be added before the text grows:
    // runs "Hi " and "Bob" get start 0, length 3 and start 3, length 3. Lengths come from the
    // run's text because upper-casing can change them.
    layout.formats.append(
        {static_cast<int>(layout.text.size()), static_cast<int>(run.text.size()), format});
    layout.text += run.text;
  }
  return layout;
}

QString prepareDishName(const QString& text) {
  static const QRegularExpression grouped(QStringLiteral("(\\d+) (\\d+) ₽"));
  static const QRegularExpression single(QStringLiteral("(\\d+) ₽"));
  QString prepared = text;
  // The grouped form goes first. It looks for an ordinary space before the rouble sign, which the
  // second replacement would already have turned into a no-break space.
  prepared.replace(grouped, QStringLiteral("\\1\u00A0\\2\u00A0₽"));
  prepared.replace(single, QStringLiteral("\\1\u00A0₽"));
  return prepared;
}

}  // namespace gs::ToolsRichText
