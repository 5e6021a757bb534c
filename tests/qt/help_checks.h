#pragma once

// What the help window F1 opens must be, from whichever window: its
// sections' headings as headings, lines as wide as read well, the same
// margin left and right, and Esc (or Ctrl+W) closing it.

#include <QtTest>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>

#include "help_window.h"
#include "keyboard/keyboard_help.h"

namespace kullerfeld::qt {

// The help, once F1 has opened it.
inline QWidget* helpOnceOpen() {
    QWidget* help = nullptr;
    if (!QTest::qWaitFor([&] { return (help = openHelp()) != nullptr && help->isVisible(); }, 20000)) return nullptr;
    return help;
}

inline void checkHelp(QWidget* help) {
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), QString::fromUtf8(keyboard::HelpTitle));
    QVERIFY(!help->isModal());
    const auto* scroll = help->findChild<QScrollArea*>(QStringLiteral("HelpScroll"));
    QVERIFY(scroll);
    QStringList headings, want;
    for (const keyboard::HelpSection& s : keyboard::helpSections(keyboard::KeyHost::Desktop)) {
        want << QString::fromStdString(s.heading);
    }
    const QList<QLabel*> labels = help->findChildren<QLabel*>();
    QVERIFY(!labels.isEmpty());
    const QRect viewport(scroll->viewport()->mapTo(help, QPoint(0, 0)), scroll->viewport()->size());
    for (QLabel* label : labels) {
        const bool heading = QAccessible::queryAccessibleInterface(label)->role() == QAccessible::Heading;
        if (heading) {
            headings << label->text();
            QVERIFY(label->font().bold() || label->font().weight() > help->font().weight());
            continue;
        }
        // Some 65 average characters a line, and never fewer than 45.
        const double characters = double(label->width()) / label->fontMetrics().averageCharWidth();
        QVERIFY2(characters >= 45 && characters <= 80, qPrintable(QString::number(characters)));
        const int left = label->mapTo(help, QPoint(0, 0)).x() - viewport.left();
        const int right = viewport.right() - (label->mapTo(help, QPoint(0, 0)).x() + label->width() - 1);
        QVERIFY2(std::abs(left - right) <= 1 && left > 0,
                 qPrintable(QStringLiteral("%1 left, %2 right of \"%3\"").arg(left).arg(right).arg(label->text())));
        // A wrapped label as high as its text wants at its width: nothing cut.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }
    QCOMPARE(headings, want);
}

// A key pressed where the help's focus is closes it: the window is gone.
inline void keyClosesHelp(QWidget* help, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    help->activateWindow();
    QTest::keyClick(help->focusWidget() ? help->focusWidget() : help, key, modifiers);
    QTRY_VERIFY_WITH_TIMEOUT(openHelp() == nullptr, 20000);
}

}  // namespace kullerfeld::qt
