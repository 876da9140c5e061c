/*
 * Turns recipes and hand-written files into a flat list of jobs, then works through it in forked
 * processes. runPipeline sets the palette, loadRecipes gathers recipes, and planJobs settles paths
 * and rejects bad names, kinds and clashes before any output is written. runWorkers then lets
 * processes claim jobs by index until the list is used up. Jobs point into the recipe vector, so
 * it must stay unmoved while they exist. A fault in loading or planning ends the run, while a
 * failing job is reported and the rest go on.
 */
#include "tools/assetgen/pipeline.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "tools/assetgen/colour.h"
#include "tools/assetgen/image_io.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/recipe.h"
#include "tools/assetgen/sound.h"
#include "tools/assetgen/recipe_view.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// Workers write at once; one write per message keeps their lines whole.
void report(const std::string& message) {
  std::string line = "assetgen: " + message + "\n";
  // Goes straight to descriptor 2, past the stream buffers that each forked worker holds its own
  // copy of. A failed write is dropped, as there is nowhere left to report it.
  ssize_t ignored = ::write(2, line.data(), line.size());
  (void)ignored;
}

// Lies in the resource root and holds one relative output path per line. runPipeline writes it and
// removeStale reads it on the next run.
const char* const kListFile = ".assetgen-files";

// One output file to make. The recipe is borrowed from runPipeline's vector, and a null one makes
// runJob read source instead of rendering.
struct Job {
  const Recipe* recipe = nullptr;  // null for a copy
  std::string lang;                // language the recipe is drawn in
  std::string output;              // relative to the resource root
  std::string source;              // a copy's source file
  int weight = 1;                  // rough cost, so the heavy jobs start first
};

// Letters, digits, "_-./+" and inner spaces ("+" and spaces for names that a game fixes, such
// as "click+1/3.png").
bool safeName(const std::string& n) {
  // Refuses absolute paths and any "..", even inside a word such as "a..b.png", so a name joined
  // to the output root stays below it.
  if (n.empty() || n[0] == '/' || n.find("..") != std::string::npos) return false;
  // Spaces only inside a name: some files the games ask for carry them (the hex tangram's
  // animation files), but a leading or trailing one is always a slip.
  if (n.front() == ' ' || n.back() == ' ' || n.find(" /") != std::string::npos ||
      n.find("/ ") != std::string::npos)
    return false;
  for (char c : n)
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/' ||
          c == '+' || c == ' '))
      return false;
  return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the subtraction is unsigned and would wrap for a string
  // shorter than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The pointer leads into the static table of folderRules, so it stays valid for the whole run.
// Null means the folder is not a resource folder.
const FolderRule* ruleFor(const std::string& folder) {
  for (const FolderRule& r : folderRules())
    if (folder == r.name) return &r;
  return nullptr;
}

bool hasSub(const FolderRule& r, const std::string& sub) {
  return std::find(r.subs.begin(), r.subs.end(), sub) != r.subs.end();
}

// An empty ext takes every regular file; otherwise ext includes the dot, as in ".recipe". A
// missing folder gives an empty list, so the parts of the content tree are optional.
std::vector<fs::path> filesBelow(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext)) out.push_back(e.path());
  // Directory iteration has no fixed order. Sorting keeps the parse order, and with it which
  // styles are already known, the same on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

bool loadRecipes(const Options& o, std::vector<Recipe>& recipes, std::string& error) {
  std::map<std::string, std::map<std::string, std::string>> styles;
  // Styles first (content/pictures/styles.recipe and any *.style file), then the recipes, so a
  // recipe may use a style from any file.
  std::vector<std::pair<fs::path, std::string>> files;  // path, folder ("" for shared styles)
  for (const char* top : {"pictures", "sounds"}) {
    fs::path root = fs::path(o.content) / top;
    for (const fs::path& p : filesBelow(root, ".recipe")) {
      // The first path component is the resource folder: "shudu_v4/Main/a.recipe" gives
      // "shudu_v4". A file directly in the root, such as "styles.recipe", has a single component
      // and gets "".
      fs::path rel = fs::relative(p, root);
      std::string folder = rel.begin()->string();
      if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) folder = "";
      files.emplace_back(p, folder);
    }
  }
  // Moves the files with no folder to the front. Being stable, the sort otherwise keeps pictures
  // before sounds and each group in path order.
  std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.second.empty() && !b.second.empty();
  });
  for (const auto& [path, folder] : files) {
    std::string text;
    if (!readFile(path.string(), text)) {
      error = "cannot read " + path.string();
      return false;
    }
    std::vector<Recipe> got;
    ParseError pe;
    std::string shown = fs::relative(path, o.content).string();
    // The styles map is carried from file to file, so a recipe can use styles from its own file or
    // an earlier one, but not from a file parsed later.
    if (!parseRecipes(text, shown, folder, styles, got, pe)) {
      error = pe.message;
      return false;
    }
    for (Recipe& r : got) {
      if (folder.empty()) {
        error = r.origin + ": only styles may live outside a resource folder";
        return false;
      }
      recipes.push_back(std::move(r));
    }
  }
  return true;
}

