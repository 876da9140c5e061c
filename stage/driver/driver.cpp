/*
 * Turns lines of text into commands on the running app and their replies into JSON. A line goes
 * through begin, which cuts the comment, splits off the command name and runs the function found
 * under it, first among the registered commands, then among the built-in ones. Commands act on the
 * shared Director, Application and key-value store, so each one sees the state the earlier ones
 * left. Time moves only where a command steps frames. A reply that has to wait is finished by
 * execute, which blocks, or by settle, which is asked again and again; format then makes the
 * answer line, and run ties these together over a pair of streams.
 */
#include "stage/driver/driver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <strings.h>
#include <thread>

#include "stage/application.h"
#include "stage/data/file_utils.h"
#include "stage/data/kv_store.h"
#include "stage/director.h"
#include "stage/texture.h"
#include "stage/driver/base64.h"
#include "stage/driver/draw_cost.h"
#include "stage/driver/tree_json.h"
#include "util/app_clock.h"
#include "util/json_reader.h"

namespace stage {

namespace {

using Args = std::vector<std::string>;
constexpr long kMaxFrames = 10'000'000;  // about 46 hours of simulated time

// Made on first use, so addCommand works however early it is called, and never deleted, so the map
// outlives every static object that might still reach it at exit.
std::map<std::string, DriverCommand>& registry() {
  static auto* r = new std::map<std::string, DriverCommand>();
  return *r;
}

// Returns the text with its surrounding quotes, ready to be pasted into JSON. The length is passed
// along, so a zero byte inside the text does not end it early.
std::string jsonString(const std::string& s) {
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  w.String(s.c_str(), rapidjson::SizeType(s.size()));
  return std::string(b.GetString(), b.GetSize());
}

// The whole word must be a number: for "12px" strtod stops at the "p" and the word is refused.
// "nan" and "inf" do parse, so isfinite turns them away. On failure out keeps its value.
bool toFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = float(v);
  return true;
}

bool toDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// T sets the accepted range; a number beyond it fails rather than wraps. For "10.5" from_chars
// stores 10 and stops at the dot, so the result is false although out has changed: don't use out
// after a failure.
template <class T>
bool toInt(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads two neighbouring words, a[at] and a[at + 1]. The size is tested first, so callers may ask
// beyond the end. When only the second word is bad, p.x has already been overwritten.
bool point(const Args& a, size_t at, Vec2& p) {
  return a.size() > at + 1 && toFloat(a[at], p.x) && toFloat(a[at + 1], p.y);
}

DriverReply usage(const char* text) { return DriverReply::failure(std::string("usage: ") + text); }

// Asks before each step whether the app is quitting, so a long run ends early once a frame has led
// to a quit. The calling command still reports success then.
void runFrames(long n) {
  for (long i = 0; i < n && !Application::instance().quitting(); ++i) Application::instance().stepFrame();
}

InputDispatcher& input() { return Director::instance().input(); }

// --- touch and keys ------------------------------------------------------------------------------

DriverReply cmdTap(const Args& a, const std::string&) {
  Vec2 p;
  if (a.size() != 2 || !point(a, 0, p)) return usage("tap X Y");
  // One frame runs while the finger is down, so the scene gets a step with the touch held. None
  // runs after the release; a script that needs one asks for it with `frames`.
  input().touchDown(p);
  runFrames(1);
  input().touchUp(p);
  return DriverReply::success();
}

// phase is 0 for down, 1 for move and 2 for up, and also picks the usage text. Move and up are
// refused unless a touch is active, so a script with its steps out of order hears of it.
DriverReply cmdPhase(const Args& a, int phase) {
  static const char* names[] = {"down X Y", "move X Y", "up X Y"};
  Vec2 p;
  if (a.size() != 2 || !point(a, 0, p)) return usage(names[phase]);
  if (phase == 0) input().touchDown(p);
  if (phase == 1) {
    if (!input().touchActive()) return DriverReply::failure("move without a touch down");
    input().touchMove(p);
  }
  if (phase == 2) {
    if (!input().touchActive()) return DriverReply::failure("up without a touch down");
    input().touchUp(p);
  }
  return DriverReply::success();
}

DriverReply cmdDrag(const Args& a, const std::string&) {
  Vec2 from, to;
  long frames = 10;
  if ((a.size() != 4 && a.size() != 5) || !point(a, 0, from) || !point(a, 2, to))
    return usage("drag X1 Y1 X2 Y2 [FRAMES]");
  if (a.size() == 5 && (!toInt(a[4], frames) || frames < 1 || frames > 100000))
    return usage("drag X1 Y1 X2 Y2 [FRAMES] (FRAMES from 1 to 100000)");
  input().touchDown(from);
  // Counting from 1 makes the last t exactly 1. A drag from x 0 to x 100 in 4 frames moves to 25,
  // 50, 75 and 100, with one frame before each move. The release follows the last move without a
  // frame between them.
  for (long i = 1; i <= frames; ++i) {
    runFrames(1);
    float t = float(i) / float(frames);
    input().touchMove(from + (to - from) * t);
  }
  input().touchUp(to);
  return DriverReply::success();
}

DriverReply cmdBack(const Args& a, const std::string&) {
  if (!a.empty()) return usage("back");
  input().keyDown(Key::Back);
  input().keyUp(Key::Back);
  return DriverReply::success();
}

DriverReply cmdKey(const Args& a, const std::string&) {
  if (a.size() != 1) return usage("key [ctrl+]NAME");
  std::string name = a[0];
  bool control = false;
  // The length must exceed 5, so a bare "ctrl+" is looked up as a key name instead of leaving an
  // empty one. The prefix matches in upper or lower case.
  if (name.size() > 5 && strncasecmp(name.c_str(), "ctrl+", 5) == 0) {
    control = true;
    name = name.substr(5);
  }
  Key k = keyFromName(name);
  if (k == Key::Unknown) return DriverReply::failure("unknown key: " + a[0]);
  input().setControlDown(control);
  input().keyDown(k);
  input().keyUp(k);
  // Let go again whatever the key was, so that the modifier does not carry over into the next
  // command.
  input().setControlDown(false);
  return DriverReply::success();
}

// --- time ----------------------------------------------------------------------------------------

DriverReply cmdFrames(const Args& a, const std::string&) {
  long n = 0;
  if (a.size() != 1 || !toInt(a[0], n) || n < 0 || n > kMaxFrames)
    return usage("frames N (N from 0 to 10000000)");
  runFrames(n);
  return DriverReply::success();
}

DriverReply cmdWait(const Args& a, const std::string&) {
  double s = 0;
  if (a.size() != 1 || !toDouble(a[0], s) || s < 0 || s * 60 > double(kMaxFrames))
    return usage("wait SECONDS (at most 166666)");
  // Seconds become frames at 60 a second, rounded to the nearest: 0.5 gives 30 frames, 0.01 gives
  // 1 (from 0.6) and 0.005 gives none (from 0.3). The largest whole number of seconds allowed,
  // 166666, gives 9999960 frames, just under kMaxFrames.
  runFrames(long(std::llround(s * 60.0)));
  return DriverReply::success();
}

DriverReply cmdTime(const Args& a, const std::string&) {
  int64_t t = 0;
  if (a.size() != 1 || !toInt(a[0], t)) return usage("time EPOCH");
  // The wall clock can be set only while it is simulated; otherwise the command fails and changes
  // nothing.
  if (!appclock::isSimulated()) return DriverReply::failure("time needs --headless");
  appclock::setWall(t);
  return DriverReply::success();
}

DriverReply cmdBackground(const Args& a, bool background) {
  if (!a.empty()) return usage(background ? "background" : "foreground");
  if (background)
    Application::instance().enterBackground();
  else
    Application::instance().enterForeground();
  return DriverReply::success();
}

// --- looking at the screen -------------------------------------------------------------------------

DriverReply cmdShot(const Args& a, const std::string& rest) {
  if (rest.empty()) return usage("shot FILE");
  Director& d = Director::instance();
  // Draws afresh, so the picture shows what earlier commands changed even when no frame has run
  // since. No time passes for the scene here.
  d.draw(d.canvas());
  SDL_Surface* s = d.canvas().frameSurface();
  if (!s) return DriverReply::failure("nothing to take a picture of");
  if (IMG_SavePNG(s, rest.c_str()) != 0)
    return DriverReply::failure("cannot write " + rest + ": " + IMG_GetError());
  (void)a;
  return DriverReply::success();
}

DriverReply cmdTree(const Args&, const std::string& rest) {
  Director& d = Director::instance();
  std::string tree = nodeJson(d.runningScene(), true);
  std::string json = "{\"tree\":" + tree;
  // The overlay is left out while it has no children, so readers of the answer must not count on
  // that member.
  if (!d.overlay()->children().empty()) json += ",\"overlay\":" + nodeJson(d.overlay(), true);
  json += "}";
  if (rest.empty()) return DriverReply::success(json);
  std::ofstream out(rest, std::ios::binary | std::ios::trunc);
  out << json << "\n";
  // Closed before the test, because closing flushes the buffer: a write that fails only then, as
  // on a full disk, still turns into a failure.
  out.close();
  if (!out) return DriverReply::failure("cannot write " + rest);
  return DriverReply::success();
}

DriverReply cmdFind(const Args& a, const std::string& rest) {
  if (rest.empty()) return usage("find NAME");
  Director& d = Director::instance();
  // The scene is searched first, so a node there hides one of the same name in the overlay.
  const Node* n = findNodeByName(d.runningScene(), rest);
  if (!n) n = findNodeByName(d.overlay(), rest);
  (void)a;
  return DriverReply::success("{\"found\":" + nodeJson(n, false) + "}");
}

// --- stored state ------------------------------------------------------------------------------------

DriverReply cmdKv(const Args& a, const std::string& rest) {
  if (rest.empty()) return usage("kv KEY");
  (void)a;
  std::string type, text;
  // A key that is not stored counts as a success with the value null, which a script can tell
  // apart from a stored empty string, answered as "".
  if (!KeyValueStore::instance().rawValue(rest, type, text)) return DriverReply::success("{\"value\":null}");
  std::string v;
  if (type == "int" || type == "float" || type == "double") {
    double num = 0;
    // The stored text goes out unquoted only if it reads as a finite number. Something like "nan",
    // which JSON has no number for, is sent as a string so that the answer still parses.
    v = toDouble(text, num) ? text : jsonString(text);
  } else if (type == "bool") {
    v = (text == "true" || text == "1") ? "true" : "false";
  } else {
    v = jsonString(text);
  }
  return DriverReply::success("{\"value\":" + v + "}");
}

DriverReply cmdSetKv(const Args& a, const std::string& rest) {
  if (a.size() < 2) return usage("setkv KEY TYPE VALUE");
  const std::string& key = a[0];
  const std::string& type = a[1];
  // The value is everything after the type, spaces included; a JSON string literal is unquoted.
  size_t at = rest.find(type, rest.find(key) + key.size());
  // The search for the type starts behind the key, so a key containing the type's name does no
  // harm. In `setkv int_max int 7` it starts at 7 and finds "int" at 8; the text from 11 on is "
  // 7", and the leading blank goes next.
  std::string value = at == std::string::npos ? "" : rest.substr(at + type.size());
  size_t first = value.find_first_not_of(" \t");
  value = first == std::string::npos ? "" : value.substr(first);
  KeyValueStore& kv = KeyValueStore::instance();
  if (type == "string") {
    // A quoted value is read as a JSON literal. That is the way to store blanks at either end,
    // which trimming removes otherwise, or escapes such as a line break. Without a leading quote
    // the text is stored as it stands, and no text at all stores an empty string.
    if (!value.empty() && value.front() == '"') {
      rapidjson::Document d;
      if (!jsonread::parse(value, d) || !d.IsString()) return DriverReply::failure("bad string literal: " + value);
      value.assign(d.GetString(), d.GetStringLength());
    }
    kv.setString(key, value);
  } else if (a.size() != 3) {
    return usage("setkv KEY TYPE VALUE");
  } else if (type == "int") {
    int v = 0;
    if (!toInt(value, v)) return DriverReply::failure("not an int: " + value);
    kv.setInt(key, v);
  } else if (type == "bool") {
    if (value == "true" || value == "1")
      kv.setBool(key, true);
    else if (value == "false" || value == "0")
      kv.setBool(key, false);
    else
      return DriverReply::failure("not a bool: " + value);
  } else if (type == "float" || type == "double") {
    double v = 0;
    if (!toDouble(value, v)) return DriverReply::failure("not a number: " + value);
    if (type == "float")
      kv.setFloat(key, float(v));
    else
      kv.setDouble(key, v);
  } else {
    return DriverReply::failure("unknown type " + type + " (int, bool, float, double or string)");
  }
  // Reached only when a value was set, since the failures above return early. The flush comes
  // before the reply, so a script that reads "ok" knows it has been asked for.
  kv.flush();
  return DriverReply::success();
}

DriverReply cmdFile(const Args& a, const std::string& rest) {
  if (a.size() != 1) return usage("file PATH");
  const std::string& path = a[0];
  // Only files below the writable directory: no absolute paths, no way up.
  if (path.empty() || path[0] == '/') return DriverReply::failure("PATH must be relative to the data directory");
  std::stringstream parts(path);
  // Whole path parts are compared, not letters: "a/../b" is refused, while a name such as
  // "notes..txt" passes.
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part == "..") return DriverReply::failure("PATH must not leave the data directory");
  std::ifstream in(FileUtils::instance().writableDir() + path, std::ios::binary);
  if (!in) return DriverReply::failure("no such file: " + path);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return DriverReply::failure("cannot read " + path);
  (void)rest;
  return DriverReply::success("{\"size\":" + std::to_string(bytes.size()) + ",\"base64\":\"" +
                              base64Encode(bytes) + "\"}");
}

DriverReply cmdPictures(const Args& a, const std::string&) {
  if (!a.empty()) return usage("pictures");
  return DriverReply::success("{\"pictures\":" + std::to_string(TextureCache::instance().size()) + "}");
}

// What the screen asks of the frame loop now: how long it may go without a frame (null: until
// something wakes it) and, when the next frame is wanted, what wants it. POLL: per-frame updates
// run that often only, as the web page's loop runs them after a frame that drew nothing.
DriverReply cmdQuiet(const Args& a, const std::string&) {
  double poll = 0;
  // Written as !(poll >= 0) so that anything not provably zero or more is refused. The accepted
  // range is 0 to 60 seconds, and leaving the word out means 0.
  if (a.size() > 1 || (a.size() == 1 && (!toDouble(a[0], poll) || !(poll >= 0) || poll > 60)))
    return usage("quiet [POLL_SECONDS]");
  std::string why;
  const double quiet = Director::instance().quietSeconds(&why, poll);
  // Starts as null and stays so for an endless wait, because JSON has no infinity. A finite one is
  // printed with four decimals, for example 0.5000.
  char seconds[32] = "null";
  if (std::isfinite(quiet)) snprintf(seconds, sizeof seconds, "%.4f", quiet);
  return DriverReply::success(std::string("{\"quiet_s\":") + seconds + ",\"busy\":" + jsonString(why) + "}");
}

// Stands in for `host` and `answer` while nobody has registered them. Registered commands are
// looked up first, so this replies only before addCommand or after removeCommand, and says more
// than "unknown command" would.
DriverReply noTestingHost(const Args&, const std::string&) {
  return DriverReply::failure("no testing host");
}

// Never changed once built; begin looks here only after the registry had no such name. The small
// lambdas fix the extra argument of handlers that serve several commands.
const std::map<std::string, DriverCommand>& builtIns() {
  static const auto* m = new std::map<std::string, DriverCommand>{
      {"tap", cmdTap},
      {"down", [](const Args& a, const std::string&) { return cmdPhase(a, 0); }},
      {"move", [](const Args& a, const std::string&) { return cmdPhase(a, 1); }},
      {"up", [](const Args& a, const std::string&) { return cmdPhase(a, 2); }},
      {"drag", cmdDrag},
      {"back", cmdBack},
      {"key", cmdKey},
      {"frames", cmdFrames},
      {"wait", cmdWait},
      {"background", [](const Args& a, const std::string&) { return cmdBackground(a, true); }},
      {"foreground", [](const Args& a, const std::string&) { return cmdBackground(a, false); }},
      {"shot", cmdShot},
      {"tree", cmdTree},
      {"find", cmdFind},
      {"kv", cmdKv},
      {"setkv", cmdSetKv},
      {"time", cmdTime},
      {"file", cmdFile},
      {"drawcost", drawCostCommand},
      {"pictures", cmdPictures},
      {"quiet", cmdQuiet},
      {"host", noTestingHost},
      {"answer", noTestingHost},
  };
  return *m;
}

// Cuts a comment: '#' at the start of a word, outside double quotes.
std::string withoutComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    if (c == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

// Carriage returns go too, so scripts with Windows line ends work. A string of nothing but blanks
// gives an empty one.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

void Driver::addCommand(const std::string& name, DriverCommand command) {
  registry()[name] = std::move(command);
}

// Removing a name that was never registered does nothing. If a built-in command has the same name,
// it answers again from now on.
void Driver::removeCommand(const std::string& name) { registry().erase(name); }

// Leaves `started` unset: begin fills it in when the command returns, and the time limit counts
// from there.
DriverReply DriverReply::later(DriverWait w) {
  DriverReply r;
  r.wait = std::make_shared<DriverWait>(std::move(w));
  return r;
}

DriverReply Driver::execute(const std::string& line, bool& quit) {
  DriverReply r = begin(line, quit);
  if (!r.waiting()) return r;
  const DriverWait& w = *r.wait;
  bool done = false;
  // With a block function the wait is left to it, given the full limit. Without one, ready is
  // asked every 2 ms; it is asked before the clock is read, so even a limit of 0 gets one try.
  if (w.block) {
    done = w.block(w.limitMs);
  } else {
    const auto end = w.started + std::chrono::milliseconds(w.limitMs);
    while (!(done = w.ready()) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done ? w.answer() : DriverReply::failure(w.lateError);
}

bool Driver::settle(DriverReply& reply) {
  if (!reply.waiting()) return true;
  // Holds its own share of the wait, because assigning to reply drops the share reply had, and the
  // wait must outlive that. Since ready is asked before the deadline, an answer that came late but
  // before this call still counts.
  const std::shared_ptr<DriverWait> w = reply.wait;
  if (w->ready())
    reply = w->answer();
  else if (std::chrono::steady_clock::now() >= w->started + std::chrono::milliseconds(w->limitMs))
    reply = DriverReply::failure(w->lateError);
  else
    return false;
  return true;
}

DriverReply Driver::begin(const std::string& raw, bool& quit) {
  quit = false;
  std::string line = trim(withoutComment(raw));
  if (line.empty()) return DriverReply::success();
  size_t sp = line.find_first_of(" \t");
  std::string name = line.substr(0, sp);
  // rest keeps the blanks between words, args does not: `shot my dir/a.png` gives rest "my
  // dir/a.png" and two args. Commands taking a name or file with spaces therefore read rest.
  std::string rest = sp == std::string::npos ? "" : trim(line.substr(sp));
  Args args;
  {
    std::istringstream words(rest);
    std::string w;
    while (words >> w) args.push_back(w);
  }
  // Handled before either table is searched, so a command registered under this name would never
  // run.
  if (name == "quit") {
    if (!args.empty()) return usage("quit");
    quit = true;
    return DriverReply::success();
  }
  // A copy rather than a reference into the map, so a command may replace or remove itself while
  // it runs. An empty function registered under a name ends up as "unknown command".
  DriverCommand cmd;
  if (auto it = registry().find(name); it != registry().end())
    cmd = it->second;
  else if (auto b = builtIns().find(name); b != builtIns().end())
    cmd = b->second;
  if (!cmd) return DriverReply::failure("unknown command: " + name);
  // An exception from a command becomes a failure reply, so one bad command does not end the
  // conversation.
  try {
    DriverReply r = cmd(args, rest);
    // The clock starts once the command has returned, so the time it took to launch its work is
    // not counted against limitMs.
    if (r.waiting()) r.wait->started = std::chrono::steady_clock::now();
    return r;
  } catch (const std::exception& e) {
    return DriverReply::failure(std::string("command failed: ") + e.what());
  } catch (...) {
    return DriverReply::failure("command failed");
  }
}

// Looks at ok, error and json but not at wait, so a reply that is still waiting must be settled
// first or it would read as a plain success.
std::string Driver::format(const DriverReply& reply) {
  std::string out = reply.ok ? "{\"ok\":true" : "{\"ok\":false,\"error\":" + jsonString(reply.error);
  if (!reply.json.empty()) {
    rapidjson::Document d;
    // The app's own answer, never walked below its top: a deep scene tree must not be refused.
    jsonread::Options ownAnswer;
    ownAnswer.maxDepth = std::numeric_limits<int>::max();
    if (jsonread::parse(reply.json, d, nullptr, ownAnswer) && d.IsObject()) {
      // The members are spliced in as text: {"size":3} becomes {"ok":true,"size":3}. An empty
      // object adds nothing, which avoids a comma with no member behind it.
      if (d.MemberCount() > 0) {
        size_t open = reply.json.find('{');
        out += "," + reply.json.substr(open + 1, reply.json.rfind('}') - open - 1);
      }
      return out + "}";
    }
    // A success whose extra text is not a JSON object is turned into a failure. A reply that
    // failed already keeps its own error and just loses the extra text.
    if (reply.ok) return "{\"ok\":false,\"error\":\"command gave a malformed answer\"}";
  }
  return out + "}";
}

int Driver::run(std::istream& in, std::ostream& out) {
  bool allOk = true;
  std::string line;
  while (!Application::instance().quitting() && std::getline(in, line)) {
    bool quit = false;
    // Blank and comment lines are skipped here, because execute would return a success for them
    // and an answer line would be printed that the other side does not expect.
    std::string trimmed = trim(withoutComment(line));
    if (trimmed.empty()) continue;
    DriverReply r = execute(line, quit);
    // One failure settles the exit code, yet the remaining lines still run.
    allOk = allOk && r.ok;
    out << format(r) << '\n';
    out.flush();
    if (quit) break;
  }
  return allOk ? 0 : 1;
}

}  // namespace stage
