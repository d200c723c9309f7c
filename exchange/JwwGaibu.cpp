// The exchange object: lifecycle, store bookkeeping, number mappings and the
// loading and saving of the exchange file.
#include "exchange/JwwGaibu.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwAppend.h"
#include "exchange/JwwKinds.h"
#include "helpers/MyFunc.h"
#include "platform/Codepage.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace {

struct Rgb {
  int col, r, g, b;
};

// Display colours of the host's colour numbers; any other number shows black.
constexpr Rgb kDisplayColours[] = {
    {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
    {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
    {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
    {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
    {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
    {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
    {116, 128, 128, 128},
};

// Assigning a fresh vector releases the old storage, which clear() would keep.
template <class V>
void Release(V& v) {
  v = V();
}

// A line stores at most one entity, and most are lines. Room for as many
// lines and order-table entries as the file has lines spares the two largest
// arrays the copies of growing; room never written to takes no memory.
void ReserveForLines(TJGdata& jg, std::string_view bytes) {
  // Counted in blocks of 255 bytes into byte-wide counters, which the
  // compiler turns into wide compares: a count into a 64-bit total per byte
  // would take longer than decoding.
  std::size_t lf = 0, cr = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t end = std::min(bytes.size(), i + 255);
    unsigned char blockLf = 0, blockCr = 0;
    for (; i < end; ++i) {
      blockLf = static_cast<unsigned char>(blockLf + (bytes[i] == '\n'));
      blockCr = static_cast<unsigned char>(blockCr + (bytes[i] == '\r'));
    }
    lf += blockLf;
    cr += blockCr;
  }
  const std::size_t breaks = std::max(lf, cr);
  const std::size_t room = breaks + 1 + 1000;  // a step of growth beyond the last line
  // Room only for what a count can still take: a full one takes nothing.
  auto reserve = [room](auto& arr, int count) {
    const std::size_t from = static_cast<std::size_t>(std::max(count, 0));
    const std::size_t left = static_cast<std::size_t>(jww::kMaxCount) - from;
    if (left > 0) arr.reserve(from + std::min(room, left));
  };
  reserve(jg.EntLine, jg.EntLineN);
  reserve(jg.EntNo, jg.EntN);
}

}  // namespace

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
  // The attribute state starts as the writer's reset leaves it; the values
  // only the reader uses follow.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;
  Mojisyu.fill(TJwwMojisyu{});
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;

  CurLGrp = CurLay = 0;
  CurCol = CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();

  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;
  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string());
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string());

  EntN = 0;
  Release(EntNo);
  jww::ForEachKind([this](const auto& k) {
    this->*k.count = 0;
    Release(this->*k.array);
  });
  EntSunLine = TJwwEntLine{};
  EntSunLine.att.Col = 1;
  EntSunLine.att.Ltp = 1;
  EntSunLine.x2 = 1.0;

  t_MemN = 0;
  Release(t_Mem);
  t_PLineN = 0;
  Release(t_PLine);
  aCol = aSCol = 0;
}

void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  jww::ForEachKind([this](const auto& k) { Release(this->*k.array); });
  Release(t_Mem);
  Release(t_PLine);
}

void TJGdata::SetEntNo(int a_yn, int a_no) {
  if (EntN == jww::kMaxCount) return;  // full: one more would wrap
  ++EntN;
  jww::GrowFor(EntNo, EntN);
  EntNo[static_cast<std::size_t>(EntN) - 1] = TJwwEntNo{a_yn, a_no};
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
  at.IPNo = w_IPNo;
  at.LGrp = w_LGrp;
  at.Lay = w_Lay;
  at.Col = w_Col;
  at.Ltp = w_Ltp;
  at.Wid = w_Wid;
  at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

int TJGdata::GetColorDisp(int col) {
  for (const Rgb& c : kDisplayColours) {
    if (c.col == col) return MakeRGB(c.r, c.g, c.b);
  }
  return 0;
}

namespace {

// 32-bit addition that wraps instead of overflowing: a caller may pass any
// Integer.
int AddWrapping(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

}  // namespace

int TJGdata::GetColNo(int col) const {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return AddWrapping(col, 91);
}

int TJGdata::GetLtpNo(int ltp) const {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return AddWrapping(ltp, 12);
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!FileExistsSafe(fn)) return false;
  plat::Bytes bytes;
  if (!plat::ReadFileBytes(fn, bytes)) return false;
  LoadFromBytes(bytes);
  return true;
}

void TJGdata::LoadFromBytes(std::string_view bytes) {
  ReserveForLines(*this, bytes);
  const auto plain = [](void* jg, std::string_view line) {
    return static_cast<TJGdata*>(jg)->ParsePlainBareLine(line);
  };
  const auto parse = [](void* jg, std::u16string_view line) {
    static_cast<TJGdata*>(jg)->ParseTempLine(line);
  };
  plat::TextEncoding enc{};
  plat::ForEachTextLine(bytes, enc, plain, parse, this);
  MojiCode = enc == plat::TextEncoding::Utf8;
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  static const std::u16string kEmptyAnswer = u"hq";
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(t_MemN, 0)), t_Mem.size());
  const bool ok = n == 0 ? plat::WriteTextLines(fn, &kEmptyAnswer, 1, MojiCode)
                         : plat::WriteTextLines(fn, t_Mem.data(), n, MojiCode);
  if (!ok && FileExistsSafe(fn)) DeleteFileSafe(fn);
  return ok;
}
