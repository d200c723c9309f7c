// Made-up selections: geometry is computed here so that the pieces of a curve
// meet as the program computes their ends, far below the 1e-10 at which two
// ends count as one.
#include "bench/gen/Selection.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>
#include <vector>

#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "platform/Codepage.h"

namespace gen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x = 0.0;
  double y = 0.0;
};

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : g_(seed) {}
  double Uniform() { return static_cast<double>(g_() >> 11) * 0x1.0p-53; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int n) { return static_cast<int>(g_() % static_cast<std::uint64_t>(n)); }
  bool Chance(double p) { return Uniform() < p; }
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[g_() % i]);
  }

 private:
  std::mt19937_64 g_;
};

// A number as the host writes it: at most 15 significant digits.
std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// A number that reads back as exactly the same double.
std::string Exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The value the program reads back from Num(v).
double Rounded(double v) { return std::strtod(Num(v).c_str(), nullptr); }

struct Arc {
  double cx = 0, cy = 0, r = 1, sa = 0, ea = 90, he = 1, ka = 0;
};

// The point of an arc at angle a (degrees), computed as the program does.
Pt ArcPoint(const Arc& e, double a) {
  const double t = a / 180.0 * kPi;
  Pt p;
  RotatePoint(e.cx + e.r * CrCos(t), e.cy + e.r * e.he * CrSin(t), e.cx, e.cy, e.ka, p.x, p.y);
  return p;
}

// Moves the arc's centre so that its point at angle a lies on p.
void PlaceArc(Arc& e, double a, Pt p) {
  e.cx = 0;
  e.cy = 0;
  const Pt o = ArcPoint(e, a);
  e.cx = p.x - o.x;
  e.cy = p.y - o.y;
}

// The centre exactly, the other values as the host writes them.
std::string ArcLine(const Arc& e) {
  return "ci " + Exact(e.cx) + " " + Exact(e.cy) + " " + Num(e.r) + " " + Num(e.sa) + " " +
         Num(e.ea) + " " + Num(e.he) + " " + Num(e.ka) + "\n";
}

std::string LineText(Pt a, Pt b) {
  return Num(a.x) + " " + Num(a.y) + " " + Num(b.x) + " " + Num(b.y) + "\n";
}

std::string ExactLine(Pt a, Pt b) {
  return Exact(a.x) + " " + Exact(a.y) + " " + Exact(b.x) + " " + Exact(b.y) + "\n";
}

struct Attr {
  int lg = 0, ly = 0, lc = 1, lt = 1;
  bool operator==(const Attr&) const = default;
};

// Writes the attribute lines that change, as the host does before elements.
class Body {
 public:
  void Use(const Attr& a) {
    if (first_ || a.lg != cur_.lg) text += "lg" + Hex(a.lg) + "\n";
    if (first_ || a.ly != cur_.ly) text += "ly" + Hex(a.ly) + "\n";
    if (first_ || a.lc != cur_.lc) text += "lc" + std::to_string(a.lc) + "\n";
    if (first_ || a.lt != cur_.lt) text += "lt" + std::to_string(a.lt) + "\n";
    cur_ = a;
    first_ = false;
  }
  std::string text;

 private:
  static std::string Hex(int v) { return std::string(1, "0123456789abcdef"[v & 15]); }
  Attr cur_;
  bool first_ = true;
};

// Header values, the host's current attributes and a few layer names.
std::string Header(const char* file, int scale) {
  std::string h = "file=";
  h += file;
  h += "\nhk 0\nhs";
  for (int g = 0; g < 16; ++g) {
    h += ' ';
    h += std::to_string(scale);
  }
  h += "\nhzs 841 594\n"
       "hcw 2 2.5 3 4 5 7 10 14 20 30\n"
       "hch 2 2.5 3 4 5 7 10 14 20 30\n"
       "hcd 0.4 0.5 0.6 0.8 1 1.4 2 2.8 4 6\n"
       "hcc 2 2 2 2 2 2 2 2 2 2\n"
       "lg0\nly3\nlc1\nlt1\nlw1\ncn3\n"
       "lg0 2\nlgnsurvey\nly1 2\nlyn道路端\nly2 2\nlynexisting\nly3 2\nlyncenter line\n";
  return h;
}

