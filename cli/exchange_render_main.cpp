// exchange-render: draws exchange files as an SVG picture (and a PNG beside
// it when a converter is installed).
//
//   exchange-render [--selection FILE] [--answer FILE] [--equidistant-answer FILE]
//                   [-o OUT.svg] [--no-png] [FILE]
//
// The selection is what the host wrote, the answer what the program wrote
// back; a bare FILE is the selection. Without -o the SVG goes to standard
// output. An equidistant answer (the program's answer with the equidistant
// option) is drawn beside the answer; with a selection, the worst and the
// mean |d1 - d2| of each answer's vertices are then printed, d1 and d2 being
// the distances to the two curves traced in the selection (on standard
// error when the SVG goes to standard output).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/SvgRender.h"
#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"
#include "platform/FileSystem.h"

namespace {

int Usage(const char* why) {
  std::cerr << "exchange-render: " << why << "\n"
            << "usage: exchange-render [--selection FILE] [--answer FILE] "
               "[--equidistant-answer FILE] [-o OUT.svg] [--no-png] [FILE]\n";
  return 2;
}

std::u16string Path16(const std::string& arg) {
#ifdef _WIN32
  return plat::AnsiToUtf16(arg);
#else
  return plat::Utf8ToUtf16(arg);
#endif
}

std::unique_ptr<TJGdata> Load(const std::string& path) {
  const std::u16string p = Path16(path);
  if (!plat::FileExists(p)) {
    std::cerr << "exchange-render: cannot read " << path << "\n";
    return nullptr;
  }
  auto jg = std::make_unique<TJGdata>();
  jg->OpenTempFile(p);
  return jg;
}

#ifndef _WIN32
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::error_code ec;
    const auto candidate = std::filesystem::path(dirs.substr(start, end - start)) / program;
    if (!candidate.parent_path().empty() && std::filesystem::is_regular_file(candidate, ec))
      return true;
    start = end + 1;
  }
  return false;
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The PNG through rsvg-convert, else ImageMagick; false when neither works.
bool WritePng(const std::string& svg, const std::string& png) {
  std::string cmd;
  if (OnPath("rsvg-convert"))
    cmd = "rsvg-convert -o " + Quoted(png) + " " + Quoted(svg);
  else if (OnPath("convert"))
    cmd = "convert " + Quoted(svg) + " " + Quoted(png);
  else
    return false;
  return std::system((cmd + " 2>/dev/null").c_str()) == 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::string selection, answer, equidistant, output;
  bool png = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--selection" && hasValue) {
      selection = argv[++i];
    } else if (a == "--answer" && hasValue) {
      answer = argv[++i];
    } else if (a == "--equidistant-answer" && hasValue) {
      equidistant = argv[++i];
    } else if (a == "-o" && hasValue) {
      output = argv[++i];
    } else if (a == "--no-png") {
      png = false;
    } else if (!a.empty() && a[0] != '-' && selection.empty()) {
      selection = a;
    } else {
      return Usage(("unexpected argument: " + a).c_str());
    }
  }
  if (selection.empty() && answer.empty() && equidistant.empty())
    return Usage("no exchange file given");

  std::unique_ptr<TJGdata> sel, ans, equi;
  if (!selection.empty() && !(sel = Load(selection))) return 1;
  if (!answer.empty() && !(ans = Load(answer))) return 1;
  if (!equidistant.empty() && !(equi = Load(equidistant))) return 1;
  const std::string svg = RenderSvg(sel.get(), ans.get(), equi.get());

  if (sel && equi) {
    // Both answers against one tracing of the selection.
    std::vector<const TJGdata*> answers;
    std::vector<const char*> names;
    if (ans) {
      answers.push_back(ans.get());
      names.push_back("default");
    }
    answers.push_back(equi.get());
    names.push_back("equidistant");
    const std::vector<LineDeviation> ds = MeasureDeviations(*sel, answers);
    std::ostream& report = output.empty() ? std::cerr : std::cout;
    for (std::size_t i = 0; i < ds.size(); ++i) {
      report << names[i] << ": worst |d1 - d2| " << ds[i].worst << ", mean " << ds[i].mean
             << " over " << ds[i].vertices << " vertices\n";
    }
  }

  if (output.empty()) {
    std::cout << svg;
    return std::cout ? 0 : 1;
  }
  {
    std::ofstream f(output, std::ios::binary);
    if (!(f << svg) || !f.flush()) {
      std::cerr << "exchange-render: cannot write " << output << "\n";
      return 1;
    }
  }
  std::cout << "picture: " << output << "\n";
#ifndef _WIN32
  if (png) {
    const std::string pngPath = std::filesystem::path(output).replace_extension(".png").string();
    if (pngPath != output && WritePng(output, pngPath)) std::cout << "picture: " << pngPath << "\n";
  }
#else
  (void)png;
#endif
  return 0;
}
