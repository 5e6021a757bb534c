#include "transport_layout.h"

#include <QLabel>
#include <QStyle>
#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace kullerfeld::qt {

TransportLayout::TransportLayout(QWidget* parent, QWidget* play, QWidget* position, QWidget* time, QWidget* speed,
                                 QLabel* verdict)
    : QLayout(parent) {
    for (QWidget* w : {play, position, time, speed, static_cast<QWidget*>(verdict)}) addWidget(w);
}

TransportLayout::~TransportLayout() {
    while (!items_.isEmpty()) delete items_.takeLast();
}

void TransportLayout::addItem(QLayoutItem* item) {
    if (items_.size() < Parts) {
        items_.append(item);
    } else {
        delete item;  // no room for it: the bar has its parts
    }
}

QLayoutItem* TransportLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* TransportLayout::takeAt(int index) {
    // Its place stays, empty, so that the others keep their parts.
    if (index < 0 || index >= items_.size() || !items_[index]) return nullptr;
    QLayoutItem* taken = items_[index];
    items_[index] = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    return taken;
}

int TransportLayout::count() const { return static_cast<int>(items_.size()); }

int TransportLayout::gap(Qt::Orientation o) const {
    const int set = o == Qt::Horizontal ? spacing() : -1;
    if (set >= 0) return set;
    const QWidget* w = parentWidget();
    const QStyle* style = w ? w->style() : nullptr;
    return style ? std::max(style->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, o, nullptr, w), 0)
                 : 6;
}

QSize TransportLayout::margins() const {
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

namespace {

int hintWidth(const QLayoutItem* item) { return item->isEmpty() ? 0 : item->sizeHint().width(); }

// The verdict's text on one line, as wide as the label draws it.
int oneLineWidth(const QLayoutItem* item) {
    const auto* label = qobject_cast<const QLabel*>(item->widget());
    if (!label || item->isEmpty()) return hintWidth(item);
    const QMargins m = label->contentsMargins();
    return label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right() + 2 * label->margin();
}

}  // namespace

// The position is never narrower than its hint either: a shorter one could
// not be dragged to a time with any care.
int TransportLayout::oneRowWidth() const {
    if (items_.size() < Parts) return 0;
    return hintWidth(items_[Play]) + hintWidth(items_[Position]) + hintWidth(items_[Time]) +
           hintWidth(items_[Speed]) + oneLineWidth(items_[Verdict]) + 4 * gap(Qt::Horizontal);
}

int TransportLayout::twoRowsWidth() const {
    if (items_.size() < Parts) return 0;
    const int g = gap(Qt::Horizontal);
    const int first = hintWidth(items_[Play]) + g + hintWidth(items_[Position]) + g + hintWidth(items_[Time]);
    const QLayoutItem* verdict = items_[Verdict];
    const int widestWord = verdict->isEmpty() ? 0 : verdict->minimumSize().width();
    return std::max(first, hintWidth(items_[Speed]) + g + widestWord);
}

TransportLayout::Placed TransportLayout::place(const QRect& area) const {
    Placed out;
    if (items_.size() < Parts) return out;
    const int g = gap(Qt::Horizontal);
    const auto heightOf = [](const QLayoutItem* item, int width) {
        if (item->isEmpty()) return 0;
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    };
    const auto widthOf = [&](Part p) {
        return p == Verdict ? oneLineWidth(items_[p]) : hintWidth(items_[p]);
    };
    // Lays `parts` out left to right from `top`, each as wide as it needs
    // but `grow`, which takes the rest of the row, all centred on the row's
    // first line (a wrapped closing check goes on below it). Returns the
    // row's height.
    const auto row = [&](std::initializer_list<Part> parts, Part grow, int top) {
        int others = 0, line = 0;
        for (const Part p : parts) {
            others += (p == grow ? 0 : widthOf(p)) + g;
            line = std::max(line, heightOf(items_[p], widthOf(p)));
        }
        const int grown = std::max(area.width() - others + g, 0);
        int x = area.left(), height = 0;
        for (const Part p : parts) {
            const int width = p == grow ? grown : widthOf(p);
            const int h = heightOf(items_[p], width);
            out.rects[p] = QRect(x, top + std::max(line - h, 0) / 2, width, h);
            height = std::max(height, out.rects[p].bottom() + 1 - top);
            x += width + g;
        }
        return height;
    };
    if (area.width() >= oneRowWidth()) {
        out.height = row({Play, Position, Time, Speed, Verdict}, Position, area.top());
    } else {
        const int first = row({Play, Position, Time}, Position, area.top());
        const int second = area.top() + first + gap(Qt::Vertical);
        out.height = second - area.top() + row({Speed, Verdict}, Verdict, second);
    }
    return out;
}

QSize TransportLayout::sizeHint() const {
    const int width = oneRowWidth();
    return QSize(width, place(QRect(0, 0, width, 0)).height) + margins();
}

QSize TransportLayout::minimumSize() const {
    // As high as the two rows at their narrowest, the most the bar needs:
    // a window's minimum height does not follow its width.
    const int width = twoRowsWidth();
    return QSize(width, place(QRect(0, 0, width, 0)).height) + margins();
}

int TransportLayout::heightForWidth(int width) const {
    const QSize m = margins();
    return place(QRect(0, 0, std::max(width - m.width(), 0), 0)).height + m.height();
}

void TransportLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const Placed placed = place(contentsRect());
    for (std::size_t p = 0; p < placed.rects.size() && p < std::size_t(items_.size()); ++p) {
        if (!items_[qsizetype(p)]->isEmpty()) items_[qsizetype(p)]->setGeometry(placed.rects[p]);
    }
}

}  // namespace kullerfeld::qt