std::string IndicatedPoints(Pt p1, Pt p2) {
  std::string s = "hp1 ";
  s += Num(p1.x) + " " + Num(p1.y) + "\nhp2 " + Num(p2.x) + " " + Num(p2.y) + "\n";
  return s;
}

// A meandering path of n + 1 vertices, 2 to 5 m apart, and its parallel
// 6 m to the left.
void RoadEdges(int n, Rng& rng, std::vector<Pt>& a, std::vector<Pt>& b) {
  a.assign(static_cast<std::size_t>(n) + 1, Pt{});
  b.assign(static_cast<std::size_t>(n) + 1, Pt{});
  std::vector<double> heading(static_cast<std::size_t>(n));
  double h = rng.Uniform(0, 2 * kPi);
  Pt p{rng.Uniform(-5e4, 5e4), rng.Uniform(-5e4, 5e4)};
  a[0] = {Rounded(p.x), Rounded(p.y)};
  for (int k = 0; k < n; ++k) {
    h += rng.Uniform(-0.04, 0.04);
    heading[k] = h;
    const double len = rng.Uniform(2000, 5000);
    p = {p.x + len * CrCos(h), p.y + len * CrSin(h)};
    a[k + 1] = {Rounded(p.x), Rounded(p.y)};
  }
  for (int k = 0; k <= n; ++k) {
    const double before = heading[k > 0 ? k - 1 : 0];
    const double after = heading[k < n ? k : n - 1];
    const double g = (before + after) / 2;
    b[k] = {Rounded(a[k].x - 6000 * CrSin(g)), Rounded(a[k].y + 6000 * CrCos(g))};
  }
}

}  // namespace

std::string CurveSelection(int n, std::uint64_t seed) {
  Rng rng(seed);
  std::vector<Pt> a, b;
  RoadEdges(n, rng, a, b);

  // The edges' segments, each written from either end.
  std::vector<std::string> edges;
  edges.reserve(2 * static_cast<std::size_t>(n));
  for (const std::vector<Pt>* e : {&a, &b}) {
    for (int k = 0; k < n; ++k) {
      const Pt p = (*e)[k], q = (*e)[k + 1];
      edges.push_back(rng.Chance(0.5) ? LineText(p, q) : LineText(q, p));
    }
  }
  rng.Shuffle(edges);

  // Distractors stay clear of the first vertices, so the indicated points
  // find the edges' starts.
  const int from = std::min(50, n / 2);
  auto vertex = [&](const std::vector<Pt>& e) { return e[from + rng.Int(n + 1 - from)]; };
  const Attr kEdge{0, 1, 1, 1};
  struct Group {
    Attr attr;
    std::vector<std::string> lines;
  };
  Group groups[] = {{{0, 1, 2, 1}, {}},   // section lines across both edges
                    {{0, 1, 3, 1}, {}},   // short lines beside the road
                    {{0, 2, 1, 1}, {}},   // existing edges on another layer
                    {{0, 1, 1, 2}, {}},   // same layer, other line type
                    {{0, 2, 4, 1}, {}}};  // arcs, circles, points, texts
  for (int i = 0; i < n; ++i) {
    const double r = rng.Uniform();
    if (r < 0.2) {
      const int k = from + rng.Int(n + 1 - from);
      groups[0].lines.push_back(LineText(a[k], b[k]));
    } else if (r < 0.6) {
      const Pt p = vertex(a);
      const double g = rng.Uniform(0, 2 * kPi), len = rng.Uniform(1000, 4000);
      const Pt s{p.x + rng.Uniform(-8000, 8000), p.y + rng.Uniform(-8000, 8000)};
      groups[1].lines.push_back(LineText(s, {s.x + len * CrCos(g), s.y + len * CrSin(g)}));
    } else if (r < 0.8) {
      const Pt p = vertex(rng.Chance(0.5) ? a : b);
      const Pt q{p.x + rng.Uniform(-3000, 3000), p.y + rng.Uniform(-3000, 3000)};
      groups[r < 0.7 ? 2 : 3].lines.push_back(LineText(p, q));
    } else {
      const Pt p = vertex(b);
      const double x = p.x + rng.Uniform(-9000, 9000), y = p.y + rng.Uniform(-9000, 9000);
      const double q = rng.Uniform();
      if (q < 0.5) {
        groups[4].lines.push_back(
            "ci " + Num(x) + " " + Num(y) + " " + Num(rng.Uniform(500, 3000)) + " " +
            Num(rng.Uniform(0, 360)) + " " + Num(rng.Uniform(0, 360)) + " " +
            (q < 0.25 ? "1" : Num(rng.Uniform(0.3, 0.9))) + " " + Num(rng.Uniform(0, 360)) + "\n");
      } else if (q < 0.7) {
        groups[4].lines.push_back("ci " + Num(x) + " " + Num(y) + " " + Num(rng.Uniform(200, 900)) +
                                  "\n");
      } else if (q < 0.9) {
        groups[4].lines.push_back("pt " + Num(x) + " " + Num(y) + "\n");
      } else {
        groups[4].lines.push_back("ch " + Num(x) + " " + Num(y) + " 1 0 \"No." + std::to_string(i) +
                                  " 測点\n");
      }
    }
  }

  Body body;
  body.Use(kEdge);
  for (const std::string& s : edges) body.text += s;
  for (Group& g : groups) {
    if (g.lines.empty()) continue;
    rng.Shuffle(g.lines);
    body.Use(g.attr);
    for (const std::string& s : g.lines) body.text += s;
  }
  std::string out = Header("C:\\plans\\survey\\route.plan", 500);
  out += body.text;
  out += IndicatedPoints({a[0].x - 300, a[0].y + 200}, {b[0].x - 300, b[0].y - 200});
  return out;
}

