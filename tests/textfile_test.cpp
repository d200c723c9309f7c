// Text files: encodings by byte-order mark, line splitting, broken input,
// encoding back and replacing a file in one step.
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Codepage.h"
#include "platform/ExePath.h"
#include "platform/FileSystem.h"
#include "tests/TestSupport.h"

namespace {

using plat::TextEncoding;
using Lines = std::vector<std::u16string>;

std::u16string Wide(const std::string& s) { return plat::Utf8ToUtf16(s); }

using support::ReadBytes;

// Decodes from a heap block of exactly the input's size, so that the address
// sanitizer sees any read past the end. The line-by-line reading that loading
// uses must hand over the same lines and find the same encoding.
Lines Decode(const std::string& bytes, TextEncoding& enc) {
  std::unique_ptr<char[]> exact(new char[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), exact.get());
  const std::string_view view(exact.get(), bytes.size());
  Lines lines{u"stale"};
  plat::DecodeTextLines(view, lines, enc);
  // A limit keeps the first lines of the whole, and the same encoding.
  for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{8},
                                  lines.size(), lines.size() + 1}) {
    Lines first{u"stale"};
    TextEncoding firstEnc = enc == TextEncoding::Ansi ? TextEncoding::Utf8 : TextEncoding::Ansi;
    plat::DecodeTextLines(view, first, firstEnc, limit);
    EXPECT_EQ(first, Lines(lines.begin(), lines.begin() + std::min(limit, lines.size())))
        << "limit " << limit;
    EXPECT_EQ(firstEnc, enc) << "limit " << limit;
  }
  Lines handed;
  auto take = [&handed](std::u16string_view line) { handed.emplace_back(line); };
  TextEncoding handedEnc = enc == TextEncoding::Ansi ? TextEncoding::Utf8 : TextEncoding::Ansi;
  plat::ForEachTextLine(view, handedEnc, take);
  EXPECT_EQ(handed, lines);
  EXPECT_EQ(handedEnc, enc);
  // ASCII lines offered undecoded, every other one taken: the same lines. An
  // offered line is ASCII and its break and 15 more bytes follow it.
  struct Offers {
    const char* end;
    Lines lines;
    int count = 0;
    bool sound = true;
  } offers{exact.get() + bytes.size(), {}};
  const auto offer = [](void* c, std::string_view line) {
    Offers& o = *static_cast<Offers*>(c);
    const char* after = line.data() + line.size();
    for (const char b : line) o.sound = o.sound && static_cast<unsigned char>(b) < 0x80;
    o.sound = o.sound && o.end - after >= 16 && (*after == '\r' || *after == '\n');
    if (++o.count % 2 != 0) return false;
    o.lines.emplace_back(line.begin(), line.end());
    return true;
  };
  const auto decoded = [](void* c, std::u16string_view line) {
    static_cast<Offers*>(c)->lines.emplace_back(line);
  };
  plat::ForEachTextLine(view, handedEnc, offer, decoded, &offers);
  EXPECT_EQ(offers.lines, lines);
  EXPECT_TRUE(offers.sound);
  return lines;
}

Lines Decode(const std::string& bytes) {
  TextEncoding enc;
  return Decode(bytes, enc);
}

const Lines kFixtureLines = {u"hq", u"文字列 テスト", u"", u"ｱｲｳ①～", u"end"};

TEST(TextFile, ReadsEveryEncodingLineByLine) {
  const struct {
    const char* file;
    TextEncoding enc;
  } cases[] = {
      {"utf8_bom.txt", TextEncoding::Utf8},
      {"utf16le.txt", TextEncoding::Utf16LE},
      {"utf16be.txt", TextEncoding::Utf16BE},
      {"cp932.txt", TextEncoding::Ansi},
  };
  for (const auto& c : cases) {
    Lines lines;
    TextEncoding enc = TextEncoding::Ansi;
    ASSERT_TRUE(
        plat::ReadTextLines(Wide(std::string(CL_TEST_DATA) + "/textfile/" + c.file), lines, enc))
        << c.file;
    EXPECT_EQ(enc, c.enc) << c.file;
    EXPECT_EQ(lines, kFixtureLines) << c.file;
  }
}

