#pragma once

// For the tests that drive a real window from a thread of their own: the
// window's first paint, which they wait for before they start, and how long
// anything they wait for may take (a first run or a loaded machine is slow).

#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <atomic>
#include <cstdio>

#include "form1.h"

namespace kullerfeld::qt {

constexpr int PatienceMs = 20000;

// Set once `form` has painted; waited for by another thread.
class FirstPaint {
public:
    explicit FirstPaint(Form1& form) {
        QObject::connect(&form, &Form1::painted, [this] { painted_ = true; });
    }
    // Up to PatienceMs; says so when it gave up.
    void waitFor() const {
        const QDeadlineTimer shown(PatienceMs);
        while (!painted_ && !shown.hasExpired()) QThread::msleep(5);
        if (!painted_) std::printf("gave up after %d ms waiting for the window's first paint\n", PatienceMs);
    }

private:
    std::atomic<bool> painted_{false};
};

}  // namespace kullerfeld::qt
