// Recording on the real window, driven by real mouse and key events on Qt's
// offscreen platform: after every handler the lines recorded so far run
// through the replay, whose state must equal the window's, field by field.
// At the end the recording holds exactly the events sent.

#define QTEST_QPA_MOUSE_HANDLING  // mouse events travel through the platform
#include <QtTest>

#include <QApplication>
#include <sstream>

#include "first_hint.h"
#include "form1.h"
#include "manual_time.h"
#include "script/script.h"
#include "script/dump.h"
#include "script/recorder.h"
#include "speed_slider.h"
#include "script/memory_sink.h"

using namespace kullerfeld;
using namespace std::chrono_literals;

namespace {

using script::MemorySink;

QStringList linesOf(const std::string& text) {
    return QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class RecordTest : public QObject {
    Q_OBJECT

private:
    testing::ManualClock clock_;
    testing::ManualFrames frames_;
    MemorySink sink_;
    std::unique_ptr<script::Recorder> recorder_;
    std::unique_ptr<qt::Form1> w_;
    std::unique_ptr<replay::Session> session_;
    std::size_t replayed_ = 0;
    std::uint64_t lineNumber_ = 0;
    int comparisons_ = 0;
    QStringList sent_;  // the press, release, double-click and slider lines the test caused

    const Playfield& pf() const { return w_->playfield(); }

    // Runs what was recorded since the last call through the replay, line
    // by line, and compares the replay's state with the window's.
    void compare(const char* after) {
        recorder_->flush();
        for (std::size_t end; (end = sink_.text.find('\n', replayed_)) != std::string::npos; replayed_ = end + 1) {
            std::ostringstream out, err;
            const std::string line = sink_.text.substr(replayed_, end - replayed_);
            const auto status = session_->line(line, ++lineNumber_, out, err);
            QVERIFY2(status == replay::Completed, qPrintable(QString::fromStdString(err.str())));
        }
        ++comparisons_;
        QVERIFY2(session_->state() == pf(),
                 qPrintable(QStringLiteral("after %1:\nwindow %2\nreplay %3")
                                .arg(QLatin1String(after), QString::fromStdString(script::dumpJson(pf())),
                                     QString::fromStdString(script::dumpJson(session_->state())))));
    }

    // Time passes (with a frame now and then), then one thing happens.
    template <typename Action>
    void step(const char* what, Action&& action) {
        clock_.advance(7ms);
        frames_.fireWhenDue(clock_);
        clock_.advance(3500us);
        action();
        compare(what);
    }

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        step("a move before the press", [&] { QTest::mouseMove(w_.get(), at); });
        step("a press", [&] { QTest::mousePress(w_.get(), button, {}, at); });
        sent_ << QStringLiteral("down %1 %2 %3 0").arg(at.x() * 15).arg(at.y() * 15).arg(button == Qt::LeftButton ? 1 : 2);
    }

    void drag(QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        step("a move with a button held", [&] { QTest::mouseMove(w_.get(), to); });
        step("a release", [&] { QTest::mouseRelease(w_.get(), button, {}, to); });
        sent_ << QStringLiteral("up %1 %2 %3 0").arg(to.x() * 15).arg(to.y() * 15).arg(button == Qt::LeftButton ? 1 : 2);
    }

private slots:
    void init() {
        clock_ = testing::ManualClock{};
        frames_ = testing::ManualFrames{};
        sink_ = MemorySink{};
        recorder_ = std::make_unique<script::Recorder>(sink_);
        session_ = std::make_unique<replay::Session>();
        replayed_ = 0;
        lineNumber_ = 0;
        comparisons_ = 0;
        sent_.clear();
        w_ = std::make_unique<qt::Form1>(&clock_, &frames_);
        w_->setRecorder(recorder_.get());
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        frames_.fire();
        compare("the first show");
    }

    void cleanup() {
        w_.reset();
        recorder_.reset();
    }

    void aWholeSessionReplaysStepByStep() {
        // Drag Hind3 with the left button, past the right edge.
        press({240, 220});
        drag({600, 200});
        // Resize Hind1 by its bottom edge, then by its top-left corner.
        press({400, 257});
        QCOMPARE(pf().SizeMode, 1);
        drag({410, 300});
        press({320, 240});
        QCOMPARE(pf().SizeMode, 1);
        drag({300, 215});
        // Drag Hind2 with the right button.
        press({270, 100}, Qt::RightButton);
        QCOMPARE(pf().DragIndex, 2);
        drag({200, 150}, Qt::RightButton);
        // A double-click puts the ball at the pointer.
        step("a move", [&] { QTest::mouseMove(w_.get(), QPoint(100, 100)); });
        step("a double-click", [&] { QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, QPoint(100, 100)); });
        sent_ << "down 1500 1500 1 0" << "up 1500 1500 1 0" << "dblclick" << "up 1500 1500 1 0";
        QCOMPARE(pf().Ball.Left, 1500.0f);
        // The slider by its keys.
        for (const auto& [key, value] : {std::pair{Qt::Key_Right, 11}, {Qt::Key_PageUp, 16}, {Qt::Key_End, 100},
                                        {Qt::Key_Home, 0}, {Qt::Key_PageUp, 5}}) {
            step("a slider key", [&] { QTest::keyClick(w_->slider(), key); });
            sent_ << QStringLiteral("slider %1").arg(value);
        }
        // Window resizes, a minimise and a restore. The first leaves the ball
        // outside: the ticks due before the resize handler turn it at the
        // new edges, which the replay only knows from `set Window`.
        step("a resize that leaves the ball outside", [&] {
            w_->resize(60, 300);
            QTRY_COMPARE(pf().ClientWidth, 900.0f);
        });
        step("a resize", [&] {
            w_->resize(400, 300);
            QTRY_COMPARE(pf().ClientWidth, 6000.0f);
        });
        step("another resize", [&] {
            w_->resize(700, 560);
            QTRY_COMPARE(pf().ClientWidth, 10500.0f);
        });
        step("a minimise", [&] {
            w_->showMinimized();
            QTRY_VERIFY(w_->isMinimized());
        });
        for (int second = 0; second < 3; ++second) frames_.fireWhenDue(clock_);
        step("a restore", [&] {
            w_->showNormal();
            QTRY_VERIFY(!w_->isMinimized());
        });
        step("a release without a press", [&] { QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, QPoint(100, 100)); });

