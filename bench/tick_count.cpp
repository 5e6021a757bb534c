// Runs a given number of ticks on the design layout, for counting
// instructions per tick under callgrind:  kullerfeld-tick-count N

#include <cstdio>
#include <cstdlib>

#include "motion/tick.h"
#include "playfield/layout.h"

int main(int argc, char** argv) {
    const long long ticks = argc > 1 ? std::atoll(argv[1]) : 1000;
    kullerfeld::Playfield pf = kullerfeld::startedPlayfield();
    for (long long n = 0; n < ticks; ++n) kullerfeld::Timer1_Timer(pf);
    // Printing the ball keeps the ticks from being optimised away.
    std::printf("%g %g\n", double{pf.Ball.Left}, double{pf.Ball.Top});
    return 0;
}