bool planJobs(const Options& o, const std::vector<Recipe>& recipes, std::vector<Job>& jobs,
              std::string& error) {
  // Covers recipes and copied files alike, so a hand-written file cannot silently overwrite a
  // rendered one, or the reverse.
  std::map<std::string, std::string> seen;  // output -> where it comes from
  auto add = [&](Job j, const std::string& from) {
    auto [it, fresh] = seen.emplace(j.output, from);
    if (!fresh) {
      error = from + ": makes " + j.output + ", which " + it->second + " makes already";
      return false;
    }
    jobs.push_back(std::move(j));
    return true;
  };
  for (const Recipe& r : recipes) {
    const FolderRule* rule = ruleFor(r.folder);
    if (!rule) {
      error = r.origin + ": '" + r.folder + "' is not a resource folder";
      return false;
    }
    if (!safeName(r.name)) {
      error = r.origin + ": '" + r.name + "' is not a plain relative name";
      return false;
    }
    // Asks with no language, so a key like "kind.zh" has no say here or in render; the kind is the
    // same for all languages of a recipe.
    std::string kind = r.get("kind", "");
    if (r.what == "picture") {
      if (!endsWith(r.name, ".png") && !endsWith(r.name, ".jpg")) {
        error = r.origin + ": a picture is a .png or a .jpg";
        return false;
      }
      if (!painterFor(kind)) {
        error = r.origin + ": unknown kind '" + kind + "'";
        return false;
      }
    } else if (!endsWith(r.name, ".wav") && !endsWith(r.name, ".mp3")) {
      error = r.origin + ": a sound is a .wav or an .mp3";
      return false;
    }
    // Only the relative order matters: guides start first, then backgrounds, sounds and the rest.
    // Copies keep the default of 1.
    int weight = kind == "guide" ? 40 : kind == "background" ? 30 : r.what == "sound" ? 20 : 1;
    std::vector<std::string> langs;
    // A folder without "pub" has no shared place, so even a language-free recipe is drawn three
    // times there: in "logo" it becomes logo/zh, logo/en and logo/ja.
    if (r.localised() || !hasSub(*rule, "pub"))
      langs = {"zh", "en", "ja"};
    else
      langs = {""};
    for (const std::string& lang : langs) {
      std::string sub = lang.empty() ? "pub" : lang;
      std::vector<std::string> places;
      // PublicRes has no "ja" folder, so a localised recipe gets zh and en places here and its
      // Japanese one from the next step. A language-free recipe gets PublicRes/pub and
      // shudu_v4/ja.
      if (hasSub(*rule, sub)) places.push_back(std::string(r.folder) + "/" + sub + "/" + r.name);
      // The Japanese search list never reaches the shared folder; its Japanese (or
      // language-free) form goes where Japanese looks first.
      if (r.folder == std::string("PublicRes") && (lang == "ja" || lang.empty()))
        places.push_back("shudu_v4/ja/" + r.name);
      for (const std::string& place : places) {
        Job j;
        j.recipe = &r;
        // A language-free recipe that lands in the Japanese folder is drawn as "ja", while its
        // copy in "pub" keeps the empty language.
        j.lang = lang.empty() && place.rfind("shudu_v4/ja/", 0) == 0 ? "ja" : lang;
        j.output = place;
        j.weight = weight;
        if (!add(j, r.origin)) return false;
      }
    }
  }
  // Hand-written files: content/<texts|layouts|static>/<folder>/<pub|lang>/... copied as they are.
  for (const char* top : {"texts", "layouts", "static"}) {
    fs::path root = fs::path(o.content) / top;
    for (const fs::path& p : filesBelow(root, "")) {
      std::string rel = fs::relative(p, root).generic_string();
      std::string shown = std::string(top) + "/" + rel;
      // Leaves out dot files, editor backups ending in "~" and notes named README.md, so they
      // neither reach the output nor count as misplaced.
      if (p.filename().string()[0] == '.' || endsWith(rel, "~") || p.filename() == "README.md") continue;
      // Splits off the first two components. For "shudu_v4/zh/a.txt", a is 8 and b is 11, giving
      // folder "shudu_v4" and sub "zh". With fewer than two slashes b is npos and the file is
      // refused.
      size_t a = rel.find('/'), b = a == std::string::npos ? a : rel.find('/', a + 1);
      const FolderRule* rule = a == std::string::npos ? nullptr : ruleFor(rel.substr(0, a));
      if (!rule || b == std::string::npos || !hasSub(*rule, rel.substr(a + 1, b - a - 1))) {
        error = shown + ": not below <folder>/<pub or language>/ of a resource folder";
        return false;
      }
      if (!safeName(rel)) {
        error = shown + ": not a plain relative name";
        return false;
      }
      Job j;
      j.source = p.string();
      j.output = rel;
      if (!add(j, shown)) return false;
    }
  }
  return true;
}

