/*
 * Builds the help window out of the sections of the keyboard help and keeps at most one reference
 * to it. The constructor does nearly all the work: it measures the text, lays out a page of fixed
 * size, then wraps that page in a scroll area and sizes the window to the screen. Headings have a
 * class of their own so that an accessibility factory can recognise them by name. Opening and
 * looking up the window share one guarded pointer, which empties itself once a closed window has
 * been deleted.
 */
#include "help_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "keyboard/keyboard_help.h"
#include "window_icon.h"
#include "window_keys.h"

namespace kullerfeld::qt {

namespace {

// Average characters a line of the help holds.
constexpr int ReadableCharacters = 65;

QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A section's heading: a label that screen readers announce as a heading.
class HelpHeading final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

class HeadingAccessible final : public QAccessibleWidget {
public:
    // The cast in text() relies on the factory handing over nothing but a HelpHeading, which is a
    // QLabel.
    explicit HeadingAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::Heading) {}
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* headingFactory(const QString& className, QObject* object) {
    // The name is matched as a string: if the class or its namespace is renamed, this must follow,
    // or headings are announced as plain labels.
    if (className == QLatin1String("kullerfeld::qt::HelpHeading") && object && object->isWidgetType()) {
        return new HeadingAccessible(static_cast<QWidget*>(object));
    }
    // Null lets Qt go on to its other factories.
    return nullptr;
}

// The widest word of `line` in `metrics`, which no wrap can break.
int widestWord(const QFontMetrics& metrics, const QString& line) {
    // Words of 40, 90 and 60 pixels give 90; a blank line gives 0.
    int widest = 0;
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    HelpWindow() {
        // The static runs the installation once, however often the help is opened again.
        static const bool factory = (QAccessible::installFactory(headingFactory), true);
        (void)factory;
        setObjectName(QStringLiteral("Help"));
        setWindowTitle(text(std::string(keyboard::HelpTitle)));
        setWindowIcon(windowIcon32());
        setAttribute(Qt::WA_DeleteOnClose);
        // An open help window doesn't keep the program running once its other windows are closed.
        setAttribute(Qt::WA_QuitOnClose, false);
        // The help takes the keys a player takes: it has nothing to save.
        new WindowKeys(this, keyboard::WindowKind::Player,
                       {{keyboard::WindowCommand::Close, [this] { close(); }},
                        {keyboard::WindowCommand::Quit, [] { QApplication::closeAllWindows(); }}});

        QFont headingFont = font();
        headingFont.setBold(true);
        headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
        const QFontMetrics body(font()), heading(headingFont);

        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("HelpText"));
        auto* column = new QVBoxLayout(page);
        // One margin on every side, as wide as a line is high.
        const int margin = body.height();
        column->setContentsMargins(margin, margin, margin, margin);
        column->setSpacing(body.height() / 3);
        int width = body.averageCharWidth() * ReadableCharacters;
        bool first = true;
        for (const keyboard::HelpSection& section : keyboard::helpSections(keyboard::KeyHost::Desktop)) {
            auto* title = new HelpHeading(text(section.heading));
            title->setFont(headingFont);
            // The column widens for a word that would not fit: with 455 pixels for the average
            // line and a word of 470, it becomes 470.
            width = std::max(width, widestWord(heading, title->text()));
            if (!first) column->addSpacing(body.height() / 2);
            first = false;
            column->addWidget(title);
            for (const std::string& line : section.lines) {
                auto* paragraph = new QLabel(text(line));
                paragraph->setWordWrap(true);
                paragraph->setTextFormat(Qt::PlainText);
                paragraph->setTextInteractionFlags(Qt::TextSelectableByMouse);
                width = std::max(width, widestWord(body, paragraph->text()));
                column->addWidget(paragraph);
            }
        }
        // A second pass, because the width is final only after the last line is measured. The
        // spacing items have no widget and are skipped.
        for (int i = 0; i < column->count(); ++i) {
            if (QWidget* label = column->itemAt(i)->widget()) label->setFixedWidth(width);
        }
        page->setFixedWidth(width + 2 * margin);
        // Wrapped labels get their height from their width, so the height is asked for at the
        // final width, margins included.
        page->setFixedHeight(column->totalHeightForWidth(width + 2 * margin));

        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("HelpScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area takes ownership of the page and, not being set to resize it, leaves its
        // fixed size alone.
        scroll->setWidget(page);
        scroll->setFocusPolicy(Qt::StrongFocus);  // the arrow keys and Page Up, Page Down scroll
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);

        // The whole of it where the screen has room, else as high as it
        // has, with a scroll bar beside the text.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // With 1000 pixels available, room is 900: a page of 1200 scrolls in a window 900 high,
        // one of 700 is shown whole. Without a screen the page's own height counts as room, so
        // nothing scrolls.
        const int room = screen ? screen->availableGeometry().height() * 9 / 10 : page->height();
        const bool scrolls = page->height() > room;
        const int bar = scrolls ? scroll->verticalScrollBar()->sizeHint().width() : 0;
        resize(page->width() + bar, std::min(page->height(), room));
        scroll->setFocus();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Escape arrives here from the focused scroll area, which leaves it unhandled.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

QPointer<QWidget>& helpWindow() {
    static QPointer<QWidget> open;
    return open;
}

}  // namespace

void showHelp() {
    QPointer<QWidget>& help = helpWindow();
    // A window still open is reused and brought to the front.
    if (!help) help = new HelpWindow;
    help->show();
    help->raise();
    help->activateWindow();
}

// Null while no help exists; the window deletes itself after closing, so callers must not keep or
// delete the pointer.
QWidget* openHelp() { return helpWindow().data(); }

}  // namespace kullerfeld::qt

#include "help_window.moc"
