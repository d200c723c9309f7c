// The script driver: call syntax, text escapes, errors and the JSON dump.
#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>

#include "cli/ExchangeScript.h"

namespace {

// Feeds script text to RunExchangeScript through string streams and compares the returned status,
// the printed text and the error text with literals. A script is one call per line, with the name
// and its arguments separated by tabs. Most tests go through RunScript; the read-error test passes
// its own failing stream instead. Correct scripts must give status 0, while a faulty line must
// give status 2 and an error that starts with its line number.
struct ScriptRun {
  int status;
  std::string out;
  std::string err;
};

// The streams are local to the call, so out and err hold the text of this one run only.
ScriptRun RunScript(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = RunExchangeScript(in, out, err);
  return {status, out.str(), err.str()};
}

// Counts matches that do not overlap, since the search resumes after the whole match. what must
// not be empty: an empty text is found at every position without advancing, and the loop would not
// end.
std::size_t Count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// MakeRGB puts red in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121. PosZero looks for a
// single backslash in x\y once the escapes are resolved, and finds it at index 1, counted from
// zero. The circle through (1,0), (0,1) and (-1,0) has radius 1 and runs from angle 0 to pi.
TEST(ExchangeScript, HelperCallsPrintTheirResults) {
  const struct {
    const char* call;
    const char* printed;
  } cases[] = {
      {"fn\tFloatToText\t1e15", "1E15\n"},
      {"fn\tToInt\t$1F", "31\n"},
      {"fn\tIntToText\t-7", "-7\n"},
      {"fn\tToFloat\t1E+3", "1000\n"},
      {"fn\tDistance\t0\t0\t3\t4", "5\n"},
      {"fn\tIsNear\t0\t5e-11", "1\n"},
      {"fn\tMakeRGB\t1\t2\t3", "197121\n"},
      {"fn\tSubTextN\tabc\t-1\t2", "ab\n"},
      // escapes: TAB, a full-width space and a lone surrogate are one unit each
      {"fn\tTextLength\ta\\tb\\u3000\\uD800", "5\n"},
      {"fn\tStripSpaces\t\\t a\\u3000b\\r\\n", "ab\n"},
      {"fn\tPosZero\t\\\\\tx\\\\y", "1\n"},
      {"fn\tCircleFrom3Points\t1\t0\t0\t1\t-1\t0",
       "1 -0 0 1 0 3.1415926535897931 1\n"},  // cx is -0 by the formula
  };
  for (const auto& c : cases) {
    const ScriptRun r = RunScript(std::string(c.call) + "\n");
    EXPECT_EQ(r.status, 0) << c.call << ": " << r.err;
    EXPECT_EQ(r.out, c.printed) << c.call;
  }
}

// The expected value is the perimeter of an ellipse with half axes 2 and 1, the second being 2
// times 0.5. Only the first 14 characters, twelve decimals, are compared, so the last digits of
// the sum may vary.
TEST(ExchangeScript, EllipsePerimeter) {
  const ScriptRun r = RunScript("fn\tEllipseArcLength\t0\t0\t2\t0.5\t0\t360\t0\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 14), "9.688448220548");
}

TEST(ExchangeScript, UnknownCallOrWrongArgumentsStopWithStatus2) {
  const struct {
    const char* script;
    const char* outBefore;  // what the lines before the faulty one printed
    const char* errStart;
  } cases[] = {
      {"fn\tIntToText\t1\n\nNoSuchCall\nfn\tIntToText\t2\n", "1\n", "line 3: "},
      {"S_Line\t1\t2\t3\n", "", "line 1: "},
      {"fn\tIntToText\t1\t2\n", "", "line 1: "},
      {"fn\tNoSuchFunction\n", "", "line 1: "},
      {"S_Col\t1\tx\n", "", "line 1: "},
      {"A_Line\t1\t2\t3\t4\t5\n", "", "line 1: "},  // neither 4 nor 11 arguments
      {"set\tNoSuchField\t1\n", "", "line 1: "},
  };
  for (const auto& c : cases) {
    const ScriptRun r = RunScript(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.out, c.outBefore) << c.script;
    // rfind from position 0 can match only at the very start, so this tests for a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << c.script << " -> " << r.err;
  }
}

// Every operation of the exchange object is known by its name, with the
// argument counts of its forms (the adders' second form: seven attribute
// integers in front).
TEST(ExchangeScript, EveryOperationWithItsArgumentCounts) {
  const struct {
    const char* name;
    // The wording the error message uses, not a number, so that two forms can be told as "4 or
    // 11".
    const char* counts;
  } cases[] = {
      {"DataInit", "0"},       {"OpenTempFile", "1"},   {"SaveTempFile", "1"},
      {"SetEntNo", "2"},       {"GetColorDisp", "1"},   {"S_Init", "0"},
      {"SendMem", "1"},        {"StopJwwGaibu", "0"},   {"S_Comment", "1"},
      {"S_Area", "0"},         {"S_LGrp", "1"},         {"S_Lay", "1"},
      {"S_Col", "2"},          {"S_Ltp", "2"},          {"S_Wid", "1"},
      {"S_Mjs", "6"},          {"S_Mbs", "1"},          {"S_Font", "1"},
      {"S_PCol", "2"},         {"S_SCol", "1"},         {"S_SColRGB", "3"},
      {"S_Attr", "1 or 5"},    {"S_Line", "4"},         {"S_PLineStart", "0"},
      {"S_PLineEnd", "0"},     {"S_PLineSet", "4"},     {"S_PLine", "0"},
      {"S_PLineReset", "0"},   {"S_Ten", "2"},          {"S_Mark", "5"},
      {"S_Circle", "3"},       {"S_Arc", "7"},          {"S_Text", "6"},
      {"S_Dim", "9"},          {"S_Solid2", "4"},       {"S_Solid3", "6"},
      {"S_Solid4", "8"},       {"S_SolidC", "8"},       {"S_SolidD", "8"},
      {"S_SolidO", "8"},       {"S_SolidG", "8"},       {"S_EntAll", "8"},
      {"S_EntAllp", "8"},      {"A_LGrp", "1"},         {"A_Lay", "1"},
      {"A_Col", "2"},          {"A_Ltp", "2"},          {"A_Wid", "1"},
      {"A_Mjs", "6"},          {"A_Mbs", "1"},          {"A_Font", "1"},
      {"A_PCol", "2"},         {"A_SCol", "1"},         {"A_SColRGB", "3"},
      {"A_Attr", "1"},         {"A_Line", "4 or 11"},   {"A_Ten", "2 or 9"},
      {"A_Mark", "5 or 12"},   {"A_Circle", "3 or 10"}, {"A_Arc", "7 or 14"},
      {"A_Text", "6 or 13"},   {"A_Dim", "9 or 16"},    {"A_Solid2", "4 or 11"},
      {"A_Solid3", "6 or 13"}, {"A_Solid4", "8 or 15"}, {"A_SolidC", "8 or 15"},
      {"A_SolidD", "8 or 15"}, {"A_SolidO", "8 or 15"}, {"A_SolidG", "8 or 15"},
  };
  for (const auto& c : cases) {
    std::string line = c.name;
    // Twenty is more than the largest form takes, which is 16, so no operation is carried out. The
    // arguments are not numbers either, yet the message must be about the count: it is checked
    // before any argument is converted.
    for (int k = 0; k < 20; ++k) line += "\tx";
    const ScriptRun r = RunScript(line + "\n");
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.err,
              std::string("line 1: ") + c.name + ": expects " + c.counts + " arguments, got 20\n");
  }
}

TEST(ExchangeScript, DumpOfAFreshObject) {
  const ScriptRun r = RunScript("dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& j = r.out;
  // Must stop the test here, because front() on an empty string is undefined and the substr below
  // would throw.
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j.front(), '{');
  EXPECT_EQ(j.substr(j.size() - 2), "}\n");
  // The one line break is the final one, so the whole dump is a single line.
  EXPECT_EQ(Count(j, "\n"), 1u);
  EXPECT_NE(j.find("\"ZumenXsize\":1189,"), std::string::npos);
  EXPECT_NE(j.find("\"ZumenYsize\":841,"), std::string::npos);
  // "<ＭＳ ゴシック>": everything outside printable ASCII as \uXXXX
  EXPECT_NE(j.find("\"w_Font\":\"<\\uFF2D\\uFF33 \\u30B4\\u30B7\\u30C3\\u30AF>\""),
            std::string::npos);
  EXPECT_EQ(Count(j, "[false,0,0,0]"), 100u);  // IPoints
  EXPECT_NE(j.find("\"Mojisyu\":[[3,3,0,2],"), std::string::npos);
  EXPECT_NE(j.find("\"EntSunLine\":{\"att\":{\"IPNo\":0,\"LGrp\":0,\"Lay\":0,\"Col\":1,\"Ltp\":1,"
                   "\"Wid\":0,\"Attr\":0},\"CrvNo\":0,\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":0}"),
            std::string::npos);
  EXPECT_NE(j.find("\"EntLine\":[],"), std::string::npos);
  EXPECT_NE(j.find("\"t_Mem\":[],"), std::string::npos);
  const std::size_t lay = j.find("\"LayName\":[");
  ASSERT_NE(lay, std::string::npos);
  // The first closing bracket ends the list only because no name in a fresh object contains one.
  // Each empty name then adds one pair of quotes to the count.
  const std::size_t layEnd = j.find(']', lay);
  EXPECT_EQ(Count(j.substr(lay, layEnd - lay), "\"\""), 256u);
}

TEST(ExchangeScript, SetAndDumpNonFiniteValues) {
  const ScriptRun r = RunScript(
      "set\tJikukaku\tnan\nset\tAreaX1\t-inf\nset\tZusun\ttrue\n"
      "set\tZumenFile\tC:\\\\a\"b\\u00e9\n"
      "set\tMojisyu\t10\t1.5\t2\t-0\t7\nset\tIPoints\t99\t1\t0.5\t-2\t3\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"Jikukaku\":\"NaN\""), std::string::npos);
  EXPECT_NE(r.out.find("\"AreaX1\":\"-Infinity\""), std::string::npos);
  EXPECT_NE(r.out.find("\"Zusun\":true"), std::string::npos);
  EXPECT_NE(r.out.find("\"ZumenFile\":\"C:\\u005Ca\\u0022b\\u00E9\""), std::string::npos);
  EXPECT_NE(r.out.find("[1.5,2,-0,7]]"), std::string::npos);
  EXPECT_NE(r.out.find("[true,0.5,-2,3]]"), std::string::npos);
}