// Produces the complete bytes in memory before anything is written. Each fault throws through
// Spec::fail and is caught in runJob, so a failed render never reaches the output file.
std::string render(const Job& j, const Options& o) {
  Spec s(*j.recipe, j.lang);
  if (j.recipe->what == "sound") {
    int rate = 0;
    std::vector<float> samples = synthesise(s, rate);
    std::string wav = encodeWav(samples, rate);
    // The WAV is always built, since it is also the input of the MP3 encoder.
    if (!endsWith(j.output, ".mp3")) return wav;
    std::string err;
    std::string mp3 = encodeMp3(wav, o.lame, o.tmp, static_cast<int>(s.num("kbps", 96)), err);
    if (mp3.empty()) s.fail(err);
    return mp3;
  }
  Surface surf = painterFor(j.recipe->get("kind", ""))(s);
  if (cairo_surface_status(surf.get()) != CAIRO_STATUS_SUCCESS) s.fail("drawing failed");
  std::string bytes = endsWith(j.output, ".jpg")
                          ? encodeJpeg(surf.get(), static_cast<int>(s.num("quality", 90)))
                          : encodePng(surf.get());
  if (bytes.empty()) s.fail("encoding failed");
  return bytes;
}

// Catches standard exceptions here so that one bad recipe costs only its own output and the worker
// goes on to its next job.
bool runJob(const Job& j, const Options& o) {
  try {
    std::string bytes;
    if (j.recipe) {
      bytes = render(j, o);
    } else if (!readFile(j.source, bytes)) {
      report("cannot read " + j.source);
      return false;
    }
    if (!writeIfChanged(o.out + "/" + j.output, bytes)) {
      report("cannot write " + o.out + "/" + j.output);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    std::string where = j.recipe ? j.recipe->origin + ": " + j.recipe->name : j.output;
    std::string msg = e.what();
    // Messages from Spec::fail already begin with the recipe's origin and are left alone; others
    // get the place put in front. For a copy the "\x01" stands in as a prefix no message is
    // expected to have, so the output path is added.
    if (msg.rfind(j.recipe ? j.recipe->origin : "\x01", 0) != 0) msg = where + ": " + msg;
    report(msg);
    return false;
  }
}

// Workers are processes, not threads: the font machinery is then never shared, and each job's
// output depends on its recipe alone. They take jobs from one shared counter.
bool runWorkers(const std::vector<Job>& jobs, const Options& o) {
  // At least one worker and no more than there are jobs: 8 allowed with 3 jobs starts 3, and an
  // empty list still starts one, which finishes at once.
  int n = std::max(1, std::min<int>(o.jobs, static_cast<int>(jobs.size())));
  // The mapping must be shared: with private memory each child would count for itself and do every
  // job again.
  void* shared = mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    bool ok = true;
    // Without shared memory the jobs run one by one in this process. runJob stands before "&& ok"
    // so that it is still called after an earlier failure.
    for (const Job& j : jobs) ok = runJob(j, o) && ok;
    return ok;
  }
  long* next = static_cast<long*>(shared);
  *next = 0;
  // Empties the stdio buffers before forking; text left in them would be copied into each child
  // and could be printed more than once.
  std::fflush(nullptr);
  std::vector<pid_t> kids;
  for (int k = 0; k < n; ++k) {
    pid_t pid = fork();
    if (pid == 0) {
      bool ok = true;
      for (;;) {
        // The atomic add hands each index to one worker only. With 3 jobs and 2 workers the values
        // 0, 1 and 2 are work, and 3 and 4 tell the workers to stop.
        long i = __atomic_fetch_add(next, 1, __ATOMIC_SEQ_CST);
        if (i >= static_cast<long>(jobs.size())) break;
        ok = runJob(jobs[i], o) && ok;
      }
      std::cerr.flush();
      // _exit skips the exit handlers and static destructors inherited from the parent, which are
      // the parent's to run.
      _exit(ok ? 0 : 1);
    }
    // Workers already started can still empty the whole list, so this is a failure only when none
    // could be started.
    if (pid < 0) {
      std::cerr << "assetgen: cannot start a worker\n";
      break;
    }
    kids.push_back(pid);
  }
  bool ok = !kids.empty();
  for (pid_t pid : kids) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A worker killed by a signal has no exit code and counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  munmap(shared, sizeof(long));
  return ok;
}

