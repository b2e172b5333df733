#include "app/Cli.h"

#include <charconv>

namespace pl::app {

namespace {
bool ToLong(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

std::string Usage() {
    return "usage: parkline [options]\n"
           "  --headless            run without a window, frames of 1/60 s as fast as possible\n"
           "  --frames N            stop after N frames (headless default 600, with --script no\n"
           "                        limit; with --screenshot 30)\n"
           "  --prefs FILE          the store file (default $XDG_DATA_HOME/parkline/prefs.json)\n"
           "  --screenshot FILE     render in the window, save the last frame as PNG, exit\n"
           "  --scene NAME          start in this scene instead of the first one\n"
           "  --size WxH            window or screen size in pixels (default 540x960)\n"
           "  --set KEY=VALUE       before the first frame, store VALUE under the data key KEY\n"
           "                        (repeatable; the value must be of the key's type)\n"
           "  --script FILE         headless: run the commands of FILE once \"Main\" is set up\n"
           "  --dump-state          headless: print the game state as one JSON line at exit\n"
           "  --verbose             also print debug log lines\n"
           "  --help                print this text\n";
}

ParseResult Parse(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto value = [&](size_t& i, const std::string& flag, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            r.error = flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames") {
            if (value(i, a, v) && (!ToLong(v, o.frames) || o.frames < 0)) r.error = "--frames needs a whole number >= 0, not '" + v + "'";
        } else if (a == "--prefs") {
            value(i, a, o.prefsPath);
        } else if (a == "--screenshot") {
            value(i, a, o.screenshotPath);
        } else if (a == "--scene") {
            value(i, a, o.scene);
        } else if (a == "--set") {
            if (value(i, a, v)) {
                const size_t eq = v.find('=');
                if (eq == std::string::npos || eq == 0)
                    r.error = "--set needs KEY=VALUE, not '" + v + "'";
                else
                    o.sets.push_back(v);
            }
        } else if (a == "--script") {
            value(i, a, o.scriptPath);
        } else if (a == "--dump-state") {
            o.dumpState = true;
        } else if (a == "--size") {
            if (value(i, a, v)) {
                const size_t x = v.find('x');
                long w = 0, h = 0;
                if (x == std::string::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < 16 ||
                    h < 16 || w > 8192 || h > 8192)
                    r.error = "--size needs WxH between 16 and 8192, not '" + v + "'";
                o.width = int(w);
                o.height = int(h);
            }
        } else {
            r.error = "unknown option '" + a + "'";
        }
    }
    if (r.error.empty() && !o.headless) {
        if (!o.scriptPath.empty()) r.error = "--script needs --headless";
        else if (o.dumpState) r.error = "--dump-state needs --headless";
    }
    return r;
}

}  // namespace pl::app
