#include "first_hint.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <array>

#include "keyboard/hint_place.h"
#include "keyboard/window_keys.h"
#include "scene_painter.h"

namespace kullerfeld::qt {

namespace {

// The hint as screen readers see it: an alert with the whole text, over the
// line's place. It paints nothing (the window draws the line) and takes no
// pointer and no focus.
class HintNote final : public QWidget {
    Q_OBJECT
public:
    HintNote(QWidget* window, const QString& text) : QWidget(window) {
        setObjectName(QStringLiteral("FirstHint"));
        setAccessibleName(text);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {}
};

QAccessibleInterface* noteAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(HintNote::staticMetaObject.className()) || !object->isWidgetType()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
}

}  // namespace

FirstHint::FirstHint(QWidget& window, Nanoseconds start)
    : QObject(&window), window_(window), start_(start), font_(QApplication::font()) {
    // Smaller than the window's text: it is a note at the edge, not a
    // control.
    if (font_.pointSizeF() > 0) {
        font_.setPointSizeF(font_.pointSizeF() * 0.85);
    } else {
        font_.setPixelSize(qMax(1, qRound(font_.pixelSize() * 0.85)));
    }
    static const bool factory = [] {
        QAccessible::installFactory(noteAccessible);
        return true;
    }();
    (void)factory;
}

FirstHint::~FirstHint() = default;

void FirstHint::watch(QWindow* window) {
    if (!shown_ || note_ || !window) return;
    // The window gets every key and pointer press before whichever of its
    // widgets takes it.
    window->installEventFilter(this);
    note_ = new HintNote(&window_, QString::fromUtf8(keyboard::hintTexts(keyboard::KeyHost::Desktop)[0]));
    note_->setGeometry(box_);
    note_->show();
    QAccessibleEvent alert(note_.data(), QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

QRegion FirstHint::place(int sliderTop) {
    // Laid out again only when the window changed: this runs after every
    // handler, every move of the pointer among them.
    const std::array<int, 3> layout{window_.width(), window_.height(), sliderTop};
    if (!shown_ || layout == laidOutFor_) return {};
    laidOutFor_ = layout;
    const QRect before = box_;
    const QFontMetrics metrics(font_, &window_);
    const auto& texts = keyboard::hintTexts(keyboard::KeyHost::Desktop);
    std::array<int, 3> widths{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        widths[i] = metrics.horizontalAdvance(QString::fromUtf8(texts[i]));
    }
    const keyboard::HintPlace at = keyboard::hintPlace(widths, metrics.height(), window_.width(), window_.height(),
                                                       sliderTop, keyboard::HintMargin);
    text_ = at.text ? QString::fromUtf8(texts[*at.text]) : QString();
    box_ = at.text ? QRect(at.box.left, at.box.top, at.box.right - at.box.left, at.box.bottom - at.box.top) : QRect();
    if (note_) note_->setGeometry(box_);
    if (before == box_) return {};
    return QRegion(before) + box_;
}

QRegion FirstHint::follow(Nanoseconds now, bool showing) {
    QRegion gone;
    if (shown_ && !keyboard::hintShows(now - start_, pressed_)) {
        shown_ = false;
        gone = box_;
        if (QWindow* window = window_.windowHandle()) window->removeEventFilter(this);
    }
    // What screen readers found of it goes when the window can be seen
    // again: hidden, the note would ask the window for a paint while
    // nothing of it shows.
    if (!shown_ && note_ && showing) {
        note_->hide();
        note_->deleteLater();
    }
    return gone;
}

void FirstHint::paint(QPainter& painter, const QRect& part) const {
    if (!shown_ || !box_.intersects(part)) return;
    painter.save();
    painter.setFont(font_);
    painter.setPen(fromBgr(keyboard::HintColour));
    painter.drawText(box_, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text_);
    painter.restore();
}

bool FirstHint::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // Gone with the next frame; the press itself goes on as ever.
            pressed_ = true;
            break;
        default: break;
    }
    return false;
}

}  // namespace kullerfeld::qt

#include "first_hint.moc"
