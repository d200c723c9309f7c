// The SVG picture of exchange files: display colours per entity, the y axis
// turned for the screen, the answer drawn over the selection, the indicated
// points numbered.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/SvgRender.h"
#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"

namespace {

void Load(TJGdata& jg, const char* name) {
  const std::string path = std::string(CL_TEST_DATA) + "/render/" + name;
  jg.OpenTempFile(plat::Utf8ToUtf16(path));
}

// The element lines of one group (class="NAME") of the picture.
std::vector<std::string> Group(const std::string& svg, const std::string& name) {
  std::vector<std::string> out;
  std::istringstream in(svg);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("<g class=\"" + name + "\"", 0) == 0) {
      inside = true;
    } else if (inside && line == "</g>") {
      inside = false;
    } else if (inside) {
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> OfClass(const std::vector<std::string>& lines, const std::string& cls) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.find(" class=\"" + cls + "\"") != std::string::npos) out.push_back(l);
  return out;
}

std::string Attr(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const auto p = element.find(key);
  if (p == std::string::npos) return "";
  const auto b = p + key.size();
  return element.substr(b, element.find('"', b) - b);
}

// The numbers of a path's "d" attribute, commands dropped.
std::vector<double> PathNumbers(const std::string& element) {
  std::string d = Attr(element, "d");
  for (char& c : d)
    if (c == 'M' || c == 'L') c = ' ';
  std::istringstream in(d);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

TEST(Render, EachEntityInItsDisplayColour) {
  TJGdata sel;
  Load(sel, "selection.txt");
  const auto lines = Group(RenderSvg(&sel, nullptr), "selection");

  struct Case {
    const char* cls;
    const char* attr;
    std::vector<std::string> colours;  // in the order of the file
  };
  const Case cases[] = {
      // colours 1, 2, 102 and 117 (no display colour: black)
      {"line", "stroke", {"#00c0c0", "#000000", "#ff0000", "#000000"}},
      {"arc", "stroke", {"#0000ff"}},
      {"circle", "stroke", {"#c000c0"}},
      // colour 10 carries red in the low byte of its value
      {"solid", "fill", {"#ff0000", "#0000ff"}},
      {"point", "fill", {"#00c000"}},
      {"text", "fill", {"#000000"}},
  };
  for (const Case& c : cases) {
    const auto found = OfClass(lines, c.cls);
    ASSERT_EQ(found.size(), c.colours.size()) << c.cls;
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_EQ(Attr(found[i], c.attr), c.colours[i]) << c.cls << " " << i;
  }
}

TEST(Render, DrawingUpIsPictureUpAndTextIsEscaped) {
  TJGdata sel;
  Load(sel, "selection.txt");
  const auto lines = Group(RenderSvg(&sel, nullptr), "selection");
  const auto found = OfClass(lines, "line");
  ASSERT_EQ(found.size(), 4u);

  const auto right = PathNumbers(found[0]);  // (0, 0) to (100, 0)
  ASSERT_EQ(right.size(), 4u);
  EXPECT_LT(right[0], right[2]);
  EXPECT_DOUBLE_EQ(right[1], right[3]);
  const auto up = PathNumbers(found[2]);  // (0, 20) to (0, 60)
  ASSERT_EQ(up.size(), 4u);
  EXPECT_GT(up[1], up[3]);
  EXPECT_DOUBLE_EQ(up[0], right[0]);

  const auto texts = OfClass(lines, "text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(">A&lt;&amp;&gt;B</text>"), std::string::npos) << texts[0];
}

TEST(Render, AnswerOverSelectionAndIndicatedPointsNumbered) {
  TJGdata sel, ans;
  Load(sel, "selection.txt");
  Load(ans, "answer.txt");
  const std::string svg = RenderSvg(&sel, &ans);

  // The answer's own colour (2, black) gives way to the highlight.
  const auto answer = OfClass(Group(svg, "answer"), "line");
  ASSERT_EQ(answer.size(), 2u);
  for (const auto& l : answer) EXPECT_NE(Attr(l, "stroke"), "#000000") << l;
  EXPECT_EQ(OfClass(Group(svg, "selection"), "line").size(), 4u);
  // Drawn after the selection, so on top of it.
  EXPECT_LT(svg.find("<g class=\"selection\""), svg.find("<g class=\"answer\""));

  std::string marks;
  for (const auto& l : Group(svg, "indicated")) marks += l;
  EXPECT_NE(marks.find(">1</text>"), std::string::npos);
  EXPECT_NE(marks.find(">2</text>"), std::string::npos);
}

}  // namespace
