#include "transport_layout.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QWidget>
#include <QWidgetItem>
#include <cmath>

namespace kullerfeld::qt {

namespace {

constexpr qsizetype Parts = static_cast<qsizetype>(player::BarItem::Count);
constexpr qsizetype CheckPart = static_cast<qsizetype>(player::BarItem::Check);

}  // namespace

TransportLayout::TransportLayout(QWidget* parent, QWidget* play, QWidget* position, QWidget* time, QWidget* speed,
                                 QLabel* check, QWidget* takeOver, QWidget* exportButton)
    : QLayout(parent) {
    // The bar's margins are the bar layout's own.
    setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {play, position, time, speed, static_cast<QWidget*>(check), takeOver}) addWidget(w);
    // An empty place where there is no button: measured 0 wide, not shown.
    if (exportButton) {
        addWidget(exportButton);
    } else {
        items_.append(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    }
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

player::BarMeasures TransportLayout::measures(int width) const {
    player::BarMeasures m;
    for (qsizetype i = 0; i < items_.size() && i < Parts; ++i) {
        const QLayoutItem* item = items_[i];
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        m.sizes[static_cast<std::size_t>(i)] = {hint.width(), hint.height()};
    }
    // The closing check's natural size is its text on one line (a label
    // that wraps hints at a width of its own choosing); narrower, it wraps.
    if (items_.size() > CheckPart && !items_[CheckPart]->isEmpty()) {
        if (const auto* check = qobject_cast<const QLabel*>(items_[CheckPart]->widget())) {
            const QMargins margins = check->contentsMargins();
            // In whole pixels, rounded up: a line a fraction of a pixel
            // narrower than its text wraps its last word.
            const auto text = static_cast<int>(std::ceil(QFontMetricsF(check->font()).horizontalAdvance(check->text())));
            const int oneLine = text + margins.left() + margins.right() + 2 * check->margin();
            m.sizes[static_cast<std::size_t>(player::BarItem::Check)] = {oneLine, check->heightForWidth(oneLine)};
            // Wrapped to the bar's room where its one line is wider.
            if (const int room = player::barRoom(width, 1); oneLine > room) m.checkWrapped = check->heightForWidth(room);
        }
    }
    m.scale = 1;  // Qt's logical pixels are the bar layout's
    return m;
}

player::BarLayout TransportLayout::layOut(int width) const { return player::layOutBar(measures(width), width); }

QSize TransportLayout::sizeHint() const {
    return {player::PlayerLeastWidth, heightForWidth(player::PlayerLeastWidth)};
}

QSize TransportLayout::minimumSize() const { return sizeHint(); }

int TransportLayout::heightForWidth(int width) const { return layOut(width).height; }

void TransportLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const player::BarLayout placed = layOut(rect.width());
    for (qsizetype i = 0; i < items_.size() && i < Parts; ++i) {
        if (items_[i]->isEmpty()) continue;
        const player::BarPlace& p = placed.places[static_cast<std::size_t>(i)];
        items_[i]->setGeometry(QRect(rect.x() + p.x, rect.y() + p.y, p.width, p.height));
    }
}

}  // namespace kullerfeld::qt
