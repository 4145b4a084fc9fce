/*
 * Turns a growing text file into input events. poll() takes whole lines through nextLine() and
 * hands them to run(), which appends events, starts a wait or dumps a frame. Two things last
 * between polls: the unfinished line in partial_ and the frame count in waitUntilFrame_ that holds
 * back the next line.
 */
#include "platform/headless/headless_script.h"

#include "platform/test_hooks.h"
#include "platform/video.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace plat::detail {
namespace {

InputEvent mouseMove(int32_t x, int32_t y) {
    InputEvent ev;
    ev.type = InputEvent::Type::MouseMove;
    ev.x = x;
    ev.y = y;
    return ev;
}

InputEvent mouseButton(MouseButton which, bool down, int32_t x, int32_t y) {
    InputEvent ev;
    ev.type = InputEvent::Type::MouseButton;
    ev.button = which;
    ev.down = down;
    ev.x = x;
    ev.y = y;
    return ev;
}

InputEvent keyEvent(uint16_t scancode, bool down, uint16_t mods) {
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.scancode = scancode;
    ev.down = down;
    ev.mods = mods;
    return ev;
}

// Looks for a name first, then takes the text as a decimal number. The number must fill the whole
// word and fit 16 bits: "74" gives the same key as "home", while "74x", "70000" and an empty word
// fail.
bool scancodeOf(const std::string& name, uint16_t* scancode) {
    static const struct {
        const char* name;
        uint16_t code;
    } kNames[] = {{"return", hid::Return},
                  {"tab", hid::Tab},
                  {"escape", hid::Escape},
                  {"backspace", hid::Backspace},
                  {"space", hid::Space},
                  {"home", 74},
                  {"end", 77},
                  {"delete", 76}};
    for (const auto& row : kNames) {
        if (name == row.name) {
            *scancode = row.code;
            return true;
        }
    }
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), *scancode);
    return ec == std::errc() && end == name.data() + name.size();
}

} // namespace

InputScript::InputScript(const char* path) {
    if (path != nullptr && *path != 0) file_ = std::fopen(path, "rb");
    if (path != nullptr && *path != 0 && file_ == nullptr)
        std::fprintf(stderr, "input script: cannot open %s\n", path);
    // A script may ask for the frame at any point ("dump"), so every presented frame is kept.
    if (file_ != nullptr) test::keepPresentedFrames(true);
}

InputScript::~InputScript() {
    if (file_ != nullptr) std::fclose(file_);
}

// Collects bytes until a newline, which is dropped. If one poll finds "mo" and a later one "ve 5
// 5\n", the second returns "move 5 5".
bool InputScript::nextLine(std::string& line) {
    for (int c; (c = std::fgetc(file_)) != EOF;) {
        if (c == '\n') {
            line = std::move(partial_);
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // line.
            partial_.clear();
            return true;
        }
        partial_ += static_cast<char>(c);
    }
    // The writer may not have finished the line: read on from here next time.
    std::clearerr(file_);
    return false;
}

void InputScript::poll(std::vector<InputEvent>& out) {
    if (file_ == nullptr) return;
    // The wait is tested before a line is read, so a line held back stays in the file. A "frames"
    // line therefore takes effect on the very next turn of the loop.
    std::string line;
    while (presentedCount() >= waitUntilFrame_ && nextLine(line)) run(line, out);
}

// Arguments are read inside the conditions, so "move 5" fails its own branch, matches no later one
// and ends in the error message.
void InputScript::run(const std::string& line, std::vector<InputEvent>& out) {
    if (line.empty() || line[0] == '#') return;
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    int32_t x = 0, y = 0;
    if (verb == "move" && words >> x >> y) {
        out.push_back(mouseMove(x, y));
    } else if ((verb == "click" || verb == "rclick") && words >> x >> y) {
        const MouseButton which = verb == "click" ? MouseButton::Left : MouseButton::Right;
        // The move comes first, so the pointer is at the point before the button goes down.
        out.push_back(mouseMove(x, y));
        out.push_back(mouseButton(which, true, x, y));
        out.push_back(mouseButton(which, false, x, y));
    } else if ((verb == "down" || verb == "up") && words >> x >> y) {
        out.push_back(mouseButton(MouseButton::Left, verb == "down", x, y));
    } else if ((verb == "rdown" || verb == "rup") && words >> x >> y) {
        out.push_back(mouseButton(MouseButton::Right, verb == "rdown", x, y));
    } else if (verb == "key") {
        std::string name;
        uint16_t mods = 0, scancode = 0;
        // MODS may be missing and then stays 0.
        words >> name >> mods;
        if (!scancodeOf(name, &scancode)) {
            std::fprintf(stderr, "input script: no key \"%s\"\n", name.c_str());
            return;
        }
        out.push_back(keyEvent(scancode, true, mods));
        out.push_back(keyEvent(scancode, false, mods));
    } else if (verb == "text") {
        // Skips "text" and one separator; further spaces are typed. A line of five characters or
        // fewer types nothing.
        const std::string rest = line.size() > 5 ? line.substr(5) : std::string();
        for (const char c : rest) {
            InputEvent ev;
            ev.type = InputEvent::Type::Text;
            ev.text = std::string(1, c);
            out.push_back(ev);
        }
    } else if (verb == "frames" && words >> x) {
        // With 10 frames presented, "frames 3" holds the next line until the count is 13. Zero or
        // a negative number adds no wait.
        waitUntilFrame_ = presentedCount() + static_cast<uint64_t>(x > 0 ? x : 0);
    } else if (verb == "dump") {
        std::string path;
        words >> path;
        // The rename happens only after a successful write, so a test watching PATH does not meet
        // a half-written picture.
        const std::string partial = path + ".part";
        if (!path.empty() && test::writePpm(test::lastPresented(), partial))
            std::rename(partial.c_str(), path.c_str());
    } else if (verb == "close") {
        InputEvent ev;
        ev.type = InputEvent::Type::Close;
        out.push_back(ev);
    } else {
        std::fprintf(stderr, "input script: cannot read \"%s\"\n", line.c_str());
    }
}

} // namespace plat::detail