std::string EllipticSelection(int arcs, std::uint64_t seed) {
  Rng rng(seed);
  auto randomArc = [&rng] {
    Arc e;
    e.r = Rounded(rng.Uniform(800, 2000));
    e.he = Rounded(rng.Uniform(0.4, 0.8));
    e.ka = Rounded(rng.Uniform(0, 360));
    e.sa = Rounded(rng.Uniform(0, 360));
    e.ea = Rounded(std::fmod(e.sa + rng.Uniform(20, 120), 360.0));
    return e;
  };
  // Each arc begins where the last ended, joined by its start or its end.
  auto chain = [&](Pt p) {
    std::vector<std::string> lines;
    const Pt first = p;
    for (int k = 0; k < arcs; ++k) {
      Arc e = randomArc();
      const bool forward = rng.Chance(0.5);
      PlaceArc(e, forward ? e.sa : e.ea, p);
      p = ArcPoint(e, forward ? e.ea : e.sa);
      lines.push_back(ArcLine(e));
    }
    rng.Shuffle(lines);
    return std::make_pair(first, lines);
  };
  const auto [startA, chainA] = chain({0, 0});
  const auto [startB, chainB] = chain({0, -4000});

  Body body;
  body.Use({0, 1, 1, 1});
  for (const std::string& s : chainA) body.text += s;
  for (const std::string& s : chainB) body.text += s;
  body.Use({0, 2, 3, 1});
  for (int k = 0; k < arcs; ++k) {
    Arc e = randomArc();
    e.cx = Rounded(rng.Uniform(-3e4, 3e4));
    e.cy = Rounded(rng.Uniform(-3e4, 3e4));
    body.text += ArcLine(e);
  }
  std::string out = Header("C:\\plans\\garden\\paths.plan", 100);
  out += body.text;
  out += IndicatedPoints({startA.x + 100, startA.y + 50}, {startB.x + 100, startB.y - 50});
  return out;
}

