/*
 * Prints render progress to stderr, limited by time on a terminal and by tenths elsewhere. The
 * constructor fixes the mode and the start time, update decides whether a line is due, and print
 * draws it and records what finish needs to complete the display.
 */
#include "tools/host/ProgressMeter.h"

#include <cstdio>

#if JUCE_WINDOWS
   #include <io.h>
#else
   #include <unistd.h>
#endif

bool ProgressMeter::stderrIsTerminal()
{
#if JUCE_WINDOWS
    return _isatty (_fileno (stderr)) != 0;
#else
    return isatty (fileno (stderr)) != 0;
#endif
}

ProgressMeter::ProgressMeter (juce::int64 totalSamples, double rate, std::optional<bool> enabled)
    : total (juce::jmax ((juce::int64) 1, totalSamples)),
      sampleRate (rate),
      shown (enabled.value_or (stderrIsTerminal())),
      forced (enabled.value_or (false)),
      terminal (stderrIsTerminal()),
      startedAt (juce::Time::getMillisecondCounter())
{
}

ProgressMeter::~ProgressMeter()
{
    finish();
}

void ProgressMeter::update (juce::int64 samplesDone)
{
    if (! shown)
        return;

    const auto now = juce::Time::getMillisecondCounter();

    // Unsigned subtraction keeps the elapsed time right even when the millisecond counter wraps.
    if (! forced && now - startedAt < 250)
        return;

    if (terminal)
    {
        if (now - lastDrawnAt >= 100)
        {
            lastDrawnAt = now;
            print (samplesDone);
        }
    }
    else
    {
        // With 96000 samples in total, 48000 done gives 5. lastTenth starts at -1, so tenth 0
        // prints as well.
        const auto tenth = (int) (10 * samplesDone / total);

        if (tenth != lastTenth)
        {
            lastTenth = tenth;
            print (samplesDone);
        }
    }
}

void ProgressMeter::finish()
{
    if (finished)
        return;

    finished = true;

    // Draws the total only if something was shown before and it was not already the total, so a
    // silent short render stays silent.
    if (shown && drewSomething && lastPrinted != total)
    {
        print (total);

        if (terminal)
            std::fputc ('\n', stderr);
    }
}

void ProgressMeter::print (juce::int64 samplesDone)
{
    drewSomething = true;
    lastPrinted = samplesDone;
    const auto percent = (int) (100 * samplesDone / total);
    const auto line = juce::String::formatted ("rendering %3d%%  %.1f s of %.1f s", percent,
                                               (double) samplesDone / sampleRate, (double) total / sampleRate);

    if (terminal)
        std::fprintf (stderr, "\r%s", line.toRawUTF8());
    else
        std::fprintf (stderr, "%s\n", line.toRawUTF8());

    std::fflush (stderr);
}