// A script saved by an editor that marks UTF-8 runs as without the mark;
// a mark anywhere else is no call.
TEST(ExchangeScript, ByteOrderMarkBeforeTheFirstCall) {
  // The literals are split after the mark because a hex escape takes every hex digit that follows,
  // and the f of fn would be read as part of it. In the third case the mark stands alone, and its
  // line counts as blank.
  const struct {
    const char* script;
    int status;
    const char* out;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "fn\tIntToText\t1\n",
       0, "1\n"},
      {"\xEF\xBB\xBF"
       "fn\tIntToText\t1\r\nfn\tIntToText\t2\r\n",
       0, "1\n2\n"},
      {"\xEF\xBB\xBF\n"
       "fn\tIntToText\t3\n",
       0, "3\n"},
      {"fn\tIntToText\t1\n\xEF\xBB\xBF"
       "fn\tIntToText\t2\n",
       2, "1\n"},
  };
  for (const auto& c : cases) {
    const ScriptRun r = RunScript(c.script);
    EXPECT_EQ(r.status, c.status) << c.script << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.script;
  }
}

// A script that cannot be read to its end is an error, not a short script.
TEST(ExchangeScript, ReadErrorStopsWithStatus2) {
  struct Failing : std::streambuf {
    // The stream catches this exception and sets its bad bit without throwing again, so the driver
    // sees reading stop much as at the end of the script. It has to tell the two apart by the
    // stream's state.
    int_type underflow() override { throw std::ios_base::failure("read error"); }
  } buf;
  std::istream in(&buf);
  std::ostringstream out, err;
  EXPECT_EQ(RunExchangeScript(in, out, err), 2);
  EXPECT_EQ(err.str(), "line 1: cannot read the script\n");
}

}  // namespace