TEST(TextFile, LineByLineReadsAsTheWholeOnRandomBytes) {
  // Broken characters before a break, lone lead bytes at the end, ASCII runs
  // longer than eight bytes and breaks among them, in both encodings.
  const char* const pieces[] = {"a",    "7",        " ",    "\t",   "\r",           "\n",
                                "\r\n", "\x82",     "\xA0", "\xE3", "\xE3\x81\x82", "\x81",
                                "\xFF", "\x88\x9F", "\x80", "\x0B", "12345678",     "abcdefghijk"};
  std::mt19937 rng(11);
  for (int round = 0; round < 4000; ++round) {
    std::string bytes = round % 3 == 0 ? "\xEF\xBB\xBF" : "";
    for (int k = static_cast<int>(rng() % (round % 2 == 0 ? 24 : 80)); k > 0; --k)
      bytes += pieces[rng() % std::size(pieces)];
    TextEncoding enc;
    Decode(bytes, enc);
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}

TEST(TextFile, SplitsAtEveryKindOfLineBreak) {
  Lines lines;
  TextEncoding enc;
  ASSERT_TRUE(plat::ReadTextLines(
      Wide(std::string(CL_TEST_DATA) + "/textfile/mixed_breaks_cp932.txt"), lines, enc));
  EXPECT_EQ(lines, (Lines{u"hq", u"文字", u"ｱ", u"", u"end"}));

  const struct {
    const char* bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\r\n", {u""}},
      {"a", {u"a"}},
      {"a\r\n", {u"a"}},  // a final break makes no extra line
      {"a\n\n", {u"a", u""}},
      {"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
      {"\r\r\n", {u"", u""}},
      {"a\n\rb", {u"a", u"", u"b"}},  // LF CR is two breaks
      {"\xEF\xBB\xBF", {}},
      {"\357\273\277a\rb\r", {u"a", u"b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.lines) << '"' << c.bytes << '"';
  }
  // Embedded NULs in a UTF-16 file need an explicit length.
  EXPECT_EQ(Decode(std::string("\xFE\xFF\0a\0\r\0\n\0b", 10)), (Lines{u"a", u"b"}));
  EXPECT_EQ(Decode(std::string("\377\376a\0\r\0\n\0b\0", 10)), (Lines{u"a", u"b"}));
}

TEST(TextFile, BrokenInputReadsAsReplacementCharacters) {
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      // UTF-16 with an odd byte count: the half unit is U+FFFD, nothing more
      {std::string("\377\376a\0b", 5), {u"a\uFFFD"}},
      {std::string("\xFE\xFF\0a\0", 5), {u"a\uFFFD"}},
      {"\377\376a", {u"\uFFFD"}},
      // CP932: a lead byte without its partner, or with a partner that is no
      // trail byte, is one U+FFFD and the next byte still counts
      {"\x82\nA", {u"\uFFFD", u"A"}},
      {"A\x82", {u"A\uFFFD"}},
      {"A\x82\r\n\x82\xA0\r\nB\r\n\x82", {u"A\uFFFD", u"あ", u"B", u"\uFFFD"}},
      {"\x82\xA0\x82", {u"あ\uFFFD"}},
      {"\201\177x", {u"\uFFFD\x7Fx"}},
#ifndef _WIN32  // Windows decodes by its own table, which defines 0x80 as U+0080
      {"\x80\xA0\xFD\xFF", {u"\uFFFD\uFFFD\uFFFD\uFFFD"}},
#endif
      {"\xB1\x82\xA0\x5C", {u"ｱあ\\"}},  // a trail byte in the ASCII range stays paired
      {"\x83\x5C", {u"ソ"}},
      // UTF-8: each maximal broken piece is one U+FFFD
      {"\357\273\277a\343\201\nb", {u"a\uFFFD", u"b"}},
      {"\xEF\xBB\xBF\xE0\x80\x80", {u"\uFFFD\uFFFD\uFFFD"}},  // overlong
      {"\xEF\xBB\xBF\xED\xA0\x80", {u"\uFFFD\uFFFD\uFFFD"}},  // a surrogate
      {"\xEF\xBB\xBF\xF4\x90\x80\x80", {u"\uFFFD\uFFFD\uFFFD\uFFFD"}},
      {"\xEF\xBB\xBF\xC0\xAF\xFF", {u"\uFFFD\uFFFD\uFFFD"}},
      {"\xEF\xBB\xBF\xF0\x9F\x98\x80\xC3\xA9", {u"\U0001F600é"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.lines) << c.bytes;
  }
}

// Loading decodes about 256 KiB at a time, each piece ending after a line
// break: a break pair, a multi-byte character or a long line near the end of
// a piece must come out as from the whole.
TEST(TextFile, ReadsLargeTextsAlikeInPieces) {
  const char* const kBreaks[] = {"\r\n", "\n", "\r"};
  const struct {
    const char* mark;
    const char* word;  // "ah" in the encoding
  } cases[] = {{"\xEF\xBB\xBF", "\xE3\x81\x82h"}, {"", "\x82\xA0h"}};
  for (const auto& c : cases) {
    for (int shift = 0; shift < 3; ++shift) {
      std::string bytes = c.mark;
      std::size_t n = 0;
      for (int i = 0; bytes.size() < 700000; ++i, ++n) {
        bytes += std::string(static_cast<std::size_t>(i * 7 % 53 + shift), 'x');
        bytes += c.word;
        bytes += kBreaks[i % 3];
        if (i % 997 == 0) bytes += std::string(4000, 'y');  // a line longer than usual
      }
      // One line per break; each ends in "あh".
      const Lines lines = Decode(bytes);
      ASSERT_EQ(lines.size(), n);
      for (const std::u16string& line : lines) ASSERT_TRUE(line.ends_with(u"あh")) << c.word;
    }
  }
}

// ASCII runs are decoded several bytes at a time: every character kind must
// come out the same at every offset from a run's start, whatever the reused
// string held before.
TEST(TextFile, Utf8DecodesAlikeAtEveryOffset) {
  const struct {
    std::string bytes;
    std::u16string text;
  } middles[] = {
      {"\xE3\x81\x82", u"あ"}, {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xE3\x81", u"\uFFFD"}, {"\x80", u"\uFFFD"},
      {"\x7F", u"\x7F"},
  };
  std::u16string out = u"a much longer text left over from before the call";
  for (const auto& m : middles) {
    for (int before = 0; before <= 17; ++before) {
      for (int after : {0, 1, 7, 8, 9}) {
        const std::string bytes = std::string(before, 'a') + m.bytes + std::string(after, 'z');
        const std::u16string expected =
            std::u16string(before, u'a') + m.text + std::u16string(after, u'z');
        plat::Utf8ToUtf16(bytes, out);
        EXPECT_EQ(out, expected) << bytes;
        EXPECT_EQ(plat::Utf8ToUtf16(bytes), expected) << bytes;
      }
    }
  }
}

TEST(TextFile, EncodesWithCrLfAfterEveryLine) {
  const Lines lines = {u"hq", u"あ", u"\U0001F600", u"é", u"\xD800", u""};
  EXPECT_EQ(
      plat::EncodeTextLines(lines.data(), lines.size(), true),
      "\xEF\xBB\xBFhq\r\n\xE3\x81\x82\r\n\xF0\x9F\x98\x80\r\n\xC3\xA9\r\n\xEF\xBF\xBD\r\n\r\n");
  // The code page lacks the emoji, é and a lone surrogate: one "?" each.
  EXPECT_EQ(plat::EncodeTextLines(lines.data(), lines.size(), false),
            "hq\r\n\x82\xA0\r\n?\r\n?\r\n?\r\n\r\n");
  EXPECT_EQ(plat::EncodeTextLines(nullptr, 0, true), "\xEF\xBB\xBF");
  EXPECT_EQ(plat::EncodeTextLines(nullptr, 0, false), "");
}

TEST(TextFile, CodePageRoundTrip) {
  const std::string bytes = ReadBytes(std::string(CL_TEST_DATA) + "/textfile/cp932.txt");
  TextEncoding enc;
  const Lines lines = Decode(bytes, enc);
  EXPECT_EQ(plat::EncodeTextLines(lines.data(), lines.size(), false), bytes);
  EXPECT_EQ(plat::Utf16ToAnsi(u"～①ｱ\\~"), "\x81\x60\x87\x40\xB1\\~");
  EXPECT_EQ(plat::Utf16ToAnsi(u"a\xDC00"
                              u"b\xD800"),
            "a?b?");
}

class TextFileWrite : public testdir::FolderTest {
 protected:
  std::set<std::string> Entries(const std::string& sub = "") const {
    return testdir::Names(dir_ + sub);
  }
};

TEST_F(TextFileWrite, WritesAndReplacesWholeFiles) {
  const std::string path = dir_ + "/JWC_TEMP.TXT";
  const Lines first = {u"hq", u"文字"};
  ASSERT_TRUE(plat::WriteTextLines(Wide(path), first.data(), first.size(), true));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFhq\r\n\xE6\x96\x87\xE5\xAD\x97\r\n");

  const Lines second = {u"pl"};
  ASSERT_TRUE(plat::WriteTextLines(Wide(path), second.data(), second.size(), false));
  EXPECT_EQ(ReadBytes(path), "pl\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"JWC_TEMP.TXT"}));  // no temporary left

  Lines back;
  TextEncoding enc;
  ASSERT_TRUE(plat::ReadTextLines(Wide(path), back, enc));
  EXPECT_EQ(back, second);
  EXPECT_EQ(enc, TextEncoding::Ansi);
}

TEST_F(TextFileWrite, FailedWriteLeavesNoFileBehind) {
  const Lines lines = {u"hq"};
  // The folder does not exist.
  EXPECT_FALSE(plat::WriteTextLines(Wide(dir_ + "/missing/out.txt"), lines.data(), 1, true));
  EXPECT_TRUE(Entries().empty());
  // The target is a folder: the rename fails after the data was written.
  ASSERT_TRUE(testdir::MakeFolder(dir_ + "/target"));
  EXPECT_FALSE(plat::WriteTextLines(Wide(dir_ + "/target"), lines.data(), 1, true));
  EXPECT_EQ(Entries(), (std::set<std::string>{"target"}));
  EXPECT_TRUE(Entries("/target").empty());
  EXPECT_FALSE(plat::WriteFileReplace(u"", "x"));
}

TEST_F(TextFileWrite, FailedReadGivesNoLines) {
  // Whole, and the first eight lines only.
  for (const std::size_t limit : {static_cast<std::size_t>(-1), std::size_t{8}}) {
    Lines lines = {u"stale"};
    TextEncoding enc = TextEncoding::Utf8;
    EXPECT_FALSE(plat::ReadTextLines(Wide(dir_ + "/missing.txt"), lines, enc, limit));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(enc, TextEncoding::Ansi);
    lines = {u"stale"};
    EXPECT_FALSE(plat::ReadTextLines(Wide(dir_), lines, enc, limit));  // a folder
    EXPECT_TRUE(lines.empty());
  }
}

// Reading only the first lines, the file goes through a buffer of
// kReadChunk bytes: lines, breaks and characters across its pieces must read
// as the first lines of the whole file.
TEST_F(TextFileWrite, FirstLinesReadAsInTheWholeFile) {
  constexpr std::size_t kChunk = plat::kReadChunk;
  const auto fill = [](char c, std::size_t n) { return std::string(n, c); };
  std::string manyLines;
  for (int i = 0; i < 200000; ++i) manyLines += std::to_string(i) + "\r\n";
  std::string utf16;  // LE: a first line of 40000 units, then ten short ones
  for (int i = 0; i < 40000; ++i) utf16 += "\x87\x65";
  for (int i = 0; i < 10; ++i) utf16 += std::string("\r\0", 2) + char('0' + i) + '\0';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"CR ending the first piece, LF beginning the next",
       fill('a', kChunk - 1) + "\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n\x82\xA0\r\n9\r\n10"},
      {"the eighth line across the first boundary",
       fill('a', kChunk - 15) + "\n1\n2\n3\n4\n5\n6\n77" + "7\n8\n9\n"},
      {"the eighth break at the end of the first piece",
       fill('a', kChunk - 15) + "\n1\n2\n3\n4\n5\n6\n7\n" + "8\n9\n"},
      {"a first line over three pieces long",
       fill('b', 3 * kChunk + 5) + "\n1\n2\n3\n4\n5\n6\n7\n8"},
      {"UTF-8, a character across the first boundary",
       "\xEF\xBB\xBF" + fill('c', kChunk - 4) + "\xE6\x96\x87\n1\n2\n3\n4\n5\n6\n7\n8\n9"},
      {"UTF-16 LE, the first line over several pieces", "\xFF\xFE" + utf16},
      {"200,000 short lines", manyLines},
      {"fewer lines than wanted", "1\r\n2\r\n3"},
      {"eight lines and an empty ninth", "1\n2\n3\n4\n5\n6\n7\n8\n\n"},
      {"an empty file", ""},
  };
  const std::string path = dir_ + "/settings.dat";
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    Lines whole;
    TextEncoding wholeEnc;
    plat::DecodeTextLines(c.bytes, whole, wholeEnc);
    Lines first = {u"stale"};
    TextEncoding enc = TextEncoding::Utf16BE;
    ASSERT_TRUE(plat::ReadTextLines(Wide(path), first, enc, 8)) << c.what;
    whole.resize(std::min<std::size_t>(whole.size(), 8));
    EXPECT_EQ(first, whole) << c.what;
    EXPECT_EQ(enc, wholeEnc) << c.what;
  }
}

TEST(Platform, ExecutableFullNameIsThisProgram) {
  const std::u16string name = plat::ExecutableFullName();
  const std::string text = plat::Utf16ToUtf8(name);
  EXPECT_TRUE(plat::FileExists(name)) << text;
  EXPECT_NE(text.find("core_tests"), std::string::npos) << text;
}

}  // namespace