std::string TrickySelection(int elements, std::uint64_t seed, Settings& settings) {
  Rng rng(seed);
  std::vector<Pt> pool;
  auto lattice = [&rng] { return Pt{10.0 * rng.Int(8), 10.0 * rng.Int(8)}; };
  auto any = [&] { return pool[static_cast<std::size_t>(rng.Int(static_cast<int>(pool.size())))]; };
  for (int k = 0; k < 4; ++k) pool.push_back(lattice());
  // Offsets that join (at most 1e-10) and that do not.
  const double nudges[] = {0, 0, 5e-11, -5e-11, 1e-10, -1e-10, 2e-10, -2e-10};
  auto nudge = [&](Pt p) { return Pt{p.x + nudges[rng.Int(8)], p.y + nudges[rng.Int(8)]}; };
  const Attr attrs[] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1},
                        {0, 0, 2, 1}, {0, 1, 1, 1}, {0, 0, 1, 2}, {1, 0, 1, 1}};
  const double flats[] = {1, 1, 0.5, 0.7, 1 + 1e-11, 1.001, 1e-12};

  Body body;
  body.Use(attrs[0]);
  for (int i = 0; i < elements; ++i) {
    body.Use(attrs[rng.Int(8)]);
    const double r = rng.Uniform();
    if (r < 0.35) {
      const Pt p = any();
      const Pt q = rng.Chance(0.5) ? any() : lattice();
      pool.push_back(q);
      body.text += rng.Chance(0.5) ? ExactLine(p, q) : ExactLine(q, p);
    } else if (r < 0.55) {
      const Pt p = nudge(any());
      const Pt q = rng.Chance(0.3) ? nudge(any()) : lattice();
      pool.push_back(p);
      body.text += ExactLine(p, q);
    } else if (r < 0.6) {
      const Pt p = any();
      body.text += ExactLine(p, p);
    } else if (r < 0.88) {
      Arc e;
      e.r = 5.0 * (1 + rng.Int(6));
      e.he = flats[rng.Int(7)];
      e.ka = rng.Chance(0.5) ? 0.0 : Rounded(rng.Uniform(0, 360));
      e.sa = 15.0 * rng.Int(24);
      const double q = rng.Uniform();
      e.ea = q < 0.1 ? e.sa + 360 : std::fmod(e.sa + 15.0 * (1 + rng.Int(22)), 360.0);
      if (rng.Chance(0.6)) {
        PlaceArc(e, rng.Chance(0.5) ? e.sa : e.ea, any());
      } else {
        const Pt c = lattice();
        e.cx = c.x;
        e.cy = c.y;
      }
      if (e.he > 1e-6) {
        pool.push_back(ArcPoint(e, e.sa));
        pool.push_back(ArcPoint(e, e.ea));
      }
      body.text += ArcLine(e);
    } else if (r < 0.94) {
      const Pt p = any();
      body.text += "ci " + Exact(p.x) + " " + Exact(p.y) + " 5\n";
    } else {
      const Pt p = any();
      body.text += "pt " + Exact(p.x) + " " + Exact(p.y) + "\n";
    }
  }

  // Indicated points on an end, halfway between two ends (equal distances),
  // or anywhere.
  auto indicated = [&]() -> std::string {
    const double q = rng.Uniform();
    Pt p;
    if (q < 0.4) {
      p = any();
    } else if (q < 0.7) {
      const Pt a = any(), b = any();
      p = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    } else {
      p = {rng.Uniform(-10, 80), rng.Uniform(-10, 80)};
    }
    return Exact(p.x) + " " + Exact(p.y);
  };
  std::string points;
  if (!rng.Chance(0.05)) points += "hp1 " + indicated() + "\n";
  if (!rng.Chance(0.05)) points += "hp2 " + indicated() + "\n";

  auto division = [&rng](double& dist, int& ch, int& bun) {
    ch = rng.Chance(0.5) ? 1 : 0;
    bun = 1 + rng.Int(rng.Chance(0.8) ? 60 : 3000);
    dist = rng.Chance(0.1) ? 1e6 : Rounded(rng.Uniform(0.2, 40));
  };
  division(settings.distA, settings.chA, settings.bunA);
  division(settings.distB, settings.chB, settings.bunB);
  std::string out = Header("C:\\plans\\test\\tricky.plan", 1);
  out += body.text;
  out += points;
  return out;
}

