/*
 * Turns the command line into a set of options or one error message, and supplies the help text.
 * Parse walks the arguments once from left to right and stops at the first error. Each branch
 * checks its own value, while rules that involve several options run after the loop, so the order
 * in which options are typed does not matter to them. A rejected value may already be stored, so a
 * caller has to look at the error before using the options.
 */
#include "app/Cli.h"

#include <charconv>

#include "engine/core/Log.h"

namespace pl::app {

namespace {
constexpr long kMaxTaps = 1'000'000'000;
// This bound also lets --levels narrow an accepted number from long to int without loss.
constexpr long kMaxLevel = 1'000'000;

// An argument as a message shows it: quoted, control and non-UTF-8 bytes escaped, a long one cut.
std::string Shown(const std::string& arg) { return "'" + Log::Echo(arg) + "'"; }

// The whole text must be the number: "12x" stops before the end and fails, as do an empty text and
// a value too large for long. A leading minus is accepted, so callers check the sign themselves; a
// plus or a leading space is not.
bool ToLong(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

// Defaults and ranges are written out here by hand, so a change to an option in Parse needs the
// matching change in this text.
std::string Usage() {
    return "usage: parkline [options]\n"
           "  --headless            run without a window, frames of 1/60 s as fast as possible\n"
           "  --frames N            stop after N frames (headless default 600, with --script no\n"
           "                        limit; with --screenshot 30)\n"
           "  --prefs FILE          the store file (default $XDG_DATA_HOME/parkline/prefs.json)\n"
           "  --screenshot FILE     render in the window, save the last frame as PNG, exit\n"
           "  --scene NAME          start in this scene instead of the first one\n"
           "                        (--scene Showcase: the template game modes' showcase; --scene Demo:\n"
           "                        the engine demo)\n"
           "  --size WxH            window or screen size in pixels (default 540x960)\n"
           "  --msaa N              window multisampling: 0 (none), 2, 4 or 8 samples (default 4,\n"
           "                        none on a software rasteriser)\n"
           "  --set KEY=VALUE       before the first frame, store VALUE under the data key KEY\n"
           "                        (repeatable; the value must be of the key's type)\n"
           "  --script FILE         run the commands of FILE once \"Main\" is set up (in the window,\n"
           "                        or headless with --headless)\n"
           "  --dump-state          print the game state as one JSON line at exit\n"
           "  --dev                 the developer switch: the settings panel's button, the frame\n"
           "                        counter\n"
           "  --sdk-never-ready     the publishing SDK never gets ready: the run stays on the\n"
           "                        loading scene\n"
           "  --monkey N            headless: N random taps over levels, fails on a crash, an error\n"
           "                        line or a stuck level (the developer switch is on; without\n"
           "                        --prefs the store is kept in memory only)\n"
           "  --autoplay            headless: plan each level on a model of the rules and play it\n"
           "                        through taps; one line per level, then a summary\n"
           "  --seed S              the monkey's seed (default 1): a seed replays the same run;\n"
           "                        with --autoplay or --script it fixes the game's random draws\n"
           "  --levels A-B          the monkey's levels (default 1-30); the autoplay stores\n"
           "                        Level = A and plays until level B is completed (without it,\n"
           "                        the stored level)\n"
           "  --keep-going          the monkey goes on after a failure and sums them up at the end\n"
           "  --report-md FILE      with --autoplay: write the levels table (docs/levels.md) to FILE\n"
           "  --hints N             with --autoplay: give N random orders that still leave a win\n"
           "                        (drawn from --seed), then follow the hint one order at a time\n"
           "  --verbose             also print debug log lines\n"
           "  --help                print this text\n";
}

// When an option is repeated the last value wins, except for --set, whose entries are collected in
// the order given.
ParseResult Parse(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto value = [&](size_t& i, const std::string& flag, std::string& out) {
        // Searching backwards from position 0 tests for a prefix only. In "--prefs --dev" the file
        // name counts as missing instead of being read as "--dev", while "-5" passes and is left
        // to the range check of its option.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            r.error = flag + " needs a value";
            return false;
        }
        // Advancing the caller's index keeps the loop from reading the value as an option of its
        // own.
        out = args[++i];
        return true;
    };
    // An empty file name would quietly mean "the default" or "none": the player's own store,
    // or no script and no picture while the run reports success.
    auto path = [&](size_t& i, const std::string& flag, std::string& out) {
        // The emptiness test runs only if a value was read, so the message about a missing value
        // is not overwritten.
        if (value(i, flag, out) && out.empty()) r.error = flag + " needs a file name, not an empty text";
    };
    // A seed or range typed with its default value looks the same as one left out, so their
    // presence is tracked apart from the value.
    bool seedGiven = false, levelsGiven = false;
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a mistake in a later argument still sets the error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames") {
            // When the value is missing the range check is skipped, which leaves the message from
            // value in place. 0 frames is accepted.
            if (value(i, a, v) && (!ToLong(v, o.frames) || o.frames < 0)) r.error = "--frames needs a whole number >= 0, not " + Shown(v);
        } else if (a == "--prefs") {
            path(i, a, o.prefsPath);
        } else if (a == "--screenshot") {
            path(i, a, o.screenshotPath);
        } else if (a == "--scene") {
            value(i, a, o.scene);
        } else if (a == "--set") {
            if (value(i, a, v)) {
                // Only the first equals sign matters: "K=a=b" is kept whole, "K=" has an empty
                // value, and "=5" is refused for having no key. The type of the value is not
                // examined here.
                const size_t eq = v.find('=');
                if (eq == std::string::npos || eq == 0)
                    r.error = "--set needs KEY=VALUE, not " + Shown(v);
                else
                    o.sets.push_back(v);
            }
        } else if (a == "--script") {
            path(i, a, o.scriptPath);
        } else if (a == "--dump-state") {
            o.dumpState = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--sdk-never-ready") {
            o.sdkNeverReady = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--report-md") {
            path(i, a, o.reportMdPath);
        } else if (a == "--hints") {
            long n = 0;
            if (value(i, a, v) && (!ToLong(v, n) || n < 0 || n > 1000))
                r.error = "--hints needs a whole number of random orders from 0 to 1000, not " + Shown(v);
            // Also runs after an error, when the number is of no use; an accepted one is at most
            // 1000 and fits an int.
            o.hintsAfter = int(n);
        } else if (a == "--keep-going") {
            o.keepGoing = true;
        } else if (a == "--monkey") {
            if (value(i, a, v) && (!ToLong(v, o.monkeyTaps) || o.monkeyTaps < 0 || o.monkeyTaps > kMaxTaps))
                r.error = "--monkey needs a whole number of taps from 0 to " + std::to_string(kMaxTaps) + ", not " + Shown(v);
        } else if (a == "--seed") {
            unsigned long long s = 0;
            if (value(i, a, v)) {
                // For an unsigned type from_chars accepts no minus sign, so "-1" is an error and
                // does not wrap around to a huge seed.
                const auto res = std::from_chars(v.data(), v.data() + v.size(), s);
                if (res.ec != std::errc() || res.ptr != v.data() + v.size())
                    r.error = "--seed needs a whole number from 0 to 18446744073709551615, not " + Shown(v);
                o.seed = s;
                seedGiven = true;
            }
        } else if (a == "--levels") {
            if (value(i, a, v)) {
                const size_t dash = v.find('-');
                long first = 0, last = 0;
                // A single number stands for a range of one level: "5" gives 5 to 5, with the
                // comma expression copying first into last. "3-7" is split at the dash, and "-3"
                // fails because the part before the dash is empty.
                const bool ok = dash == std::string::npos ? ToLong(v, first) && (last = first, true)
                                                          : ToLong(v.substr(0, dash), first) && ToLong(v.substr(dash + 1), last);
                if (!ok || first < 1 || last < first || last > kMaxLevel)
                    r.error = "--levels needs A-B with 1 <= A <= B <= " + std::to_string(kMaxLevel) + ", not " + Shown(v);
                o.firstLevel = int(first);
                o.lastLevel = int(last);
                levelsGiven = true;
            }
        } else if (a == "--size") {
            if (value(i, a, v)) {
                const size_t x = v.find('x');
                long w = 0, h = 0;
                // The missing separator is tested first, so the text is split only at a real
                // position. "540x960x2" fails because "960x2" is not a whole number.
                if (x == std::string::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < 16 ||
                    h < 16 || w > 8192 || h > 8192)
                    r.error = "--size needs WxH between 16 and 8192, not " + Shown(v);
                o.width = int(w);
                o.height = int(h);
            }
        } else if (a == "--msaa") {
            long n = 0;
            if (value(i, a, v) && (!ToLong(v, n) || (n != 0 && n != 2 && n != 4 && n != 8)))
                r.error = "--msaa needs 0, 2, 4 or 8, not " + Shown(v);
            o.msaa = int(n);
        } else {
            // Bare words end up here as well, since no argument is taken by position.
            r.error = "unknown option " + Shown(a);
        }
    }
    // A negative count means that --monkey was not given; 0 taps is a valid request and still has
    // to meet these rules.
    if (r.error.empty() && o.monkeyTaps >= 0) {
        if (!o.headless) r.error = "--monkey needs --headless";
        else if (!o.scriptPath.empty()) r.error = "--monkey and --script do not go together";
    }
    // Like the other checks after the loop, this one runs only while there is no error, so the
    // first message found is the one kept.
    if (r.error.empty() && o.keepGoing && o.monkeyTaps < 0) r.error = "--keep-going needs --monkey";
    o.seedGiven = seedGiven;
    o.levelsGiven = levelsGiven;
    if (r.error.empty() && o.autoplay) {
        // The pair of --monkey and --script was already refused above, so only the pairs with
        // --autoplay remain to be tested.
        if (!o.headless) r.error = "--autoplay needs --headless";
        else if (!o.scriptPath.empty()) r.error = "--autoplay and --script do not go together";
        else if (o.monkeyTaps >= 0) r.error = "--autoplay and --monkey do not go together";
    }
    if (r.error.empty() && !o.autoplay && !o.reportMdPath.empty()) r.error = "--report-md needs --autoplay";
    // 0 counts as given: it asks for no random orders and lets the autoplay follow the hint from
    // the start. Only a negative value means that the option is absent.
    if (r.error.empty() && !o.autoplay && o.hintsAfter >= 0) r.error = "--hints needs --autoplay";
    if (r.error.empty() && o.monkeyTaps < 0 && !o.autoplay && levelsGiven) r.error = "--levels needs --monkey or --autoplay";
    // A seed is also accepted with a script, whereas the check above refuses a level range there.
    if (r.error.empty() && o.monkeyTaps < 0 && !o.autoplay && o.scriptPath.empty() && seedGiven)
        r.error = "--seed needs --monkey, --autoplay or --script";
    return r;
}

}  // namespace pl::app
