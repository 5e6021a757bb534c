// The real window, driven by real mouse and key events on Qt's offscreen
// platform. The same tests run at QT_SCALE_FACTOR 2 and must give the same
// states, in twips.

#define QTEST_QPA_MOUSE_HANDLING  // mouse events travel through the platform
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QSlider>

#include "form1.h"
#include "speed_slider.h"
#include "window_icon.h"

using namespace kullerfeld;
using namespace kullerfeld::shell;

namespace {

// Time stands still until a test moves it.
class ManualClock final : public MonotonicClock {
public:
    Nanoseconds now() const override { return now_; }
    void advance(Nanoseconds by) { now_ += by; }

private:
    // The starting value itself does not matter to the tests: they check the ticks that come due
    // between two readings, so only the steps passed to advance() count.
    Nanoseconds now_{std::chrono::seconds(1)};
};

}  // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it, and once
// more for each row that a matching _data slot supplies. So no test inherits a moved ball or a
// changed speed. clock_ is declared before w_ and therefore outlives the window that was given its
// address.
class Form1Test : public QObject {
    Q_OBJECT

private:
    ManualClock clock_;
    std::unique_ptr<Form1> w_;
    // Returns a reference to the window's live state, so each comparison sees the latest values. A
    // test that needs an earlier state must copy it.
    const Playfield& pf() const { return w_->playfield(); }

private slots:
    // The clock is reset by assignment, which keeps its address, before a new window is built on
    // it. The window must be exposed and active before a test runs, as paints need the first and
    // keyboard focus the second. The closing wakeUp() takes the reading from which the tests' own
    // advances are counted.
    void init() {
        clock_ = ManualClock{};
        w_ = std::make_unique<Form1>(&clock_);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        w_->wakeUp();  // starts the clock
    }

    void cleanup() { w_.reset(); }