void removeStale(const Options& o, const std::set<std::string>& now) {
  std::string old;
  // No list means no earlier run is known, and nothing is deleted.
  if (!readFile(o.out + "/" + kListFile, old)) return;
  std::istringstream in(old);
  std::string line;
  // Deletes just the paths an earlier run listed, so other files in the resource root are left
  // alone. The names come from a file on disk, hence the new check that they stay below the root.
  while (std::getline(in, line))
    if (!line.empty() && !now.count(line) && safeName(line)) std::remove((o.out + "/" + line).c_str());
}

}  // namespace

const std::vector<FolderRule>& folderRules() {
  static const std::vector<FolderRule> rules = {
      {"shudu_v4", {"pub", "zh", "en", "ja"}},    {"free_skin1", {"pub", "zh", "en", "ja"}},
      {"clik_addone", {"pub", "zh", "en", "ja"}}, {"star_skins", {"pub", "zh", "en", "ja"}},
      {"pjlbx_skin1", {"pub", "zh", "en", "ja"}}, {"susuan_v1", {"pub", "zh", "en", "ja"}},
      {"PublicRes", {"pub", "zh", "en"}},         {"logo", {"zh", "en", "ja"}},
      // The desktop's icon of the installed app, not read by the game itself.
      {"appicon", {"pub"}},
  };
  return rules;
}

int runPipeline(const Options& o) {
  std::string text, error;
  if (!readFile(o.content + "/palette.txt", text)) {
    std::cerr << "assetgen: cannot read " << o.content << "/palette.txt\n";
    return 1;
  }
  Palette pal;
  if (!pal.load(text, error)) {
    std::cerr << "assetgen: " << error << "\n";
    return 1;
  }
  // Must come before the workers fork, as they inherit the palette with the rest of the memory.
  setPalette(pal);
  std::vector<Recipe> recipes;
  std::vector<Job> jobs;
  if (!loadRecipes(o, recipes, error) || !planJobs(o, recipes, jobs, error)) {
    std::cerr << "assetgen: " << error << "\n";
    return 1;
  }
  // Recipes are already fully checked at this point, so a listing also fails on a bad one, but no
  // folder or file is touched.
  if (o.listOnly) {
    for (const Job& j : jobs) std::cout << j.output << "\n";
    return 0;
  }
  for (const FolderRule& r : folderRules())
    for (const std::string& sub : r.subs)
      if (!makeDirs(o.out + "/" + r.name + "/" + sub)) {
        std::cerr << "assetgen: cannot create " << o.out << "/" << r.name << "/" << sub << "\n";
        return 1;
      }
  // Starting heavy jobs first keeps a long one from running alone at the end. Equal weights stay
  // in planned order.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.weight > b.weight; });
  bool ok = runWorkers(jobs, o);
  std::set<std::string> outputs;
  for (const Job& j : jobs) outputs.insert(j.output);
  // Has to read the old list before the new one replaces it below.
  removeStale(o, outputs);
  // Lists planned outputs, including those whose job failed, so a file left from before stays
  // known and can be removed once no job makes it.
  std::string list;
  for (const std::string& p : outputs) list += p + "\n";
  if (!writeIfChanged(o.out + "/" + kListFile, list)) ok = false;
  return ok ? 0 : 1;
}

}  // namespace assetgen
