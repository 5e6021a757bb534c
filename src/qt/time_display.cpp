/*
 * Draws a line of text from cached pictures of its characters. setText compares the new text with
 * the old: if all characters keep their places, just the span that changed is repainted, else
 * layOut places them anew. Both ways of painting end in paintArea, which draws a missing picture
 * when it first needs it. The places in x_ must match text_ and the advances in cells_, so a
 * change of font, style, palette or size goes through forget, which rebuilds them together.
 */
#include "time_display.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include "paint_at_once.h"

namespace kullerfeld::qt {

namespace {

constexpr int Margin = 2;  // pixels kept free at either end

// Read as a label whose name is the time as screen readers hear it.
class TimeAccessible final : public QAccessibleWidget {
public:
    explicit TimeAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const TimeDisplay*>(widget())->spoken();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleTime(const QString& className, QObject* object) {
    // Null for other classes lets Qt go on to its other factories.
    if (className == QLatin1String(TimeDisplay::staticMetaObject.className()) && object && object->isWidgetType()) {
        return new TimeAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

TimeDisplay::TimeDisplay(const QString& widest, QWidget* parent) : QWidget(parent), widest_(widest) {
    static const bool readable = [] {
        QAccessible::installFactory(accessibleTime);
        return true;
    }();
    (void)readable;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Every pixel is its own: the window need not paint under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    layOut();
}

QSize TimeDisplay::sizeHint() const {
    const QFontMetricsF metrics(font());
    int width = 0;
    // Summed from rounded advances, as layOut places them, not measured as one string: five
    // characters of 7.4 pixels take 35, not 37, plus the two margins.
    for (const QChar c : widest_) width += qRound(metrics.horizontalAdvance(c));
    return {width + 2 * Margin, static_cast<int>(std::ceil(metrics.height()))};
}

TimeDisplay::Cell& TimeDisplay::cell(QChar c) {
    Cell& found = cells_[c.unicode()];
    // Zero marks a character not measured yet. The reference returned holds until the next new
    // character, whose insertion may move the table's entries.
    if (found.advance == 0) found.advance = qRound(QFontMetricsF(font()).horizontalAdvance(c));
    return found;
}

void TimeDisplay::layOut() {
    x_.resize(text_.size() + 1);
    // One entry more than there are characters, filled from the right: at width 100, two
    // characters of 7 pixels give 98, then 91 and 84. With empty text the 98 alone remains.
    x_[text_.size()] = width() - Margin;
    for (qsizetype i = text_.size(); i-- > 0;) x_[i] = x_[i + 1] - cell(text_[i]).advance;
}

void TimeDisplay::forget() {
    cells_.clear();
    layOut();
    update();
}

void TimeDisplay::setText(const QString& text, PaintAtOnce* atOnce) {
    if (text == text_) return;
    bool samePlaces = text.size() == text_.size();
    // From 0:01.234 to 0:01.250 the characters 6 and 7 differ, so the span runs from x_[6] to
    // x_[8]. Equal texts have returned already, so with places kept at least one character differs
    // and `last` is set.
    qsizetype first = text.size(), last = -1;
    for (qsizetype i = 0; samePlaces && i < text.size(); ++i) {
        if (text[i] == text_[i]) continue;
        samePlaces = cell(text[i]).advance == cell(text_[i]).advance;
        first = std::min(first, i);
        last = i;
    }
    // Set before painting, because paintArea reads text_.
    text_ = text;
    if (samePlaces) {
        // While playing, every frame: painted at once with the frame's
        // view where the frame asks for it.
        const QRect changed(x_[first], 0, x_[last + 1] - x_[first], height());
        if (atOnce) {
            atOnce->paint(*this, changed,
                          [this](QPainter& painter, const QRegion& area) { paintArea(painter, area.boundingRect()); });
        } else {
            update(changed);
        }
    } else {
        layOut();
        update();
    }
}

void TimeDisplay::setSpoken(const QString& spoken) {
    if (spoken == spoken_) return;
    // Stored before the event goes out: a screen reader that asks in answer gets the new text
    // through TimeAccessible.
    spoken_ = spoken;
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void TimeDisplay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintArea(painter, event->rect());
}

void TimeDisplay::paintArea(QPainter& painter, const QRect& area) {
    const double ratio = devicePixelRatioF();
    if (ratio != cellsRatio_) {
        // The advances are in logical pixels and stay, so x_ still holds; just the pictures are
        // redrawn.
        for (Cell& c : cells_) c.picture = {};
        cellsRatio_ = ratio;
    }
    const QColor background = palette().color(QPalette::Window);
    // The strips left and right of the characters; the pictures cover what lies between, so no
    // pixel is left unpainted.
    painter.fillRect(QRect(0, 0, x_[0], height()) & area, background);
    painter.fillRect(QRect(x_[text_.size()], 0, width(), height()) & area, background);
    const QFontMetricsF metrics(font());
    for (qsizetype i = 0; i < text_.size(); ++i) {
        // A cell ends before x_[i + 1], while right() is still inside the area. For an area of 91
        // to 97, the cells 84 to 91 and from 98 on are both skipped.
        if (x_[i + 1] <= area.left() || x_[i] > area.right()) continue;
        Cell& c = cell(text_[i]);
        if (c.picture.isNull()) {
            // Sized in device pixels: 7 by 16 at ratio 2 makes 14 by 32. With the ratio set on the
            // picture, the drawing below stays in logical pixels.
            c.picture = QPixmap(QSizeF(QSizeF(c.advance, height()) * ratio).toSize());
            c.picture.setDevicePixelRatio(ratio);
            c.picture.fill(background);
            QPainter glyph(&c.picture);
            glyph.setFont(font());
            glyph.setPen(palette().color(QPalette::WindowText));
            glyph.drawText(QPointF(0, (height() - metrics.height()) / 2 + metrics.ascent()), QString(text_[i]));
        }
        painter.drawPixmap(x_[i], 0, c.picture);
    }
}

void TimeDisplay::changeEvent(QEvent* event) {
    const QEvent::Type t = event->type();
    if (t == QEvent::FontChange || t == QEvent::StyleChange || t == QEvent::PaletteChange) {
        // Colours do not alter the size hint, but they are baked into the pictures, so a palette
        // change still has to forget them.
        if (t != QEvent::PaletteChange) updateGeometry();
        forget();
    }
    QWidget::changeEvent(event);
}

void TimeDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Both the right edge the text hangs from and the height of the pictures depend on the size.
    forget();
}

}  // namespace kullerfeld::qt