    void startLayout() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Kullerfeld"));
        QCOMPARE(w_->size(), QSize(554, 486));
        // One pixel is 15 twips here: the client area of 554 x 486 pixels is 8310 x 7290 twips,
        // and the slider's 25 pixels are 375, which puts its top at 7290 - 375 = 6915, or pixel
        // 461.
        QCOMPARE(pf().Slid, (Rect{0, 6915, 8310, 375}));
        QCOMPARE(w_->slider()->geometry(), QRect(0, 461, 554, 25));
        QCOMPARE(w_->slider()->value(), 10);
        QCOMPARE(pf().SpeedX, 10);  // setting 10 at load raised no change
        // A change to value 10 would have given speeds of 11 and 11.5, by the rule the key test
        // checks; 10 and 15 are the starting speeds.
        QCOMPARE(pf().SpeedY, 15.0);
        QCOMPARE(QApplication::focusWidget(), w_->slider());
        QCOMPARE(w_->cursor().shape(), Qt::SizeFDiagCursor);
        // A child widget without a cursor of its own shows its parent's, so the slider needs its
        // own arrow to keep the form's resize cursor off it.
        QCOMPARE(w_->slider()->cursor().shape(), Qt::ArrowCursor);
        // value(0) yields an invalid size for an empty list, so a window without an icon fails the
        // comparison instead of reading past the end.
        QCOMPARE(w_->windowIcon().availableSizes().value(0), QSize(32, 32));
        const QImage icon = windowIconImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.colorCount(), 16);
        QCOMPARE(pf().ClientWidth, 8310.0f);
        QCOMPARE(pf().ClientHeight, 7290.0f);
    }

    void ticksMoveTheBallOnePerMillisecond() {
        QCOMPARE(pf().Ball, (Rect{1440, 2040, 255, 255}));
        // Ten ticks at 10 twips across and 15 down: 1440 + 100 = 1540 and 2040 + 150 = 2190.
        clock_.advance(std::chrono::milliseconds(10));
        w_->wakeUp();
        QCOMPARE(pf().Ball, (Rect{1540, 2190, 255, 255}));
        clock_.advance(std::chrono::microseconds(3500));  // 3 due, half kept
        w_->wakeUp();
        QCOMPARE(pf().Ball.Left, 1570.0f);
        // The half millisecond kept from the last wake-up joins this one to make a whole tick, so
        // Left goes from 1570 to 1580.
        clock_.advance(std::chrono::microseconds(500));
        w_->wakeUp();
        QCOMPARE(pf().Ball.Left, 1580.0f);
        // 50 ticks of 10 twips take Left from 1580 to 2080. The second wakeUp() at the same time
        // must add nothing, which shows that the rest of the five seconds was dropped and not
        // queued.
        clock_.advance(std::chrono::seconds(5));  // a stall: 50 ticks, then from now
        w_->wakeUp();
        QCOMPARE(pf().Ball.Left, 2080.0f);
        w_->wakeUp();
        QCOMPARE(pf().Ball.Left, 2080.0f);
    }

    void repaintsOncePerDisplayFrameOnlyWhereTheBallMoved() {
        // Sees the events sent to the form itself, not those of its child slider. Returning false
        // lets each paint go on as usual.
        struct PaintWatch : QObject {
            int paints = 0;
            QRect lastRegion;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    ++paints;
                    lastRegion = static_cast<QPaintEvent*>(event)->region().boundingRect();
                }
                return false;
            }
        } watch;
        // Paints still pending from showing the window are delivered before the filter is
        // installed, so they are not counted.
        QCoreApplication::processEvents();
        w_->installEventFilter(&watch);
        for (int ms = 0; ms < 200; ++ms) {
            clock_.advance(std::chrono::milliseconds(1));
            w_->wakeUp();
            // update requests become paint events only when the event loop runs, so each simulated
            // millisecond gives it a turn.
            QCoreApplication::processEvents();
        }
        w_->removeEventFilter(&watch);
        QCOMPARE(pf().Ball.Left, 1440.0f + 2000.0f);  // 200 ticks, not fewer
        // Frames are counted in the manual clock's 200 ms, not in real time. At 60 Hz that is 12
        // frames, so 10 to 13 paints pass.
        const double frames = 0.2 * w_->screen()->refreshRate();
        QVERIFY2(watch.paints >= frames - 2 && watch.paints <= frames + 1,
                 qPrintable(QStringLiteral("%1 paints for %2 frames").arg(watch.paints).arg(frames)));
        // Only the ball's old and new places: a few ticks' travel, not the window.
        QVERIFY(watch.lastRegion.width() < 40 && watch.lastRegion.height() < 40);
    }

    void dragAnObstacleAndClampItOnRelease() {
        // Hind3 spans 224..321 x 208..289 px; drag it 360 right, 120 up,
        // past the window's right edge.
        QTest::mouseMove(w_.get(), QPoint(240, 220));
        QTest::mousePress(w_.get(), Qt::LeftButton, {}, QPoint(240, 220));
        QCOMPARE(pf().DragIndex, 3);
        QCOMPARE(w_->cursor().shape(), Qt::SizeAllCursor);
        QTest::mouseMove(w_.get(), QPoint(600, 100));
        // The grab point keeps its distance from the corner: it was pressed at (3600, 3300) twips,
        // 240 and 180 inside Hind3, so the pointer at (9000, 1500) puts the corner at (8760,
        // 1320). Nothing is clamped while the button is down.
        QCOMPARE(pf().hind(3), (Rect{8760, 1320, 1455, 1215}));
        QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, QPoint(600, 100));
        QCOMPARE(pf().hind(3), (Rect{8310 - 1455, 1320, 1455, 1215}));
        QCOMPARE(pf().DragIndex, -100);
        QCOMPARE(w_->cursor().shape(), Qt::ArrowCursor);
    }

    // Hind1 spans 320..473 x 240..257 pixels, from 4800 + 2295 = 7095 and 3600 + 255 = 3855 twips.
    // The rows lie exactly on those bounds, apart from the one inside.
    void hoverOverHind1ShowsEachResizeCursor_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Qt::CursorShape>("cursor");
        QTest::newRow("TopEdge") << QPoint(340, 240) << Qt::SizeVerCursor;
        QTest::newRow("BottomEdge") << QPoint(400, 257) << Qt::SizeVerCursor;
        QTest::newRow("LeftEdge") << QPoint(320, 245) << Qt::SizeHorCursor;
        QTest::newRow("RightEdge") << QPoint(473, 247) << Qt::SizeHorCursor;
        QTest::newRow("TopLeftCorner") << QPoint(320, 240) << Qt::SizeFDiagCursor;
        QTest::newRow("BottomRightCorner") << QPoint(473, 257) << Qt::SizeFDiagCursor;
        QTest::newRow("BottomLeftCorner") << QPoint(320, 257) << Qt::SizeBDiagCursor;
        QTest::newRow("TopRightCorner") << QPoint(473, 240) << Qt::SizeBDiagCursor;
        QTest::newRow("Inside") << QPoint(400, 250) << Qt::ArrowCursor;
    }

    void hoverOverHind1ShowsEachResizeCursor() {
        QFETCH(QPoint, at);
        QFETCH(Qt::CursorShape, cursor);
        QTest::mouseMove(w_.get(), at);
        QCOMPARE(w_->cursor().shape(), cursor);
    }

    void resizeHind1ByItsBottomEdge() {
        // The move comes before the press because the press starts a resize only where a resize
        // cursor already shows.
        QTest::mouseMove(w_.get(), QPoint(400, 257));
        QTest::mousePress(w_.get(), Qt::LeftButton, {}, QPoint(400, 257));
        QCOMPARE(pf().SizeMode, 1);
        QTest::mouseMove(w_.get(), QPoint(410, 300));
        // The bottom edge follows the pointer from pixel 257 to 300, which adds 43 * 15 = 645
        // twips. The 10 pixels moved sideways must leave the width alone.
        QCOMPARE(pf().hind(1), (Rect{4800, 3600, 2295, 255 + 43 * 15}));
        QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, QPoint(410, 300));
        QCOMPARE(pf().SizeMode, 0);
    }

    void doubleClickPlacesTheBall() {
        // Over the background, then over Hind3: press grabs, release clamps,
        // the double-click places the ball and runs no press of its own.
        QTest::mouseMove(w_.get(), QPoint(100, 100));
        QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, QPoint(100, 100));
        // The ball's top left corner, not its centre, lands on the pointer: 100 pixels are 1500
        // twips.
        QCOMPARE(pf().Ball.Left, 1500.0f);
        QCOMPARE(pf().Ball.Top, 1500.0f);
        QTest::mouseMove(w_.get(), QPoint(240, 220));
        QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, QPoint(240, 220));
        QCOMPARE(pf().Ball.Left, 3600.0f);
        QCOMPARE(pf().Ball.Top, 3300.0f);
        QCOMPARE(pf().DragIndex, -100);
        QCOMPARE(pf().hind(3), (Rect{3360, 3120, 1455, 1215}));
    }

    void aDoubleClickRunsNoSecondPress() {
        // On Hind1's top edge the first press starts a resize and its release
        // shows Default; a press at the double-click would now grab Hind1
        // and leave DragX(1) at the position.
        QTest::mouseMove(w_.get(), QPoint(340, 240));
        QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, QPoint(340, 240));
        // Element 0 belongs to Hind1. A grab at this point would have left 5100 here, the
        // pointer's position in twips.
        QCOMPARE(pf().DragX[0], 0.0f);
        QCOMPARE(pf().Ball.Left, 5100.0f);
        QCOMPARE(pf().Ball.Top, 3600.0f);
    }

    // The rows count from the starting value 10, with steps of 1 for arrows and 5 for pages.
    // init() runs for each row, so no row builds on the one before.
    void keysOnTheSliderSetTheSpeed_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("Right") << int(Qt::Key_Right) << 11;
        QTest::newRow("Left") << int(Qt::Key_Left) << 9;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 15;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 5;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 100;
    }

    void keysOnTheSliderSetTheSpeed() {
        QFETCH(int, key);
        QFETCH(int, value);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QCOMPARE(w_->slider()->value(), value);
        QCOMPARE(pf().Value, value);
        // The clock stands still, so no bounce can turn a sign and the speeds can be compared
        // directly. End, for example, gives 101 and 101.5.
        QCOMPARE(pf().SpeedX, value + 1);
        QCOMPARE(pf().SpeedY, value + 1.5);
    }

    void theSliderIsAccessibleAsSpeed() {
        // Qt owns the returned interface, so the test must not delete it. It reads the live
        // slider, which is why the same value pointer serves after each key press.
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(w_->slider());
        QVERIFY(slider);
        QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Speed"));
        QCOMPARE(slider->role(), QAccessible::Slider);
        QVERIFY(slider->state().focusable);
        QVERIFY(slider->state().focused);
        QAccessibleValueInterface* value = slider->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 10);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 100);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QTest::keyClick(w_->slider(), Qt::Key_PageUp);
        QCOMPARE(value->currentValue().toInt(), 15);
        QTest::keyClick(w_->slider(), Qt::Key_End);
        QCOMPARE(value->currentValue().toInt(), 100);
        // Setting the value through the accessibility interface is a change
        // by the user like any other.
        value->setCurrentValue(40);
        QCOMPARE(pf().SpeedX, 41);
    }

    void aWindowResizeLaysTheSliderOutAgain() {
        w_->resize(400, 300);
        // The platform may deliver the new size later, so the test polls for it before reading the
        // layout: 300 pixels are 4500 twips, less 375 for the slider gives 4125.
        QTRY_COMPARE(w_->size(), QSize(400, 300));
        QCOMPARE(pf().ClientWidth, 6000.0f);
        QCOMPARE(pf().Slid, (Rect{0, 4125, 6000, 375}));
        QCOMPARE(w_->slider()->geometry(), QRect(0, 275, 400, 25));
        // Hind1 now reaches to 7095, past the client width of 6000, and still stays: obstacles are
        // clamped on a release, not on a resize.
        QCOMPARE(pf().hind(1), (Rect{4800, 3600, 2295, 255}));  // shapes stay
    }

    void maximiseAndRestoreLayTheSliderOut() {
        w_->showMaximized();
        QTRY_VERIFY(w_->isMaximized());
        // The screen's size is not known beforehand, so the expected layout is worked out from the
        // window's own size.
        QTRY_COMPARE(pf().Slid.Width, float(w_->width() * 15));
        QCOMPARE(pf().Slid.Top, float((w_->height() - 25) * 15));
        w_->showMinimized();
        // Gives a resize that might come with minimising time to arrive before the layout is
        // checked.
        QTest::qWait(20);
        QCOMPARE(pf().Slid.Width, float(w_->width() * 15));
        w_->showNormal();
        QTRY_COMPARE(w_->size(), QSize(554, 486));
        QTRY_COMPARE(pf().Slid, (Rect{0, 6915, 8310, 375}));
    }

    void paintsCrispShapesInTheirColours() {
        const QImage image = w_->grab().toImage();
        const double dpr = image.devicePixelRatio();
        // Turns twips into device pixels, so the same points serve at every scale factor: 7000
        // twips is pixel 466 at a ratio of 1 and 933 at 2.
        const auto at = [&](double xTwips, double yTwips) {
            return image.pixelColor(int(xTwips / 15 * dpr), int(yTwips / 15 * dpr));
        };
        QCOMPARE(at(7000, 500), QColor(255, 192, 128));   // background
        QCOMPARE(at(5500, 3700), QColor(255, 255, 0));    // Hind1
        QCOMPARE(at(4050, 2000), QColor(0, 255, 0));      // Hind2
        QCOMPARE(at(4000, 4000), QColor(0, 0, 255));      // Hind3, over Hind5's top
        QCOMPARE(at(2000, 3700), QColor(255, 255, 255));  // Hind4
        QCOMPARE(at(4050, 5000), QColor(255, 0, 0));      // Hind5
        QCOMPARE(at(1440 + 127, 2040 + 127), QColor(128, 255, 255));  // the ball
        // Hind4's left edge at 1080 twips: one device pixel of outline, with
        // background before it and fill after it.
        const int edge = qRound(1080 / 15.0 * dpr);
        const int y = int(3700 / 15.0 * dpr);
        const QColor text = w_->palette().color(QPalette::WindowText);
        QCOMPARE(image.pixelColor(edge - 1, y), QColor(255, 192, 128));
        QCOMPARE(image.pixelColor(edge, y), text);
        QCOMPARE(image.pixelColor(edge + 1, y), QColor(255, 255, 255));
    }

    void pointerEventsOverTheSliderStayTheSliders() {
        QTest::mouseMove(w_.get(), QPoint(340, 240));  // a resize cursor shows
        // This must be a copy, as pf() refers to state that later events would change along with
        // it.
        const Playfield before = pf();
        // The slider is a child of the form, so its geometry is already in the form's coordinates
        // and can be used for events aimed at the window.
        const QPoint onSlider = w_->slider()->geometry().center();
        QTest::mouseMove(w_.get(), onSlider);
        QTest::mouseMove(w_.get(), onSlider + QPoint(30, 0));
        QTest::mousePress(w_.get(), Qt::LeftButton, {}, onSlider + QPoint(30, 0));
        QTest::mouseRelease(w_.get(), Qt::LeftButton, {}, onSlider + QPoint(30, 0));
        // No move reached the window, nor the press (a resize would start)
        // or the release (Default and clamps).
        QCOMPARE(pf().PointerX, before.PointerX);
        QCOMPARE(pf().Pointer, before.Pointer);
        QCOMPARE(pf().SizeMode, 0);
        QCOMPARE(pf().Hind, before.Hind);
    }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