        // The end of the session: a check of the whole state, which holds.
        recorder_->finish(pf());
        compare("the closing check");
        QVERIFY(comparisons_ >= 30);

        const QStringList lines = linesOf(sink_.text);
        QVERIFY(lines.last().startsWith(QStringLiteral("expect {\"ClientWidth\":")));
        QStringList recorded;
        for (const QString& line : lines) {
            const QString command = line.section(QLatin1Char(' '), 0, 0);
            const QStringList known{"#", "window", "tick", "move", "down", "up", "dblclick", "slider", "set", "expect"};
            QVERIFY2(known.contains(command), qPrintable(line));
            if (command == "set") QVERIFY2(line.startsWith(QStringLiteral("set Window ")), qPrintable(line));
            if (QStringList{"down", "up", "dblclick", "slider"}.contains(command)) recorded << line;
        }
        // The release sent after the restore released no button in the window,
        // which never saw its press: no line for it.
        QCOMPARE(recorded, sent_);
    }

    // The first-start hint is no part of the game: the same session
    // recorded with it over the playfield and without it gives the same
    // lines, the key and the press that end it included.
    void theHintIsNoPartOfTheRecording() {
        const auto session = [this](qt::Form1::Hint hint) {
            w_.reset();
            clock_ = testing::ManualClock{};
            frames_ = testing::ManualFrames{};
            sink_ = MemorySink{};
            recorder_ = std::make_unique<script::Recorder>(sink_);
            w_ = std::make_unique<qt::Form1>(&clock_, &frames_, nullptr, hint);
            w_->setRecorder(recorder_.get());
            w_->show();
            if (!QTest::qWaitForWindowExposed(w_.get())) return QStringLiteral("not exposed");
            frames_.fire();
            const bool hinted = w_->hint() && w_->hint()->shown();
            clock_.advance(5ms);
            QTest::mouseMove(w_.get(), QPoint(100, 120));
            clock_.advance(5ms);
            QTest::keyClick(w_->windowHandle(), Qt::Key_Right);  // the slider has the keys
            frames_.fire();
            clock_.advance(5ms);
            QTest::mousePress(w_.get(), Qt::LeftButton, {}, QPoint(240, 220));
            frames_.fire();
            clock_.advance(5ms);
            QTest::mouseMove(w_.get(), QPoint(300, 200));
            QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, QPoint(300, 200));
            clock_.advance(9s);
            frames_.fire();
            if (w_->hint() && w_->hint()->shown()) return QStringLiteral("the hint outlived the press");
            recorder_->finish(pf());
            return (hinted ? QStringLiteral("with the hint\n") : QStringLiteral("without\n")) +
                   QString::fromStdString(sink_.text);
        };
        const QString with = session(qt::Form1::Hint::Shown);
        const QString without = session(qt::Form1::Hint::None);
        QVERIFY2(with.startsWith(QStringLiteral("with the hint\n")), qPrintable(with));
        QVERIFY2(without.startsWith(QStringLiteral("without\n")), qPrintable(without));
        QVERIFY(linesOf(with.toStdString()).size() > 5);
        QCOMPARE(with.section(QLatin1Char('\n'), 1), without.section(QLatin1Char('\n'), 1));
    }
};

QTEST_MAIN(RecordTest)
#include "record_test.moc"