std::string LargeExchangeFile(int lines, std::uint64_t seed) {
  Rng rng(seed);
  std::string out = Header("C:\\plans\\city\\block 12.plan", 200);
  // Every layer of every group named, as a full drawing carries them.
  for (int g = 0; g < 16; ++g) {
    out += "lg" + std::string(1, "0123456789abcdef"[g]) + " 2\nlgn区画 " + std::to_string(g) + "\n";
    for (int l = 0; l < 16; ++l) {
      out += "ly" + std::string(1, "0123456789abcdef"[l]) + " 2\nlyn layer " + std::to_string(l) +
             " 既存\n";
    }
  }
  int count = 0;
  for (char c : out) count += c == '\n';
  auto coord = [&rng] { return Num(rng.Uniform(-1e5, 1e5)); };
  auto pt = [&] { return coord() + " " + coord(); };
  auto emit = [&](const std::string& s) {
    out += s;
    ++count;
  };
  while (count < lines - 2) {
    if (rng.Chance(0.04)) {
      // An attribute block, as the host writes before a change of layer.
      emit("lg" + std::string(1, "0123456789abcdef"[rng.Int(16)]) + "\n");
      emit("ly" + std::string(1, "0123456789abcdef"[rng.Int(16)]) + "\n");
      emit("lc" + std::to_string(1 + rng.Int(9)) + "\n");
      emit("lt" + std::to_string(1 + rng.Int(9)) + "\n");
      emit("lw" + std::to_string(rng.Int(4)) + "\n");
    }
    const double r = rng.Uniform();
    if (r < 0.55) {
      emit(pt() + " " + pt() + "\n");
    } else if (r < 0.62) {
      emit("pl\n");
      Pt p{rng.Uniform(-1e5, 1e5), rng.Uniform(-1e5, 1e5)};
      for (int k = 2 + rng.Int(10); k > 0; --k) {
        const Pt q{p.x + rng.Uniform(-500, 500), p.y + rng.Uniform(-500, 500)};
        emit(LineText(p, q));
        p = q;
      }
      emit("#\n");
    } else if (r < 0.72) {
      emit("ci " + pt() + " " + Num(rng.Uniform(10, 5000)) + " " + Num(rng.Uniform(0, 360)) + " " +
           Num(rng.Uniform(0, 360)) + " " + (rng.Chance(0.5) ? "1" : Num(rng.Uniform(0.2, 1))) +
           " " + Num(rng.Uniform(0, 360)) + "\n");
    } else if (r < 0.77) {
      emit("ci " + pt() + " " + Num(rng.Uniform(10, 5000)) + "\n");
    } else if (r < 0.84) {
      if (rng.Chance(0.2)) emit("cn" + std::to_string(1 + rng.Int(10)) + "\n");
      emit("ch " + pt() + " 1 0 \"" + (rng.Chance(0.5) ? "既設 マンホール No." : "MH-") +
           std::to_string(count) + "\n");
    } else if (r < 0.89) {
      if (rng.Chance(0.1)) emit("pn" + std::to_string(1 + rng.Int(9)) + "\n");
      emit(rng.Chance(0.7) ? "pt " + pt() + "\n" : "pt " + pt() + " 1 45 3\n");
    } else if (r < 0.93) {
      emit("msg\n");
      emit(pt() + " " + pt() + "\n");
      emit("cs " + pt() + " 1 0 \"" + Num(rng.Uniform(100, 20000)) + "\n");
      emit("#\n");
    } else if (r < 0.97) {
      if (rng.Chance(0.3)) emit("lc10 " + std::to_string(rng.Int(1 << 24)) + "\n");
      emit("sl " + pt() + " " + pt() + " " + pt() + " " + pt() + "\n");
    } else if (r < 0.98) {
      emit("BL " + pt() + " \"block " + std::to_string(rng.Int(40)) + "\n");
    } else {
      emit(rng.Chance(0.5) ? "z1\n" : "hhp" + std::to_string(1 + rng.Int(9)) + "ln\n");
    }
  }
  out += "hp1 " + pt() + "\nhp2 " + pt() + "\n";
  return out;
}

std::string PileUpSelection(const std::string& kind, int n) {
  std::string out = Header("C:\\plans\\test\\pile.plan", 1);
  if (kind == "copies" || kind == "two-colours") {
    for (int i = 0; i < n; ++i) {
      if (kind == "two-colours") out += i % 2 ? "lc2\n" : "lc1\n";
      out += "0 0 1 1\n";
    }
    return out + "hp1 0 0\nhp2 1 1\n";
  }
  if (kind == "crowd") {
    // Two crowds of n distinct ends each, all of a crowd within 1e-11 of each
    // other (steps of 1e-17 near 0.001, where doubles lie 2.2e-19 apart), as
    // the bottoms and tops of n short vertical lines: every search meets a
    // crowd of distinct places in one cell.
    std::int64_t step = 7919;
    while (n % step == 0) step += 2;
    for (const char* y : {" 0 ", " 10 "}) {
      for (std::int64_t i = 0; i < n; ++i) {
        char x[40];
        std::snprintf(x, sizeof x, "0.001%014lld", static_cast<long long>(i * step % n));
        out += std::string(x) + y + x + (y[1] == '0' ? " 1\n" : " 11\n");
      }
    }
    return out + "hp1 0.001 0\nhp2 0.001 10\n";
  }
  if (kind != "far-chain") return std::string();
  const std::int64_t from = std::int64_t{1} << 40;
  // A step that is prime to n visits every segment once.
  std::int64_t step = 7919;
  while (n % step == 0) step += 2;
  for (const char* y : {" 0", " 10"}) {
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t k = i * step % n;
      std::string a = std::to_string(from + k) + y, b = std::to_string(from + k + 1) + y;
      if (k % 2) std::swap(a, b);
      out += a + " " + b + "\n";
    }
  }
  return out + "hp1 " + std::to_string(from) + " 0\nhp2 " + std::to_string(from) + " 10\n";
}

