// exchange-render: draws exchange files as an SVG picture (and a PNG beside
// it when a converter is installed and the picture is not too large for it;
// otherwise standard error says why there is none).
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
// error when the SVG goes to standard output). Exit status: 0; 1 when a file
// cannot be read or written, or standard output cannot be written; 2 for a
// usage error.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/SvgRender.h"
#include "exchange/JwwGaibu.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"

namespace {

int Usage(const std::string& why) {
  std::cerr << "exchange-render: " << why << "\n"
            << "usage: exchange-render [--selection FILE] [--answer FILE] "
               "[--equidistant-answer FILE] [-o OUT.svg] [--no-png] [FILE]\n";
  return 2;
}

std::unique_ptr<TJGdata> Load(const std::string& arg, const std::u16string& path) {
  if (!plat::FileExists(path)) {
    std::cerr << "exchange-render: cannot read " << arg << "\n";
    return nullptr;
  }
  auto jg = std::make_unique<TJGdata>();
  jg->OpenTempFile(path);
  return jg;
}

// Output that did not arrive must not pass for a picture drawn.
bool Written(std::ostream& out) {
  if (out.flush()) return true;
  std::cerr << "exchange-render: cannot write to standard output\n";
  return false;
}

#ifndef _WIN32
// What a converter is given at most. rsvg-convert takes about a minute for
// 20 MB of this SVG on a typical machine, minutes and gigabytes beyond, and
// refuses a million elements outright (RenderSvg writes one a line).
constexpr std::size_t kMaxPngBytes = std::size_t{20} << 20;
constexpr std::size_t kMaxPngElements = 1000000;

// Why the SVG is not handed to a converter; empty when it is.
std::string TooLarge(const std::string& svg) {
  const auto elements = static_cast<std::size_t>(std::count(svg.begin(), svg.end(), '\n'));
  if (elements > kMaxPngElements) {
    return "the SVG has " + std::to_string(elements) + " elements, more than the " +
           std::to_string(kMaxPngElements) + " a converter takes";
  }
  if (svg.size() > kMaxPngBytes) {
    return "the SVG has " + std::to_string(svg.size() >> 20) + " MB, more than the " +
           std::to_string(kMaxPngBytes >> 20) + " MB a converter is given (it would take minutes)";
  }
  return {};
}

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

// The PNG through rsvg-convert, else ImageMagick; the reason when there is
// none.
std::string WritePng(const std::string& svg, const std::string& png) {
  std::string cmd;
  if (OnPath("rsvg-convert"))
    cmd = "rsvg-convert -o " + Quoted(png) + " " + Quoted(svg);
  else if (OnPath("convert"))
    cmd = "convert " + Quoted(svg) + " " + Quoted(png);
  else
    return "no converter (rsvg-convert or ImageMagick's convert) is installed";
  if (std::system((cmd + " 2>/dev/null").c_str()) != 0) return "the converter failed";
  return {};
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = plat::CommandLineArguments(argc, argv);
  std::string selection, answer, equidistant, output;
  bool png = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--selection" && hasValue) {
      selection = args[++i];
    } else if (a == "--answer" && hasValue) {
      answer = args[++i];
    } else if (a == "--equidistant-answer" && hasValue) {
      equidistant = args[++i];
    } else if (a == "-o" && hasValue) {
      output = args[++i];
    } else if (a == "--no-png") {
      png = false;
    } else if (!a.empty() && a[0] != '-' && selection.empty()) {
      selection = a;
    } else {
      return Usage("unexpected argument: " + a);
    }
  }
  if (selection.empty() && answer.empty() && equidistant.empty())
    return Usage("no exchange file given");
  // Every file exactly as named, or none: a name changed on its way would
  // read or write another file.
  std::u16string paths[4];
  std::filesystem::path streamPaths[4];
  const std::string* names[4] = {&selection, &answer, &equidistant, &output};
  for (int k = 0; k < 4; ++k) {
    if (!names[k]->empty() && !(plat::PathFromArgument(*names[k], paths[k]) &&
                                plat::StreamPath(paths[k], streamPaths[k])))
      return Usage("not a name this system can open as given: " + *names[k]);
  }
  const std::filesystem::path& outputPath = streamPaths[3];

  std::unique_ptr<TJGdata> sel, ans, equi;
  if (!selection.empty() && !(sel = Load(selection, paths[0]))) return 1;
  if (!answer.empty() && !(ans = Load(answer, paths[1]))) return 1;
  if (!equidistant.empty() && !(equi = Load(equidistant, paths[2]))) return 1;
  const std::string svg = RenderSvg(sel.get(), ans.get(), equi.get());

  std::ostream& report = output.empty() ? std::cerr : std::cout;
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
    for (std::size_t i = 0; i < ds.size(); ++i)
      report << names[i] << ": " << DeviationText(ds[i]) << "\n";
  }

  if (output.empty()) {
    std::cout << svg;
    return Written(std::cout) ? 0 : 1;
  }
  {
    std::ofstream f(outputPath, std::ios::binary);
    if (!(f << svg) || !f.flush()) {
      std::cerr << "exchange-render: cannot write " << output << "\n";
      return 1;
    }
  }
  std::cout << "picture: " << output << "\n";
#ifndef _WIN32
  if (png) {
    std::filesystem::path pngPath = outputPath;
    pngPath.replace_extension(".png");
    if (pngPath == outputPath) {
      std::cerr << "exchange-render: no PNG: the SVG's name ends in .png\n";
    } else {
      std::string why = TooLarge(svg);
      if (why.empty()) why = WritePng(outputPath.string(), pngPath.string());
      if (why.empty())
        std::cout << "picture: " << pngPath.string() << "\n";
      else
        std::cerr << "exchange-render: no PNG: " << why << "\n";
    }
  }
#else
  (void)png;
#endif
  return Written(std::cout) ? 0 : 1;
}
