// assetgen: draws the app's pictures and synthesises its sounds from the recipes in content/.
//   tessera_assetgen --content DIR --out DIR [--jobs N] [--lame PATH] [--tmp DIR] [--list]
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "tools/assetgen/pipeline.h"

int main(int argc, char** argv) {
  assetgen::Options o;
  unsigned hw = std::thread::hardware_concurrency();
  o.jobs = static_cast<int>(hw == 0 ? 2 : hw > 6 ? 6 : hw);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "assetgen: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--content") o.content = value();
    else if (a == "--out") o.out = value();
    else if (a == "--lame") o.lame = value();
    else if (a == "--tmp") o.tmp = value();
    else if (a == "--jobs") o.jobs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--list") o.listOnly = true;
    else {
      std::cerr << "usage: tessera_assetgen --content DIR --out DIR [--jobs N] [--lame PATH] [--tmp DIR] [--list]\n";
      return 2;
    }
  }
  if (o.content.empty() || (o.out.empty() && !o.listOnly)) {
    std::cerr << "assetgen: --content and --out are needed\n";
    return 2;
  }
  return assetgen::runPipeline(o);
}