std::string ShortLineFile(int lines, std::uint64_t seed) {
  Rng rng(seed);
  std::string out = Header("C:\\plans\\city\\parcels.plan", 100);
  int count = 0;
  for (char c : out) count += c == '\n';
  // Up to three decimals, as a drawing in millimetres holds them.
  auto coord = [&rng] {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.*f", rng.Int(4), rng.Uniform(-2000, 2000));
    return std::string(buf);
  };
  while (count < lines - 2) {
    ++count;
    if (count % 10 == 0) {
      out += "lc" + std::to_string(1 + rng.Int(9)) + "\n";
      continue;
    }
    const double r = rng.Uniform();
    if (r < 0.96) {
      out += coord() + " " + coord() + " " + coord() + " " + coord() + "\n";
    } else if (r < 0.98) {
      out +=
          "ci " + coord() + " " + coord() + " " + std::to_string(1 + rng.Int(99)) + " 0 90 1 0\n";
    } else {
      out += "ch " + coord() + " " + coord() + " 1 0 \"区画" + std::to_string(rng.Int(1000)) + "\n";
    }
  }
  out += "hp1 0 0\nhp2 1 1\n";
  return out;
}

std::string ArcCallScript(int calls, std::uint64_t seed) {
  Rng rng(seed);
  const double flats[] = {1, 1 + 1e-11, 1 - 1e-11, 1.001, 0.999, 0.5, 0.05, 2.5};
  std::string out;
  for (int i = 0; i < calls; ++i) {
    const double cx = rng.Uniform(-1e4, 1e4), cy = rng.Uniform(-1e4, 1e4);
    const double r = rng.Chance(0.1) ? rng.Uniform(1e-3, 1) : rng.Uniform(1, 5000);
    const double he = rng.Chance(0.5) ? flats[rng.Int(8)] : rng.Uniform(0.05, 3);
    const double sa = rng.Uniform(-720, 720);
    const double q = rng.Uniform();
    const double ea = q < 0.05 ? sa : q < 0.1 ? sa + 360 : rng.Uniform(-720, 720);
    const double ka = rng.Chance(0.2) ? 0.0 : rng.Uniform(-360, 360);
    const std::string arc = Exact(cx) + "\t" + Exact(cy) + "\t" + Exact(r) + "\t" + Exact(he) +
                            "\t" + Exact(sa) + "\t" + Exact(ea) + "\t" + Exact(ka);
    out += "fn\tEllipseArcLength\t" + arc + "\n";
    // A start on the arc's ellipse, or beside it.
    Arc e{cx, cy, r, sa, ea, he, ka};
    Pt p = ArcPoint(e, rng.Uniform(-360, 360));
    if (rng.Chance(0.2)) p = {p.x + rng.Uniform(-r, r), p.y + rng.Uniform(-r, r)};
    const double dirs[] = {1, -1, 0, -0.5};
    const double dist = rng.Chance(0.05) ? 0 : rng.Uniform(0, 3 * r);
    out += "fn\tEllipseArcPointAt\t" + Exact(p.x) + "\t" + Exact(p.y) + "\t" +
           Exact(dirs[rng.Int(4)]) + "\t" + Exact(dist) + "\t" + arc + "\n";
  }
  return out;
}

std::string WithBom(const std::string& utf8) { return "\xEF\xBB\xBF" + utf8; }

std::string ToAnsi(const std::string& utf8) { return plat::Utf16ToAnsi(plat::Utf8ToUtf16(utf8)); }

std::string SettingsFile(const Settings& s) {
  return "50\n50\n" + Num(s.distA) + "\n" + Num(s.distB) + "\n" + std::to_string(s.chA) + "\n" +
         std::to_string(s.chB) + "\n" + std::to_string(s.bunA) + "\n" + std::to_string(s.bunB) +
         "\n";
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace gen
